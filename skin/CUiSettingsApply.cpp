// The apply operations: one control configured from its key group of one
// section, read afresh from the settings file on every call.
#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"
#include "skin/CUiSettings.h"

namespace {

// A position or size number of -1 leaves the control as the template made it.
constexpr int kUnset = -1;

void MoveControl(CWnd* control, int x, int y)
{
    if (x != kUnset && y != kUnset)
        control->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void SizeControl(CWnd* control, int width, int height)
{
    if (width != kUnset && height != kUnset)
        control->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
}

// Button captions write line breaks as the two-character escapes \r and \n.
CString UnescapeCaption(CString caption)
{
    caption.Replace("\\r", "\r");
    caption.Replace("\\n", "\n");
    return caption;
}

} // namespace

void CUiSettings::ReportTypeMismatch(LPCSTR section, const CString& typeKey)
{
    CString text;
    text.Format("Load user interface setting failure, type not match,[SectionName]=%s,[KeyName]=%s",
                section ? section : "", typeKey.GetString());
    AfxMessageBox(text);
}

void CUiSettings::ReportMissingSetting(LPCSTR section, const CString& settingKey)
{
    CString text;
    text.Format("Load user interface setting failure,[SectionName]=%s,[KeyName]=%s", section ? section : "",
                settingKey.GetString());
    AfxMessageBox(text);
}

void CUiSettings::ReportBitmapFailure(const CString& path)
{
    CString text;
    text.Format("Load bitmap file failure,file name=%s", path.GetString());
    AfxMessageBox(text);
}

void CUiSettings::ReadFont(LPCSTR section, LPCSTR key, FontSettings& font) const
{
    CString value;
    font.name = ReadValue(section, PropertyKey(key, "%s.FontName"), value) ? value : m_fontName;
    font.byPoints = TRUE;
    font.points = m_fontSize;
    if (ReadValue(section, PropertyKey(key, "%s.FontSize"), value)) {
        CString second = GetField(value, 2);
        if (!second.IsEmpty()) {
            font.byPoints = FALSE; // logical width and height, as LOGFONT takes them
            font.width = ToInteger(GetField(value, 1));
            font.height = ToInteger(second);
        } else {
            font.points = ToInteger(value);
        }
    }
    font.weight = ReadValue(section, PropertyKey(key, "%s.FontWeight"), value) ? ToInteger(value) : m_fontWeight;
}

BOOL CUiSettings::ReadPictureOfType(LPCSTR section, LPCSTR key, LPCSTR type, CString& picturePath) const
{
    CString value;
    const CString typeKey = PropertyKey(key, "%s.Type");
    if (!ReadValue(section, typeKey, value) || value != type) {
        ReportTypeMismatch(section, typeKey);
        return FALSE;
    }
    const CString pathKey = PropertyKey(key, "%s.FilePath");
    if (!ReadValue(section, pathKey, value)) {
        ReportMissingSetting(section, pathKey);
        return FALSE;
    }
    picturePath.Format("%s%s", m_moduleDir.GetString(), value.GetString());
    return TRUE;
}

// Labels and buttons take the same font properties; neither is underlined
// or italic.
template <class Control>
void CUiSettings::SetControlFont(Control* control, const FontSettings& font)
{
    control->SetFontWeight(font.weight);
    control->SetFontUnderline(FALSE);
    control->SetFontItalic(FALSE);
    if (font.byPoints)
        control->SetFontSize(font.points);
    else
        control->SetFontWidthHeight(font.width, font.height);
    control->SetFontName(font.name, 0);
}

BOOL CUiSettings::ApplyBitmap(LPCSTR section, LPCSTR key, CPictureStatic* control)
{
    CString picturePath;
    if (!ReadPictureOfType(section, key, "Bitmap", picturePath))
        return FALSE;
    int x = kUnset, y = kUnset, width = kUnset, height = kUnset;
    ReadPair(section, PropertyKey(key, "%s.Position"), x, y);
    ReadPair(section, PropertyKey(key, "%s.Size"), width, height);
    if (!control)
        return FALSE;
    if (!control->LoadFromFile(picturePath)) {
        ReportBitmapFailure(picturePath);
        return FALSE;
    }
    MoveControl(control, x, y);
    SizeControl(control, width, height); // the picture stretches to the new size
    return TRUE;
}

BOOL CUiSettings::ApplyLabel(LPCSTR section, LPCSTR key, CSkinLabel* control)
{
    CString value;
    const CString typeKey = PropertyKey(key, "%s.Type");
    if (!ReadValue(section, typeKey, value) || value != "Static") {
        ReportTypeMismatch(section, typeKey);
        return FALSE;
    }
    int x = kUnset, y = kUnset, width = kUnset, height = kUnset;
    ReadPair(section, PropertyKey(key, "%s.Position"), x, y);
    ReadPair(section, PropertyKey(key, "%s.Size"), width, height);
    const COLORREF textColor = ReadValue(section, PropertyKey(key, "%s.TextColor"), value) ? ToColor(value) : m_textColor;
    CString text;
    ReadValue(section, PropertyKey(key, "%s.TextString"), text); // as read: labels take no escapes
    FontSettings font;
    ReadFont(section, key, font);
    const BOOL transparent = ReadValue(section, PropertyKey(key, "%s.Transparent"), value) ? ToFlag(value) : m_transparent;
    const COLORREF bkColor = ReadValue(section, PropertyKey(key, "%s.BkColor"), value) ? ToColor(value) : m_bkColor;
    if (!control)
        return FALSE;

    SetControlFont(control, font);
    control->SetTransparent(transparent);
    control->SetText(text);
    control->SetTextColor(textColor);
    control->SetBkColor(bkColor, 0, FALSE);
    MoveControl(control, x, y);
    SizeControl(control, width, height);
    return TRUE;
}

BOOL CUiSettings::ApplyButton(LPCSTR section, LPCSTR key, CHoverButtonEx* control)
{
    CString value;
    CString picturePath;
    if (!ReadPictureOfType(section, key, "Button", picturePath))
        return FALSE;
    int x = kUnset, y = kUnset;
    ReadPair(section, PropertyKey(key, "%s.Position"), x, y);
    CString caption;
    if (ReadValue(section, PropertyKey(key, "%s.TextString"), caption))
        caption = UnescapeCaption(caption);
    FontSettings font;
    ReadFont(section, key, font);
    const COLORREF active = ReadValue(section, PropertyKey(key, "%s.ActiveColor"), value) ? ToColor(value) : m_activeColor;
    const COLORREF inactive =
        ReadValue(section, PropertyKey(key, "%s.NoActiveColor"), value) ? ToColor(value) : m_noActiveColor;
    int offsetX = m_clickOffsetX, offsetY = m_clickOffsetY;
    ReadPair(section, PropertyKey(key, "%s.ClickOffset"), offsetX, offsetY);
    CString toolTip;
    ReadValue(section, PropertyKey(key, "%s.ToolTip"), toolTip);
    if (!control)
        return FALSE;
    // The picture also sizes the button to one cell; a button has no Size key.
    if (!control->LoadPicture(picturePath)) {
        ReportBitmapFailure(picturePath);
        return FALSE;
    }

    control->SetTextColors(active, inactive);
    control->SetClickOffset(offsetX, offsetY);
    SetControlFont(control, font);
    control->SetToolTipText(&toolTip, TRUE);
    control->SetWindowText(caption);
    MoveControl(control, x, y);
    return TRUE;
}
