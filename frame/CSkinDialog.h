// A dialog hosting an ordered list of wizard pages on one placeholder: it
// creates each page the first time it is shown, routes Back, Next and cancel
// through the active page, and can be dragged by its uncovered area.
#pragma once

#include "frame/CWizardPage.h"
#include "platform/afxwin.h"

class CSkinDialog : public CDialog {
public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParent);
    ~CSkinDialog() override;

    void AddPage(CWizardPage* page, UINT pageId);
    void SetPlaceholderId(UINT id);
    BOOL ActivatePage(CWizardPage* page);
    BOOL DeactivateActivePage();
    BOOL DestroyPage(CWizardPage* page);
    BOOL ActivateFirstPage();
    CWizardPage* GetActivePage() const;
    CWizardPage* FindPageById(UINT pageId) const;
    int GetActivePageIndex() const;
    int GetPageIndex(CWizardPage* page) const;
    void OnBack();
    void OnNext();
    // Puts the focus on the active page's first tab stop, else on the frame's
    // Next, else on the frame's first tab stop, else on the frame itself: the
    // keyboard never stays in a page that is no longer shown.
    void FocusActivePage();

    CPtrList m_pages{10};
    UINT m_placeholderId = 0;
    BOOL m_bDragEnabled = FALSE;
    CBrush m_bkBrush;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    // Enter presses the focused skinned button (frame/FocusedButton.h).
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnDestroy();
    void OnCancelCommand();

    DECLARE_MESSAGE_MAP()

private:
    CWizardPage* PageAt(int index) const;
};
