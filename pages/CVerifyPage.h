// Fourth page, the last stop before the upload: the router's firmware version
// and the address the user gave.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

class CUpgradeApp;

class CVerifyPage : public CWizardPage {
public:
    explicit CVerifyPage(CWnd* pParent = nullptr);

    CSkinLabel m_label9;  // 1037
    CSkinLabel m_label8;  // 1023, the router address
    CSkinLabel m_label7;  // 1022
    CSkinLabel m_label6;  // 1021, the firmware version
    CSkinLabel m_label5;  // 1020
    CSkinLabel m_label4;  // 1019
    CSkinLabel m_label3;  // 1018
    CSkinLabel m_label2;  // 1017
    CSkinLabel m_label1;  // 1016
    CPictureStatic m_background;
    CUpgradeApp* m_pApp;

    void OnPageShown() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
