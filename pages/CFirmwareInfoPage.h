// Second page: looks for the router as soon as it is first shown and, when
// the router answers, shows the firmware version it runs. It never holds the
// user back: Start moves on at any time, found or not, while the search goes
// on behind it.
#pragma once

#include "frame/CWizardPage.h"
#include "pages/PageDetection.h"
#include "detect/DeviceInfo.h"
#include "skin/CHoverButtonEx.h"
#include "skin/CPictureStatic.h"
#include "skin/CSkinLabel.h"

#include <cstdint>

class CUpgradeApp;

class CFirmwareInfoPage : public CWizardPage {
public:
    explicit CFirmwareInfoPage(CWnd* pParent = nullptr);
    ~CFirmwareInfoPage() override;

    CPictureStatic m_background; // 1015
    CHoverButtonEx m_btnExit;    // 1007
    CHoverButtonEx m_btnStart;   // 1008
    CSkinLabel m_label1;         // 1029
    CSkinLabel m_label2;         // 1030
    CSkinLabel m_label3;         // 1031
    CSkinLabel m_label4;         // 1032
    CSkinLabel m_label5;         // 1041
    CSkinLabel m_label6;         // 1042
    CSkinLabel m_label7;         // 1043
    CSkinLabel m_label8;         // 1044
    CSkinLabel m_label9;         // 1045
    CSkinLabel m_label10;        // 1046, the version: its configured text until the router answers
    CSkinLabel m_label11;        // 1047
    CUpgradeApp* m_pApp;

    // Detection state of this page; the procedure writes them.
    std::int32_t m_phase = 0;        // 0 discovery, 1 set
    std::int32_t m_languageByte = 1; // the set request always says English
    DeviceInfo m_deviceInfo{};
    PageDetection m_detection;

    void OnStart();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnDetectNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    DetectionParameters DetectionSetup();
};
