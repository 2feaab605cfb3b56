// How an endpoint's owner learns that a datagram waits, whatever runs its
// waiting: a page has the sockets library post a window message, the command
// line polls. The endpoint table asks for the watch when it opens or re-binds
// a socket, says when a read was tried (the next datagram may then be
// reported) and ends the watch before it closes the socket.
#pragma once

#include "platform/win32/winsock.h"

class ReadReadiness {
public:
    // An owner that goes away leaves its endpoints open (they end with the
    // process) but no longer asks it anything (UdpEndpointTable.cpp).
    virtual ~ReadReadiness();
    // From now on, report a waiting datagram on `s` as `notifyMessage`
    // (WM_DETECT_NOTIFY, WM_SET_NOTIFY or the owner's own), one report per
    // arrival. 0, or SOCKET_ERROR with the sockets error set.
    virtual int WatchReadable(SOCKET s, UINT notifyMessage) = 0;
    // A read of `s` was tried: a datagram still waiting is reported again.
    virtual void ReadTried(SOCKET s) = 0;
    // `s` is about to close: nothing more is reported for it.
    virtual void StopWatching(SOCKET s) = 0;
};

// What the owner of a detection (procedure or survey) runs it on: one-shot or
// periodic timers by identifier, as window timers behave (SetTimer with an
// identifier already running re-arms it), and read readiness.
class DetectionHost : public ReadReadiness {
public:
    // False while the owner cannot run timers yet (a page without its window).
    virtual bool IsRunning() const = 0;
    virtual void SetTimer(UINT_PTR timerId, UINT periodMs) = 0;
    virtual void KillTimer(UINT_PTR timerId) = 0;
};
