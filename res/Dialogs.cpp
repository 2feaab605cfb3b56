// The dialog templates of every window, in dialog units, controls in template order.
#include "res/Resources.h"

#include "platform/afxwin.h"
#include "res/resource.h"

namespace {

constexpr DWORD kStatic = WS_VISIBLE | SS_LEFT;
constexpr DWORD kTabOwnerButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kTransparent = WS_EX_TRANSPARENT;
constexpr DWORD kPageStyle = WS_CHILD | DS_SETFONT;

#define ITEMS(name) name, static_cast<int>(sizeof(name) / sizeof(name[0]))

const DialogItemTemplate kMainItems[] = {
    {"Button", "", IDC_MAIN_EXIT, kTabOwnerButton, kTransparent, 227, 230, 50, 14},
    {"Button", "", IDC_MAIN_BACK, kTabOwnerButton, kTransparent, 288, 230, 50, 14},
    {"Button", "", IDC_MAIN_NEXT, kTabOwnerButton, kTransparent, 349, 230, 50, 14},
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 275},
    {"Static", "", IDC_PAGE_FRAME, WS_VISIBLE | SS_BLACKFRAME, 0, 0, 0, 425, 230},
    {"Static", "", IDC_MAIN_LABEL4, kStatic, 0, 183, 81, 8, 8},
    {"Static", "", IDC_MAIN_LABEL3, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", IDC_MAIN_LABEL2, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", IDC_MAIN_LABEL1, kStatic, 0, 187, 43, 8, 8},
};

const DialogItemTemplate kLanguageItems[] = {
    {"ComboBox", "", IDC_LANGUAGE_COMBO, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, kTransparent, 99, 93, 48, 67},
    {"Button", "", IDC_LANGUAGE_EXIT, kTabOwnerButton, kTransparent, 237, 186, 67, 14},
    {"Button", "", IDC_LANGUAGE_NEXT, kTabOwnerButton, kTransparent, 313, 186, 67, 14},
    {"Static", "", 1027, kStatic, 0, 183, 81, 8, 8},
    {"Static", "", 1026, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1025, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1024, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
    {"Static", "", 1028, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1040, kStatic, 0, 187, 43, 8, 8},
};

const DialogItemTemplate kFirmwareInfoItems[] = {
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
    {"Button", "", IDC_FWINFO_EXIT, kTabOwnerButton, kTransparent, 237, 186, 67, 14},
    {"Button", "", IDC_FWINFO_START, kTabOwnerButton, kTransparent, 313, 186, 67, 14},
    {"Static", "", 1029, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1030, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1031, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1032, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1041, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1042, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1043, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1044, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1045, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", IDC_FWINFO_VERSION, kStatic, 0, 311, 138, 60, 12},
    {"Static", "", 1047, kStatic, 0, 185, 63, 8, 8},
};

const DialogItemTemplate kLoginItems[] = {
    {"SysIPAddress32", "IPAddress1", IDC_LOGIN_ADDRESS, WS_VISIBLE | WS_TABSTOP, kTransparent, 160, 109, 103, 15},
    {"Edit", "", IDC_LOGIN_USER, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kTransparent, 159, 143, 103, 14},
    {"Edit", "", IDC_LOGIN_PASSWORD, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, kTransparent, 160, 176, 103, 14},
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
    {"Static", "", 1036, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1035, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1034, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1033, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1063, kStatic, 0, 111, 206, 8, 8},
};

const DialogItemTemplate kVerifyItems[] = {
    {"Static", "", 1037, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1016, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1019, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1017, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1018, kStatic, 0, 183, 81, 8, 8},
    {"Static", "", 1020, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", IDC_VERIFY_VERSION, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1022, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", IDC_VERIFY_ADDRESS, kStatic, 0, 183, 81, 8, 8},
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
};

const DialogItemTemplate kUploadItems[] = {
    // Painted above the background picture, like the skinned controls.
    {"msctls_progress32", "", IDC_UPLOAD_PROGRESS, WS_VISIBLE | WS_BORDER, kTransparent, 60, 120, 305, 12},
    {"Static", "", IDC_UPLOAD_LABEL1, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", IDC_UPLOAD_LABEL2, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
};

const DialogItemTemplate kExitItems[] = {
    {"Button", "", IDC_EXIT_BUTTON, kTabOwnerButton, kTransparent, 291, 186, 67, 14},
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
    {"Static", "", 1048, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", 1049, kStatic, 0, 185, 63, 8, 8},
    {"Static", "", 1050, kStatic, 0, 183, 81, 8, 8},
    {"Static", "", 1051, kStatic, 0, 189, 52, 8, 8},
    {"Static", "", 1052, kStatic, 0, 187, 43, 8, 8},
};

const DialogItemTemplate kUpgradeLangItems[] = {
    {"Static", "", IDC_BACKGROUND, kStatic, 0, 0, 0, 425, 230},
    {"Static", "", IDC_LANGPACK_LABEL1, kStatic, 0, 187, 43, 8, 8},
    {"Static", "", IDC_LANGPACK_LABEL2, kStatic, 0, 189, 52, 8, 8},
    {"Button", "", IDC_LANGPACK_UPGRADE, kTabOwnerButton, kTransparent, 313, 186, 67, 14},
    {"Button", "", IDC_LANGPACK_EXIT, kTabOwnerButton, kTransparent, 237, 186, 67, 14},
    // Detect starts hidden; the page shows it while the router is not found.
    {"Button", "", IDC_LANGPACK_DETECT, WS_TABSTOP | BS_OWNERDRAW, kTransparent, 161, 186, 67, 14},
};

const DialogItemTemplate kActionItems[] = {
    {"Static", "", IDC_ACTION_FRAME1, kStatic, 0, 0, 0, 150, 43},
    {"Static", "", IDC_ACTION_FRAME2, kStatic, 0, 0, 0, 150, 43},
    {"Static", "", IDC_ACTION_FRAME3, kStatic, 0, 0, 0, 150, 43},
    {"Static", "", IDC_ACTION_FRAME4, kStatic, 0, 0, 0, 150, 43},
    {"Static", "", IDC_ACTION_LABEL, kStatic, 0, 40, 30, 40, 10},
};

const DialogTemplate kTemplates[] = {
    {IDD_MAIN_WIZARD, WS_POPUP | WS_VISIBLE | DS_SETFONT, WS_EX_APPWINDOW, 0, 0, 425, 275, "", "Arial", 8, ITEMS(kMainItems)},
    {IDD_LANGUAGE, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kLanguageItems)},
    {IDD_FWINFO, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kFirmwareInfoItems)},
    {IDD_LOGIN, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kLoginItems)},
    {IDD_VERIFY, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kVerifyItems)},
    {IDD_UPLOAD, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kUploadItems)},
    {IDD_EXIT, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kExitItems)},
    {IDD_UPGRADE_LANG, kPageStyle, 0, 0, 0, 425, 230, "", "Arial", 8, ITEMS(kUpgradeLangItems)},
    {IDD_ACTION_POPUP, WS_POPUP | WS_BORDER | DS_SETFONT, 0, 0, 0, 150, 43, "", "System", 10, ITEMS(kActionItems)},
};

} // namespace

namespace res {

void RegisterDialogTemplates()
{
    for (const DialogTemplate& t : kTemplates)
        platform::RegisterDialogTemplate(t);
}

} // namespace res
