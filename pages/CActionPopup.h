// The small modal window in front of the wizard while a long action runs (a
// search for the router, a language-pack upload): a four-picture animation,
// one picture every two seconds, and a label naming the action. It closes
// itself once UpgradeContext.actionDone is set, at once or after a few more
// ticks depending on the action. It has no buttons and no time limit of its
// own: the actions it guards always set the flag when they end.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

class CUpgradeApp;

// What the popup stands for; each kind has its label key and closing rule.
enum ActionKind : int {
    ACTION_FIND_DEVICE = 0,     // closes at the first tick that finds the action done
    ACTION_SETUP_DEVICE = 1,    // closes at the 16th tick that finds it done
    ACTION_CHECK_INTERNET = 2,  // as ACTION_FIND_DEVICE
    ACTION_FIND_DEVICE_2 = 3,   // as ACTION_FIND_DEVICE
    ACTION_UPGRADE = 0x1111,    // at once after a failure, at the 6th tick after a success
};

#define IDT_ACTION_ANIMATE 400

class CActionPopup : public CWizardPage {
public:
    // Clears UpgradeContext.actionDone and actionFailed: the opener makes the
    // popup before it starts the action, so the popup waits for that action.
    CActionPopup();

    CPictureStatic m_frame1; // 1057
    CPictureStatic m_frame2; // 1058
    CPictureStatic m_frame3; // 1059
    CPictureStatic m_frame4; // 1060
    CSkinLabel m_label;      // 1061
    int m_mode = ACTION_FIND_DEVICE;
    int m_frame = 0;
    int m_lingerTicks = 0;
    CBrush m_brush;
    CUpgradeApp* m_pApp;

    // The label key of a kind; null for a kind outside the table.
    static LPCSTR LabelKey(int mode);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    void ShowFrame(int index);
    bool ShouldClose();
};
