// Where the sockets library tells the read notifications above it (area
// netnotify) that a socket was read or closed. The notifications register
// themselves with the first WSAAsyncSelect; a program that never asks for
// them (the command line) carries none of their code.
#pragma once

namespace platform::net {

struct ReadWatchHooks {
    void (*stop)(int fd);  // the socket is about to close: no message may follow
    void (*rearm)(int fd); // a read was attempted: the next datagram may post again
};

void SetReadWatchHooks(const ReadWatchHooks* hooks);
void StopReadWatch(int fd);
void RearmReadWatch(int fd);

} // namespace platform::net
