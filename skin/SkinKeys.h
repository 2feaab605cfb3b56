// One table of skin keys per window: for each skinned control, the section
// and key of the UI settings file it is configured from, how (bitmap, label,
// button) and its control id, in the order the window applies them. The
// tables are the files in skin/keys/, one SKIN_KEY(section, key, kind, id)
// line per control; the windows apply them from here, the skin-asset test
// checks the settings file against them, and the skin generator reads the
// same files as data.
#pragma once

#include "platform/afxwin.h"

#include <span>

class CUiSettings;

enum class SkinKind { Bitmap, Label, Button };

struct SkinKey {
    const char* section;
    const char* key;
    SkinKind kind;
    int controlId;
};

using SkinKeyTable = std::span<const SkinKey>;

struct SkinWindow {
    const char* name; // the table's file name without ".keys"
    SkinKeyTable keys;
};

SkinKeyTable DialogMainSkinKeys();
SkinKeyTable LanguageSkinKeys();
SkinKeyTable FWInfoSkinKeys();
SkinKeyTable LoginSkinKeys();
SkinKeyTable VerifySkinKeys();
SkinKeyTable UploadSkinKeys();
SkinKeyTable UpgradeLangSkinKeys();
SkinKeyTable ExitSkinKeys();
SkinKeyTable ActionSkinKeys();

// Every window's table.
std::span<const SkinWindow> SkinWindows();

// The entry of the table with that section and key; null when there is none.
const SkinKey* FindSkinKey(SkinKeyTable table, const char* section, const char* key);

// Configures the window's control of the entry's id (the object bound to it
// with DDX_Control) with the apply operation of its kind; the operation's
// result.
BOOL ApplySkinKey(CUiSettings& ui, CWnd& window, const SkinKey& entry);

// Applies the table in order. Only the first entry of each control is taken:
// a later one for the same control is a skin the window changes it to later
// (the main window's Upgrade button). With `kind`, only entries of that kind.
void ApplySkinKeys(CUiSettings& ui, CWnd& window, SkinKeyTable table);
void ApplySkinKeys(CUiSettings& ui, CWnd& window, SkinKeyTable table, SkinKind kind);
