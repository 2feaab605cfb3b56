// The small modal window in front of the wizard while a long action runs (a
// search for the router, a language-pack upload): a four-picture animation,
// one picture every two seconds, and a label naming the action. It closes
// itself once UpgradeContext.actionDone is set, at once or after a few more
// ticks depending on the action. It has no buttons and no time limit of its
// own: the actions it guards always set the flag when they end. An action
// that owns flags of its own (a language-pack attempt) has the popup watch
// those instead, so that no other action's end closes it.
#pragma once

#include "frame/CWizardPage.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

#include <atomic>
#include <cstdint>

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

    // Closes by these flags instead of UpgradeContext's; they must outlive
    // the popup's run. For an action whose flags only it writes.
    void WatchFlags(const std::atomic<std::uint8_t>& done, const std::atomic<std::uint8_t>& failed);

    // The label key of a kind; null for a kind outside the table.
    static LPCSTR LabelKey(int mode);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    const std::atomic<std::uint8_t>* m_pDone;
    const std::atomic<std::uint8_t>* m_pFailed;

    void ShowFrame(int index);
    bool ShouldClose();
};
