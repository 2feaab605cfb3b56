// Identifiers of the program's resources: dialog templates, controls, icon, strings.
#pragma once

// Dialog templates
#define IDD_MAIN_WIZARD 102
#define IDD_LANGUAGE 129
#define IDD_FWINFO 130
#define IDD_LOGIN 131
#define IDD_VERIFY 132
#define IDD_UPLOAD 133
#define IDD_EXIT 134
#define IDD_UPGRADE_LANG 135
#define IDD_ACTION_POPUP 136

// Icon and strings
#define IDI_APP_ICON 128
#define IDS_WARNING 102

// Controls shared by several windows
#define IDC_BACKGROUND 1015
#define IDC_PAGE_FRAME 1000

// Main wizard window
#define IDC_MAIN_BACK 12323
#define IDC_MAIN_NEXT 12324
#define IDC_MAIN_EXIT 12325
#define IDC_MAIN_LABEL1 1053
#define IDC_MAIN_LABEL2 1054
#define IDC_MAIN_LABEL3 1055
#define IDC_MAIN_LABEL4 1056

// Language page
#define IDC_LANGUAGE_COMBO 1004
#define IDC_LANGUAGE_EXIT 1005
#define IDC_LANGUAGE_NEXT 1006

// Firmware information page
#define IDC_FWINFO_EXIT 1007
#define IDC_FWINFO_START 1008
#define IDC_FWINFO_VERSION 1046

// Login page
#define IDC_LOGIN_PASSWORD 1010
#define IDC_LOGIN_ADDRESS 1011
#define IDC_LOGIN_USER 1066

// Verify page
#define IDC_VERIFY_VERSION 1021
#define IDC_VERIFY_ADDRESS 1023

// Upload page
#define IDC_UPLOAD_PROGRESS 1012
#define IDC_UPLOAD_LABEL1 1038
#define IDC_UPLOAD_LABEL2 1039

// Exit page
#define IDC_EXIT_BUTTON 1014

// Language-pack page
#define IDC_LANGPACK_LABEL1 1048
#define IDC_LANGPACK_LABEL2 1049
#define IDC_LANGPACK_UPGRADE 1059
#define IDC_LANGPACK_EXIT 1060
#define IDC_LANGPACK_DETECT 1061

// Busy popup
#define IDC_ACTION_FRAME1 1057
#define IDC_ACTION_FRAME2 1058
#define IDC_ACTION_FRAME3 1059
#define IDC_ACTION_FRAME4 1060
#define IDC_ACTION_LABEL 1061
