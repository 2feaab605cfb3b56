#include "cli/ProcedureRun.h"

#include "cli/CommandLoop.h"
#include "cli/ProgramMessages.h"
#include "detect/DetectionMessages.h"
#include "detect/DetectionTexts.h"

#include <cstring>

namespace {

#define IDT_SEARCH_LIMIT 901 // one-shot: the caller's time limit
#define IDT_SET_LIMIT 902    // one-shot: how long the set exchange may take

// The set request leaves 2 seconds after the answer; its reply, when the
// router sends one, comes within a moment.
constexpr UINT kSetExchangeLimitMs = kDetectSetDelayMs + 3000;

class ProcedureRun : private CommandLoop::Handler, private DetectionObserver {
public:
    ProcedureRun(const DetectionParameters& parameters) : m_loop(*this), m_procedure(m_loop, *this, parameters) {}
    ~ProcedureRun() { m_procedure.Stop(); }

    ProcedureResult Run(UINT startDelayMs, std::optional<std::uint32_t> timeLimitMs, const BYTE* deviceAddress);

private:
    void OnTimer(UINT_PTR timerId) override
    {
        if (timerId == IDT_SEARCH_LIMIT || timerId == IDT_SET_LIMIT) {
            m_loop.KillTimer(timerId);
            m_loop.Stop();
            return;
        }
        m_procedure.OnTimer(timerId);
    }
    void OnReadable(UINT notifyMessage) override
    {
        if (notifyMessage == WM_DETECT_NOTIFY)
            m_procedure.OnDiscoveryReply(0, 0);
        else if (notifyMessage == WM_SET_NOTIFY)
            m_procedure.OnSetReply(0, 0);
    }

    void OnSearchEnded() override { m_loop.Stop(); }
    void OnRouterFound(const DeviceRecord& record, const DeviceInfo&) override
    {
        if (record.languageByte() == 0)
            ReportProgramMessage(kRetryProgrammeText);
    }
    void OnSetExchange(SetExchangeResult result) override
    {
        if (result == SetExchangeResult::Failed)
            OnCommunicationError();
        m_setExchangeOver = true;
        m_loop.Stop();
    }
    void OnCommunicationError() override { ReportWarning(kCommunicationErrorText); }

    CommandLoop m_loop;
    DetectionProcedure m_procedure;
    bool m_setExchangeOver = false;
};

ProcedureResult ProcedureRun::Run(UINT startDelayMs, std::optional<std::uint32_t> timeLimitMs,
                                  const BYTE* deviceAddress)
{
    ProcedureResult result;
    if (!m_procedure.Start(startDelayMs > 0 ? startDelayMs : 1))
        return result;
    if (timeLimitMs)
        m_loop.SetTimer(IDT_SEARCH_LIMIT, startDelayMs + *timeLimitMs);
    m_loop.Run();
    m_loop.KillTimer(IDT_SEARCH_LIMIT);

    result.found = m_procedure.IsDetected();
    if (result.found) {
        std::memcpy(result.deviceAddress, deviceAddress, sizeof result.deviceAddress);
        result.record = m_procedure.GetDeviceRecord();
        // The search can end before the set exchange it asked for.
        if (result.record.languageByte() != 0 && !m_setExchangeOver) {
            m_loop.Resume();
            m_loop.SetTimer(IDT_SET_LIMIT, kSetExchangeLimitMs);
            m_loop.Run();
        }
    }
    return result;
}

} // namespace

ProcedureResult RunDetectionProcedure(const DetectionParameters& parameters, UINT startDelayMs,
                                      std::optional<std::uint32_t> timeLimitMs)
{
    BYTE ownAddress[4] = {};
    DetectionParameters used = parameters;
    if (!used.deviceAddress)
        used.deviceAddress = ownAddress;
    // Nothing of this run may answer any more once it returns: the procedure
    // stops (timers, endpoint) with the run.
    ProcedureRun run(used);
    return run.Run(startDelayMs, timeLimitMs, used.deviceAddress);
}
