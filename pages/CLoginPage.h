// Third page: the router's address, user name and password.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

class CUpgradeApp;

class CLoginPage : public CWizardPage {
public:
    explicit CLoginPage(CWnd* pParent = nullptr);

    CSkinLabel m_label5; // 1063
    CSkinLabel m_label4; // 1036
    CSkinLabel m_label3; // 1035
    CSkinLabel m_label2; // 1034
    CSkinLabel m_label1; // 1033
    CEdit m_passwordEdit;
    CIPAddressCtrl m_ipAddress;
    CPictureStatic m_background;
    CUpgradeApp* m_pApp;
    CString m_userName;

    LRESULT GetNextPageId() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    DECLARE_MESSAGE_MAP()
};
