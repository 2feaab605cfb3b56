// What the sockets library keeps between calls: whether it was started and
// which descriptors are its sockets. A descriptor the library did not create
// is never handed to the system (WSAENOTSOCK), so a stale or foreign SOCKET
// value cannot close or read someone else's file.
#pragma once

#include <cstdint>

namespace platform::net {

bool LibraryStarted();
// Counts starts and cleanups as the original does; false from the last
// cleanup on.
void CountStartup();
bool CountCleanup();

void AdoptSocket(int fd);
void ForgetSocket(int fd);
bool IsLibrarySocket(std::uintptr_t socket);

// Records the error for WSAGetLastError and returns the library's failure
// value (-1, SOCKET_ERROR).
int Refuse(int error);

// Checks a socket argument: the library must be started and the value one of
// its sockets. On success fd is set; on failure the error is recorded.
bool CheckSocket(std::uintptr_t socket, int& fd);

} // namespace platform::net
