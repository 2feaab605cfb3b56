// The search for the router that the two detecting pages run (the firmware
// information page and the language-pack page): a discovery request broadcast
// from the first local interface, repeated twice at 5-second intervals from a
// fresh endpoint, then sent twice more from the second interface, giving up
// 30 seconds after the first request at the latest; when the router answers
// and asks for it (language byte not 0), one set request 2 seconds later,
// from the interface the answer came in on, that carries its record back with
// the page's language code.
//
// Everything runs on one thread, driven by three timers and by the read
// readiness of the endpoints, both provided by the owner (DetectionHost); what
// happens is reported to the owner (DetectionObserver), who shows it. A page
// runs it on its window timers and socket messages (pages/PageDetection.h),
// the command line on its own loop (cli/CommandLoop.h):
//
//   class Owner : public DetectionHost, public DetectionObserver { ... };
//   DetectionProcedure detection(owner, owner, parameters);
//   detection.Start(20000);
//   ... timer id        -> detection.OnTimer(id)
//   ... WM_DETECT_NOTIFY -> detection.OnDiscoveryReply(0, 0)
//   ... WM_SET_NOTIFY    -> detection.OnSetReply(0, 0)
//
// The owner gets back IsDetected(), the router's DeviceInfo (where its
// parameters put it) and GetDeviceRecord() (the whole reply body, password
// included).
//
// Firewalls: beside each broadcast, the same request goes to the gateway of
// the endpoint's link and to the router's address when the page knows it
// already; the set request also goes to the address the router answered
// from (detect/RequestCopies.h). A router that answers both copies is taken
// once, by the rules that ignore a second answer.
//
// Endpoints: a new start closes the endpoint the previous detection left
// open, and the set phase closes the discovery endpoint it replaces, so
// repeated detections never run the 16-slot table full. The endpoints still
// open when the owner goes away end with the process. Which local interface
// the next endpoint is bound to is this procedure's own (InterfaceCursor).
#pragma once

#include "detect/DetectionObserver.h"
#include "detect/DeviceRecord.h"
#include "detect/InterfaceCursor.h"
#include "detect/ReadReadiness.h"
#include "platform/afxcore.h"

#include <cstdint>
#include <vector>

// Timers the procedure sets on its host.
#define IDT_DETECT_START 100  // one-shot: starts the current phase
#define IDT_DETECT_RETRY 200  // repeats on the first interface, then moves on or gives up
#define IDT_DETECT_RESEND 700 // re-sends from the second interface, then gives up

constexpr UINT kDetectRetryPeriodMs = 5000;
constexpr UINT kDetectResendPeriodMs = 5000;
constexpr UINT kDetectSetDelayMs = 2000;
// Repeats after the first request in each stage: two more from the first
// interface, two from the second.
constexpr int kDetectRepeatsPerStage = 2;

// Where the two pages differ. A null pointer means the procedure keeps that
// value itself (phase 0, language code 1, device information zero-filled).
struct DetectionParameters {
    // 0 discovery, 1 set phase. Start() sets 0, an accepted reply sets 1.
    std::int32_t* phase = nullptr;
    // Its low byte is the language code the set request carries.
    const std::int32_t* languageByte = nullptr;
    // The router that answered: four address bytes in dotted order, and its
    // six-byte identifier.
    BYTE* deviceAddress = nullptr;
    BYTE* deviceId = nullptr;
    // The router's address as the user gave it, dotted, read when a detection
    // starts; every discovery request is copied there too. Null or not an
    // address: no such copy.
    const char* routerAddressText = nullptr;
    // When the start timer cannot open the discovery endpoint: the
    // communication error is reported either way; true also ends the search.
    bool discoveryStartFailureEndsSearch = false;
    // When the start timer cannot open the set endpoint: false reports the
    // communication error; true reports nothing and ends the search.
    bool setStartFailureIsQuiet = false;
};

class DetectionProcedure {
public:
    // `host` runs the timers and the endpoints' readiness, `observer` hears
    // what happens; neither is used before Start.
    DetectionProcedure(DetectionHost& host, DetectionObserver& observer, const DetectionParameters& parameters);
    DetectionProcedure(const DetectionProcedure&) = delete;
    DetectionProcedure& operator=(const DetectionProcedure&) = delete;

    // Starts a detection: not detected, phase 0, IDT_DETECT_START armed with
    // the owner's start delay (1000 ms on the firmware information page;
    // 20000 ms or 500 ms on the language-pack page). False, and nothing
    // armed, while the host is not running (a page without its window).
    bool Start(UINT startDelayMs);

    // The host's timers and readiness reports. Timer identifiers other than
    // the three above are ignored; the notification handlers ignore wParam
    // and lParam.
    void OnTimer(UINT_PTR timerId);
    LRESULT OnDiscoveryReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetReply(WPARAM wParam, LPARAM lParam);

    bool IsDetected() const { return m_bDetected; }
    bool IsSetAnswered() const { return m_bSetAnswered; }
    const DeviceRecord& GetDeviceRecord() const { return m_deviceRecord; }
    WORD GetSequence() const { return m_sequence; }
    int GetEndpoint() const { return m_endpoint; }
    // Which interface the next endpoint is bound to, and the one the router
    // answered on.
    const InterfaceCursor& Interfaces() const { return m_interfaces; }
    InterfaceCursor& Interfaces() { return m_interfaces; }
    // Kills the timers and closes the endpoint: nothing of this detection
    // reports any more. For an owner that goes away before the process ends.
    void Stop();

private:
    // The steps of the procedure, named as they are talked about.
    bool StartDiscovery(bool repeat);
    bool NextTarget();
    int SendProbe();
    void SendSetRequest();
    WORD NextSequence();

    void OnStartTimer();
    void OnRetryTimer();
    void OnResendTimer();
    void StartSetPhase();
    void GiveUp(UINT_PTR runningTimer);
    void AcceptDiscoveryReply(DWORD sender);
    void CloseSupersededEndpoint();


    std::int32_t& Phase() { return *m_parameters.phase; }
    BYTE LanguageCode() const { return static_cast<BYTE>(*m_parameters.languageByte & 0xFF); }
    void ClearDeviceInfo();
    void RememberKnownRouters();
    DWORD AnsweringRouter() const;

    DetectionHost& m_host;
    DetectionObserver& m_observer;
    DetectionParameters m_parameters;
    InterfaceCursor m_interfaces;

    // Stand-ins for the values a page leaves to the procedure.
    std::int32_t m_ownPhase = 0;
    std::int32_t m_ownLanguageByte = 1;
    BYTE m_ownDeviceAddress[4] = {};
    BYTE m_ownDeviceId[DEVICE_ID_SIZE] = {};

    int m_endpoint = 0;
    DiscoveryPacket m_packet{};
    // Advanced before every use; the first detection therefore sends 1.
    WORD m_sequence = 0;
    int m_triesLeft = 0;
    CStringList m_targets;
    int m_targetIndex = -1;
    DWORD m_targetAddress = 0; // host byte order; 0 once a request has gone to it
    DeviceRecord m_deviceRecord{};
    // Where discovery requests are copied besides the link's gateway (network
    // order): the given address and the router found before, as they stood
    // when the detection started.
    std::vector<DWORD> m_knownRouters;
    bool m_bDetected = false;
    bool m_bSetAnswered = false;
};
