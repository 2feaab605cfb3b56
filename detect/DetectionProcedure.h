// The search for the router that the two detecting pages run (the firmware
// information page and the language-pack page): a discovery request broadcast
// from the first local interface, repeated twice at 5-second intervals from a
// fresh endpoint, then sent twice more from the second interface, giving up
// 30 seconds after the first request at the latest; when the router answers
// and asks for it (language byte not 0), one set request 2 seconds later,
// from the interface the answer came in on, that carries its record back with
// the page's language code.
//
// Everything runs on the user-interface thread, driven by three window timers
// on the page and by the read notifications of the endpoint table, which the
// page's message map hands on:
//
//   class CMyPage : public CWizardPage {
//       DetectionProcedure m_detection;
//       void OnTimer(UINT_PTR id) { m_detection.OnTimer(id); }
//       LRESULT OnDetectNotify(WPARAM w, LPARAM l) { return m_detection.OnDiscoveryReply(w, l); }
//       LRESULT OnSetNotify(WPARAM w, LPARAM l) { return m_detection.OnSetReply(w, l); }
//   };
//   BEGIN_MESSAGE_MAP(CMyPage, CWizardPage)
//   ON_WM_TIMER()
//   ON_MESSAGE(WM_DETECT_NOTIFY, OnDetectNotify)
//   ON_MESSAGE(WM_SET_NOTIFY, OnSetNotify)
//   END_MESSAGE_MAP()
//
//   CMyPage::CMyPage() : ..., m_detection(*this, LanguagePackDetection()) {}
//   ... m_detection.Start(20000);  // once the page's window exists
//
// The page gets back IsDetected(), the router's DeviceInfo (where its
// parameters put it), GetDeviceRecord() (the whole reply body, password
// included) and UpgradeContext.actionDone = 1 whenever the search has ended,
// found or not, which closes the busy popup.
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
// open when the page goes away end with the process.
#pragma once

#include "detect/DeviceRecord.h"
#include "platform/afxwin.h"

#include <cstdint>
#include <vector>

class CSkinLabel;

// Window timers the procedure sets on the page.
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
    // Shows the firmware version ("1.00.0%d") when the router answers.
    CSkinLabel* versionLabel = nullptr;
    // Receives the router's firmware build when it answers.
    std::int32_t* firmwareBuild = nullptr;
    // The router's address as the user gave it, dotted, read when a detection
    // starts; every discovery request is copied there too. Null or not an
    // address: no such copy.
    const char* routerAddressText = nullptr;
    // When the start timer cannot open the discovery endpoint: the
    // communication error box is shown either way; true also ends the search
    // (UpgradeContext.actionDone = 1).
    bool discoveryStartFailureEndsSearch = false;
    // When the start timer cannot open the set endpoint: false shows the
    // communication error box; true shows nothing and ends the search.
    bool setStartFailureIsQuiet = false;
};

// The language-pack page's parameters: everything lives in UpgradeContext
// (detectionPhase, languageIndex, deviceAddress, deviceId, and the address
// typed on the login page, deviceIpText), no version is shown, and failures
// to start end the search so that the busy popup closes.
DetectionParameters LanguagePackDetection();

class DetectionProcedure {
public:
    // `page` owns the timers, the endpoints' notifications and the boxes; its
    // window need not exist yet.
    DetectionProcedure(CWnd& page, const DetectionParameters& parameters);
    DetectionProcedure(const DetectionProcedure&) = delete;
    DetectionProcedure& operator=(const DetectionProcedure&) = delete;

    // Starts a detection: not detected, phase 0, IDT_DETECT_START armed with
    // the page's start delay (1000 ms on the firmware information page;
    // 20000 ms or 500 ms on the language-pack page). False, and nothing
    // armed, while the page has no window.
    bool Start(UINT startDelayMs);

    // Message-map targets. Timer identifiers other than the three above are
    // ignored; the notification handlers ignore wParam and lParam.
    void OnTimer(UINT_PTR timerId);
    LRESULT OnDiscoveryReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetReply(WPARAM wParam, LPARAM lParam);

    bool IsDetected() const { return m_bDetected; }
    bool IsSetAnswered() const { return m_bSetAnswered; }
    const DeviceRecord& GetDeviceRecord() const { return m_deviceRecord; }
    WORD GetSequence() const { return m_sequence; }
    int GetEndpoint() const { return m_endpoint; }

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
    void ShowFirmwareVersion();
    void CloseSupersededEndpoint();
    void ShowCommunicationError();
    void EndSearch();

    HWND PageWindow() const { return m_page.GetSafeHwnd(); }
    std::int32_t& Phase() { return *m_parameters.phase; }
    BYTE LanguageCode() const { return static_cast<BYTE>(*m_parameters.languageByte & 0xFF); }
    void ClearDeviceInfo();
    void RememberKnownRouters();
    DWORD AnsweringRouter() const;

    CWnd& m_page;
    DetectionParameters m_parameters;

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
