// The font description work shared by the skinned label and button: where
// the first description comes from, and the edits their font setters make.
#pragma once

#include "platform/afxwin.h"

namespace skinfont {

// The description of the font the window uses now (WM_GETFONT), or of the
// stock SYSTEM_FONT when it has none.
LOGFONT FromWindow(const CWnd& window);

// Copies the face name into the 32-byte field; a longer name is cut to 31
// characters and its terminator.
void SetFaceName(LOGFONT& logFont, const CString& faceName);

// Height and width of the face at that point size on the screen, as the
// class library's point-size font creation makes them. False (nothing
// changed) when no such font can be made.
bool SetPointSize(LOGFONT& logFont, int points);

// Replaces the font held by font with one made from logFont.
void Recreate(CFont& font, const LOGFONT& logFont);

} // namespace skinfont
