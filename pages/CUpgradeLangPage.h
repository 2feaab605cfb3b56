// The wizard step after the firmware: it finds the router again (the
// detection procedure behind the busy popup, first 20 seconds after the page
// is shown, later by its Detect button), then its Upgrade button posts the
// language pack of the wizard's language to the router on a worker thread,
// judges the router's verdict and moves on to the exit page, or reports the
// failure after a second attempt and offers its Exit button.
#pragma once

#include "frame/CWizardPage.h"
#include "detect/DetectionProcedure.h"
#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"
#include "upload/LanguagePackAttempt.h"

#include <memory>

class CUpgradeApp;

// One upload attempt runs at a time. Each attempt's URL, credentials and pack
// bytes belong to its LanguagePackAttempt, which the page shares with that
// attempt's worker, so a new attempt never frees what a running worker reads.
class CUpgradeLangPage : public CWizardPage {
public:
    explicit CUpgradeLangPage(CWnd* pParent = nullptr);

    CPictureStatic m_background; // 1015
    CSkinLabel m_label1;         // 1048, shown once the router is found
    CSkinLabel m_label2;         // 1049, shown until then
    CHoverButtonEx m_btnUpgrade; // 1059
    CHoverButtonEx m_btnExit;    // 1060, shown after a final upload failure
    CHoverButtonEx m_btnDetect;  // 1061, hidden once the router is found
    CUpgradeApp* m_pApp;
    // The search; it holds m_bDetected and the router's reply body.
    DetectionProcedure m_detection;

    // The pack file of the last attempt; kept when the language index has no pack.
    CString m_packPath;
    // The router accepted the last attempt's pack.
    bool m_bUploadOk = false;

    BOOL IsRouterFound() const { return m_detection.IsDetected(); }
    // An upgrade is under way, or a worker it started still runs: Upgrade
    // does nothing then.
    bool IsUpgradeBusy() const;
    // The pack file of a language index (1 English, 2 French, 3 German);
    // null for any other index.
    static LPCSTR PackPathFor(int languageIndex);

    void OnUpgrade();
    void OnDetect();

    // No cancel while an attempt's worker writes the pack to the router.
    BOOL CanCancelWizard() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnDetectNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Stopped: the attempt ended before anything was sent (no router, no pack).
    // StillRunning: the popup went without the worker's end; no attempt may
    // follow while it runs.
    enum class Attempt { Accepted, Failed, Stopped, StillRunning };

    // Runs the detection behind a busy popup of the kind, then shows the page's
    // found state.
    void DetectBehindPopup(int popupKind, UINT startDelayMs);
    void ShowFoundState();
    void Upgrade();
    Attempt RunAttempt();
    void ChooseCredentials(LanguagePackAttempt& attempt);
    Attempt UploadBehindPopup(const std::shared_ptr<LanguagePackAttempt>& attempt);

    // The attempt started last; shared with its worker while that runs.
    std::shared_ptr<LanguagePackAttempt> m_attempt;
    bool m_bUpgrading = false;
};
