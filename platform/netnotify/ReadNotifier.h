// Read notifications of the sockets library delivered as window messages, the
// way its asynchronous selection does: a socket notifier on the application's
// thread posts one message per arrival, then stays quiet until the next read
// re-arms it.
#pragma once

#include "platform/win32/types.h"

namespace platform::net {

// Starts (or replaces) the watch on fd. Fails when no application object
// exists to run notifiers, or the window is not a window; returns the
// library's error number, 0 on success.
int WatchForRead(int fd, HWND window, UINT message, LPARAM selectReply);
// Ends the watch; no message is posted for fd afterwards.
void StopWatching(int fd);
// After a read: let the next waiting datagram post its message.
void RearmWatch(int fd);
bool IsWatched(int fd);

} // namespace platform::net
