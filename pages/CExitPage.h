// The last page: closing texts and the button that ends the wizard.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

class CUpgradeApp;

class CExitPage : public CWizardPage {
public:
    explicit CExitPage(CWnd* pParent = nullptr);

    CSkinLabel m_label5; // 1052
    CSkinLabel m_label4; // 1051
    CSkinLabel m_label3; // 1050
    CSkinLabel m_label2; // 1049
    CSkinLabel m_label1; // 1048
    CHoverButtonEx m_btnExit; // 1014
    CPictureStatic m_background;
    CUpgradeApp* m_pApp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
