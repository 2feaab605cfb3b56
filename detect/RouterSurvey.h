// Lists every router that answers the detection procedure's discovery within
// a time limit, for callers that want them all rather than the first one.
//
// It sends the procedure's own request (8 bytes, one sequence number for the
// whole survey) to 255.255.255.255 from an endpoint on each of the links the
// procedure uses (the first two local interface addresses, or one unbound
// endpoint when the computer lists none), at once rather than one link after
// the other, and repeats it every 5 seconds until the survey ends. Each
// request is also copied to its link's default gateway, as the procedure
// copies it, so that a firewall on the computer lets the answers in. Replies are
// taken by the procedure's acceptance rules; a router counts once per link,
// however often it answers. No set request follows: the survey only asks.
//
// Like the procedure it runs on the user-interface thread, on the owner
// window's timer and read notifications, which the owner hands on:
//   WM_TIMER         -> OnTimer(id)
//   WM_DETECT_NOTIFY -> OnReadNotify()
#pragma once

#include "detect/DeviceRecord.h"
#include "platform/win32/user.h"

#include <cstdint>
#include <string>
#include <vector>

#define IDT_SURVEY_REPEAT 310 // re-sends the request on every link
#define IDT_SURVEY_END 311    // one-shot: the time limit

struct SurveyAnswer {
    BYTE deviceAddress[4];     // the reply's source, dotted order
    DWORD localAddress;        // address of the link it came in on, network order; 0 when unbound
    DeviceRecord record;       // the reply's whole body
};

class RouterSurvey {
public:
    explicit RouterSurvey(HWND owner);
    ~RouterSurvey();
    RouterSurvey(const RouterSurvey&) = delete;
    RouterSurvey& operator=(const RouterSurvey&) = delete;

    // Opens the endpoints, sends the first requests and arms the timers.
    // False, with the reason in error, when no endpoint could be opened or no
    // request could be sent; the survey has then already ended.
    bool Start(std::uint32_t timeLimitMs, std::string* error);

    void OnTimer(UINT_PTR timerId);
    void OnReadNotify();

    bool IsFinished() const { return m_finished; }
    // In the order the routers first answered.
    const std::vector<SurveyAnswer>& Answers() const { return m_answers; }

private:
    void ReadAll(int endpoint, DWORD localAddress);
    void Record(DWORD sender, DWORD localAddress);
    void Finish();

    struct Link {
        int endpoint;
        DWORD localAddress;
    };

    HWND m_owner;
    WORD m_sequence = 0;
    std::vector<Link> m_links;
    std::vector<SurveyAnswer> m_answers;
    DiscoveryPacket m_packet{};
    bool m_finished = false;
};
