#include "skin/CUiSettings.h"

#include <climits>

namespace {

// Values are read into a zero-filled buffer of this size with one byte less
// as the limit, so the platform cuts them to 510 characters.
constexpr int kValueBufferSize = 512;

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

CUiSettings::CUiSettings()
    : m_fontName("Helvetica Narrow"),
      m_fontSize(10),
      m_fontWeight(400),
      m_textColor(RGB(255, 255, 255)),
      m_bkColor(RGB(0, 0, 0)),
      m_transparent(TRUE),
      m_noActiveColor(RGB(255, 255, 255)),
      m_activeColor(RGB(255, 255, 255)),
      m_clickOffsetX(2),
      m_clickOffsetY(2)
{
}

CUiSettings::~CUiSettings() = default;

void CUiSettings::SetSettingsFile(LPCSTR fileName)
{
    char modulePath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, modulePath, sizeof(modulePath));
    m_iniPath = modulePath;
    m_moduleDir = m_iniPath.Left(m_iniPath.ReverseFind('\\') + 1);
    m_iniPath = m_moduleDir + (fileName ? fileName : "");
}

void CUiSettings::LoadCommon()
{
    static const char kCommon[] = "Common";
    CString value;
    if (ReadValue(kCommon, "TextColor", value))
        m_textColor = ToColor(value);
    if (ReadValue(kCommon, "FontName", value))
        m_fontName = value;
    if (ReadValue(kCommon, "FontSize", value))
        m_fontSize = ToInteger(value);
    if (ReadValue(kCommon, "FontWeight", value))
        m_fontWeight = ToInteger(value);
    if (ReadValue(kCommon, "Transparent", value))
        m_transparent = ToFlag(value);
    if (ReadValue(kCommon, "BkColor", value))
        m_bkColor = ToColor(value);
    if (ReadValue(kCommon, "ActiveColor", value))
        m_activeColor = ToColor(value);
    if (ReadValue(kCommon, "NoActiveColor", value))
        m_noActiveColor = ToColor(value);
    ReadPair(kCommon, "ClickOffset", m_clickOffsetX, m_clickOffsetY);
}

CString CUiSettings::GetField(const CString& value, int index)
{
    CString rest = value;
    int comma = rest.Find(',');
    int field = 1;
    while (field < index && comma >= 0) {
        rest = rest.Mid(comma + 1);
        comma = rest.Find(',');
        ++field;
    }
    if (field < index)
        return CString();
    return comma >= 0 ? rest.Left(comma) : rest;
}

CString CUiSettings::PropertyKey(LPCSTR key, LPCSTR format)
{
    CString propertyKey;
    propertyKey.Format(format, key ? key : "");
    return propertyKey;
}

BOOL CUiSettings::ReadValue(LPCSTR section, const CString& propertyKey, CString& value) const
{
    char buffer[kValueBufferSize] = {};
    DWORD length = ::GetPrivateProfileStringA(section ? section : "", propertyKey, "", buffer, kValueBufferSize - 1,
                                              m_iniPath);
    value = buffer;
    return length != 0;
}

void CUiSettings::ReadPair(LPCSTR section, const CString& propertyKey, int& x, int& y) const
{
    CString value;
    if (!ReadValue(section, propertyKey, value))
        return;
    x = ToInteger(GetField(value, 1));
    y = ToInteger(GetField(value, 2));
}

// Reads like the C run-time's atol: leading blanks, an optional sign, digits
// up to the first other character; values beyond the range of a LONG
// saturate, as that function does.
int CUiSettings::ToInteger(const CString& value)
{
    const char* p = value;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > kLimit)
            magnitude = kLimit;
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        return INT_MAX;
    return static_cast<int>(signedValue);
}

// Each component keeps its low 8 bits: 256 becomes 0 and -1 becomes 255.
COLORREF CUiSettings::ToColor(const CString& value)
{
    return RGB(ToInteger(GetField(value, 1)), ToInteger(GetField(value, 2)), ToInteger(GetField(value, 3)));
}
