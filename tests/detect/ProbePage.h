// A window standing in for a detecting page: it owns one detection procedure,
// set up with the parameters of either page, and routes the timer and socket
// messages to it the way the pages' message maps do.
#pragma once

#include "pages/PageDetection.h"
#include "detect/DeviceInfo.h"
#include "platform/afxwin.h"

#include <cstdint>
#include <string>

namespace detection_test {

enum class PageKind { FirmwareInfo, LanguagePack };

class ProbePage : public CDialog {
public:
    explicit ProbePage(PageKind kind);
    ~ProbePage() override;

    // Creates the window (a small popup of its own template).
    bool Open();

    // Where the procedure put the router's address for this kind of page.
    std::string DeviceAddressText() const;

    PageKind m_kind;
    // The firmware information page keeps these itself; the language-pack
    // page keeps them in UpgradeContext.
    std::int32_t m_phase = 0;
    std::int32_t m_languageByte = 1;
    DeviceInfo m_deviceInfo{};
    PageDetection m_detection;

protected:
    void OnTimer(UINT_PTR id);
    LRESULT OnDetectNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    DetectionParameters Parameters();
    PageDetectionScreen Screen() const;
};

const char* KindName(PageKind kind);

} // namespace detection_test
