// First page: the language the language pack will be chosen in.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

class CUpgradeApp;

class CLanguagePage : public CWizardPage {
public:
    explicit CLanguagePage(CWnd* pParent = nullptr);

    CSkinLabel m_label6; // 1040
    CSkinLabel m_label5; // 1028
    CSkinLabel m_label4; // 1027
    CSkinLabel m_label3; // 1026
    CSkinLabel m_label2; // 1025
    CComboBox m_languageCombo;
    CSkinLabel m_label1; // 1024
    CHoverButtonEx m_btnNext; // 1006
    CHoverButtonEx m_btnExit; // 1005
    CPictureStatic m_background;
    CUpgradeApp* m_pApp;

    void OnNextClicked();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    DECLARE_MESSAGE_MAP()
};
