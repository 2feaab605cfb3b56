// The base of every wizard page: a child dialog with a white background and
// the hooks through which the host asks it where Back and Next lead.
#pragma once

#include "platform/afxwin.h"

class CWizardPage : public CDialog {
public:
    explicit CWizardPage(UINT pageId, CWnd* pParent = nullptr);
    ~CWizardPage() override;

    // Hooks, in slot order.
    virtual BOOL OnPageCreated();
    virtual void OnPageDestroying();
    virtual BOOL CanLeavePage();
    virtual void OnPageShown();
    virtual BOOL CanCancelWizard();
    virtual LRESULT GetBackPageId();
    virtual LRESULT GetNextPageId();

    // Shared exit-button handler: asks the main window to close the wizard.
    void OnExitButton();

    CBrush m_bkBrush;
    BOOL m_bCreated = FALSE;
    BOOL m_bActive = FALSE;
    UINT m_pageId;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Enter presses the focused skinned button (frame/FocusedButton.h).
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
