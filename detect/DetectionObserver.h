// What a detection procedure reports to its owner, who decides what the user
// sees of it (a page: the version label, the boxes, the busy popup's flags;
// the command line: lines on standard error and the end of its loop). Called
// on the thread that runs the procedure, from inside its timer and read
// handlers; the procedure goes on after each call returns.
#pragma once

#include "detect/DeviceInfo.h"
#include "detect/DeviceRecord.h"

enum class SetExchangeResult {
    Accepted, // the router answered the set request with status 0
    Refused,  // it answered with another status
    Failed,   // the set request could not be sent
};

class DetectionObserver {
public:
    virtual ~DetectionObserver() = default;
    // The search has ended, found or not (given up, answered, or stopped by a
    // failure to start). Comes before RouterFound for an answer.
    virtual void OnSearchEnded() = 0;
    // The router's accepted discovery reply: its whole record and where it
    // answered from. A record whose language byte is 0 asks for no set
    // exchange; otherwise the set request follows 2 seconds later.
    virtual void OnRouterFound(const DeviceRecord& record, const DeviceInfo& info) = 0;
    // The set exchange is over: answered (accepted or refused) or not sent.
    virtual void OnSetExchange(SetExchangeResult result) = 0;
    // An endpoint could not be opened or a request could not be sent.
    virtual void OnCommunicationError() = 0;
};
