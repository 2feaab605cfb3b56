#include "skin/SkinLogFont.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace skinfont {

LOGFONT FromWindow(const CWnd& window)
{
    auto font = reinterpret_cast<HFONT>(::SendMessageA(window.m_hWnd, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONT logFont{};
    ::GetObjectA(font, sizeof(logFont), &logFont);
    logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return logFont;
}

void SetFaceName(LOGFONT& logFont, const CString& faceName)
{
    std::size_t length = ::strnlen(faceName, LF_FACESIZE - 1);
    std::memset(logFont.lfFaceName, 0, sizeof(logFont.lfFaceName));
    std::memcpy(logFont.lfFaceName, faceName.GetString(), length);
}

bool SetPointSize(LOGFONT& logFont, int points)
{
    char face[LF_FACESIZE] = {};
    std::memcpy(face, logFont.lfFaceName, LF_FACESIZE - 1);
    CFont pointFont;
    int tenths = static_cast<int>(std::clamp(points * 10LL, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    if (!pointFont.CreatePointFont(tenths, face, nullptr))
        return false;
    LOGFONT made{};
    if (!pointFont.GetLogFont(&made))
        return false;
    logFont.lfHeight = made.lfHeight;
    logFont.lfWidth = made.lfWidth;
    return true;
}

void Recreate(CFont& font, const LOGFONT& logFont)
{
    font.DeleteObject();
    font.CreateFontIndirect(&logFont);
}

} // namespace skinfont
