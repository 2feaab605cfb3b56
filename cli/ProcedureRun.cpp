#include "cli/ProcedureRun.h"

#include "app/UpgradeContext.h"
#include "cli/HiddenWindow.h"
#include "detect/DetectionMessages.h"
#include "detect/UdpEndpointTable.h"
#include "platform/CommandLine.h"

#include <cstring>

namespace {

#define IDT_SEARCH_LIMIT 901 // one-shot: the caller's time limit
#define IDT_SET_LIMIT 902    // one-shot: how long the set exchange may take

// The set request leaves 2 seconds after the answer; its reply, when the
// router sends one, comes within a moment.
constexpr UINT kSetExchangeLimitMs = kDetectSetDelayMs + 3000;

} // namespace

ProcedureResult RunDetectionProcedure(const DetectionParameters& parameters, UINT startDelayMs,
                                      std::optional<std::uint32_t> timeLimitMs)
{
    BYTE ownAddress[4] = {};
    DetectionParameters used = parameters;
    if (!used.deviceAddress)
        used.deviceAddress = ownAddress;

    HiddenWindow window;
    DetectionProcedure procedure(window, used);
    bool searchLimitPassed = false;
    bool setLimitPassed = false;
    window.SetHandler([&](UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_TIMER:
            if (wParam == IDT_SEARCH_LIMIT)
                searchLimitPassed = true;
            else if (wParam == IDT_SET_LIMIT)
                setLimitPassed = true;
            else
                procedure.OnTimer(wParam);
            return true;
        case WM_DETECT_NOTIFY:
            procedure.OnDiscoveryReply(wParam, lParam);
            return true;
        case WM_SET_NOTIFY:
            procedure.OnSetReply(wParam, lParam);
            return true;
        default:
            return false;
        }
    });

    UpgradeContext.actionDone = 0;
    ProcedureResult result;
    if (!procedure.Start(startDelayMs > 0 ? startDelayMs : 1))
        return result;
    if (timeLimitMs)
        window.SetTimer(IDT_SEARCH_LIMIT, startDelayMs + *timeLimitMs, nullptr);
    platform::RunMessageLoopUntil([&] { return UpgradeContext.actionDone != 0 || searchLimitPassed; });
    window.KillTimer(IDT_SEARCH_LIMIT);

    result.found = procedure.IsDetected();
    if (result.found) {
        std::memcpy(result.deviceAddress, used.deviceAddress, sizeof result.deviceAddress);
        result.record = procedure.GetDeviceRecord();
        if (result.record.languageByte() != 0) {
            // A considered set reply, accepted or refused, sets the sequence to 0.
            window.SetTimer(IDT_SET_LIMIT, kSetExchangeLimitMs, nullptr);
            platform::RunMessageLoopUntil([&] { return procedure.GetSequence() == 0 || setLimitPassed; });
        }
    }
    // Nothing of this run may answer any more: its window goes with it.
    window.KillTimer(IDT_DETECT_START);
    window.KillTimer(IDT_DETECT_RETRY);
    window.KillTimer(IDT_DETECT_RESEND);
    if (procedure.GetEndpoint() != 0)
        UdpEndpointTable::Close(procedure.GetEndpoint());
    return result;
}
