// The program's only top-level window: borderless and rounded, it hosts the
// pages in its upper part and shows Exit, Back and Next along its bottom edge,
// following the page that has just become active.
#pragma once

#include "frame/CSkinDialog.h"
#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

class CUpgradeApp;

class CMainWizardDlg : public CSkinDialog {
public:
    explicit CMainWizardDlg(CWnd* pParent = nullptr);

    CSkinLabel m_label4;
    CSkinLabel m_label3;
    CSkinLabel m_label2;
    CSkinLabel m_label1;
    CPictureStatic m_background;
    CHoverButtonEx m_btnNext;
    CHoverButtonEx m_btnExit;
    CHoverButtonEx m_btnBack;
    CUpgradeApp* m_pApp;
    HICON m_hIcon;
    CRgn m_windowRgn;

    LRESULT OnWizardCommand(WPARAM wParam, LPARAM lParam);
    void OnExitButton();
    void OnNextButton();
    void OnBackButton();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void ShowFrameButtons(int command);
};
