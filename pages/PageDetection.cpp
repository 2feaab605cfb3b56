#include "pages/PageDetection.h"

#include "state/UpgradeContext.h"
#include "detect/DetectionTexts.h"
#include "detect/FirmwareVersion.h"
#include "frame/WarningBox.h"
#include "skin/CSkinLabel.h"

void PageDetectionObserver::OnSearchEnded() { UpgradeContext.actionDone = 1; }

void PageDetectionObserver::OnRouterFound(const DeviceRecord& record, const DeviceInfo&)
{
    WORD build = record.firmwareBuild();
    if (m_screen.versionLabel)
        m_screen.versionLabel->SetText(CString(FormatFirmwareVersion(build).c_str()));
    if (m_screen.firmwareBuild)
        *m_screen.firmwareBuild = build;
    // The router counts as found, but wants no set exchange.
    if (record.languageByte() == 0)
        AfxMessageBox(kRetryProgrammeText);
}

void PageDetectionObserver::OnSetExchange(SetExchangeResult result)
{
    if (result == SetExchangeResult::Failed)
        OnCommunicationError();
    UpgradeContext.actionDone = 1;
}

void PageDetectionObserver::OnCommunicationError() { ShowWarningBox(m_page.GetSafeHwnd(), kCommunicationErrorText); }

DetectionParameters LanguagePackDetection()
{
    DetectionParameters parameters;
    parameters.phase = &UpgradeContext.detectionPhase;
    parameters.languageByte = &UpgradeContext.languageIndex;
    parameters.deviceAddress = UpgradeContext.deviceAddress;
    parameters.deviceId = UpgradeContext.deviceId;
    parameters.routerAddressText = UpgradeContext.deviceIpText;
    parameters.discoveryStartFailureEndsSearch = true;
    parameters.setStartFailureIsQuiet = true;
    return parameters;
}
