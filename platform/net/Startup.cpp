// WSAStartup, WSACleanup and the last-error functions.
#include "platform/net/LibraryState.h"
#include "platform/win32/winsock.h"

#include <cstdio>
#include <cstring>

using namespace platform::net;

namespace {

constexpr WORD kHighestVersion = MAKEWORD(2, 2);

bool VersionSupported(WORD requested)
{
    BYTE major = LOBYTE(requested);
    return major >= 1;
}

WORD GrantedVersion(WORD requested)
{
    BYTE major = LOBYTE(requested);
    BYTE minor = static_cast<BYTE>(requested >> 8);
    if (major > 2 || (major == 2 && minor > 2))
        return kHighestVersion;
    return requested;
}

} // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    if (!data) {
        SetLastError(WSAEFAULT);
        return WSAEFAULT;
    }
    if (!VersionSupported(versionRequested)) {
        SetLastError(WSAVERNOTSUPPORTED);
        return WSAVERNOTSUPPORTED;
    }
    std::memset(data, 0, sizeof *data);
    data->wVersion = GrantedVersion(versionRequested);
    data->wHighVersion = kHighestVersion;
    std::snprintf(data->szDescription, sizeof data->szDescription, "Sockets over POSIX");
    std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
    data->iMaxSockets = 32767;
    data->iMaxUdpDg = 65467;
    CountStartup();
    return 0;
}

int WSACleanup()
{
    if (!CountCleanup())
        return Refuse(WSANOTINITIALISED);
    return 0;
}

int WSAGetLastError()
{
    return static_cast<int>(GetLastError());
}
