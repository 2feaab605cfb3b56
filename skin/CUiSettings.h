// The UI settings loader: finds the settings file beside the executable,
// holds the "Common" defaults, and configures the skinned controls from their
// section and key (the apply operations, in CUiSettingsApply.cpp).
#pragma once

#include "platform/afxwin.h"

class CPictureStatic;
class CSkinLabel;
class CHoverButtonEx;

class CUiSettings {
public:
    CUiSettings();
    virtual ~CUiSettings();

    // Fixes the settings file: fileName in the executable's directory.
    void SetSettingsFile(LPCSTR fileName);
    // Reads the "Common" section; keys that are absent keep their defaults.
    void LoadCommon();

    // The index-th comma-separated field of value, counted from 1 (an index
    // of 1 or less gives the first); empty when the list has fewer fields.
    static CString GetField(const CString& value, int index);

    // Each configures one control from the keys "<key>.<property>" of the
    // section. A failure is shown in a message box and answers FALSE; a null
    // control answers FALSE without a message.
    BOOL ApplyBitmap(LPCSTR section, LPCSTR key, CPictureStatic* control);
    BOOL ApplyLabel(LPCSTR section, LPCSTR key, CSkinLabel* control);
    BOOL ApplyButton(LPCSTR section, LPCSTR key, CHoverButtonEx* control);

    // Set by SetSettingsFile and LoadCommon, read by the apply operations.
    CString m_iniPath;
    CString m_moduleDir; // ends with a backslash; empty if the module path holds none
    CString m_fontName;
    int m_fontSize;   // points
    int m_fontWeight; // LOGFONT weight
    COLORREF m_textColor;
    COLORREF m_bkColor;
    BOOL m_transparent;
    COLORREF m_noActiveColor;
    COLORREF m_activeColor;
    int m_clickOffsetX;
    int m_clickOffsetY;

private:
    // A font as a label or button key group gives it, "Common" filling gaps.
    struct FontSettings {
        CString name;
        BOOL byPoints = TRUE; // FALSE: the two-number form, width and height
        int points = 0;
        int width = 0;
        int height = 0;
        int weight = 0;
    };

    // "<key>.Type" and the like: the key put into one of the property formats.
    static CString PropertyKey(LPCSTR key, LPCSTR format);
    // Reads one property. Present only when not empty; cut to 510 characters.
    BOOL ReadValue(LPCSTR section, const CString& propertyKey, CString& value) const;
    // Reads a pair x,y; when absent, x and y keep what they hold.
    void ReadPair(LPCSTR section, const CString& propertyKey, int& x, int& y) const;
    // FontName, FontSize and FontWeight of a label or button.
    void ReadFont(LPCSTR section, LPCSTR key, FontSettings& font) const;
    // "<key>.Type" must be `type`; "<key>.FilePath" is then the picture beside
    // the program. Reports the failing key and answers FALSE otherwise.
    BOOL ReadPictureOfType(LPCSTR section, LPCSTR key, LPCSTR type, CString& picturePath) const;
    template <class Control>
    static void SetControlFont(Control* control, const FontSettings& font);

    static int ToInteger(const CString& value);
    static COLORREF ToColor(const CString& value);
    static BOOL ToFlag(const CString& value) { return value == "1"; }

    // The failure reports, shown with the application's message box.
    static void ReportTypeMismatch(LPCSTR section, const CString& typeKey);
    static void ReportMissingSetting(LPCSTR section, const CString& settingKey);
    static void ReportBitmapFailure(const CString& path);
};
