// Byte order, dotted addresses, the host name and the local host's entry.
#include "platform/net/LibraryState.h"
#include "platform/net/PosixSockets.h"
#include "platform/win32/winsock.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

using namespace platform::net;

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The entry gethostbyname hands out; one per thread, as the original keeps it.
struct HostEntryStore {
    hostent entry{};
    std::string name;
    std::vector<std::uint32_t> addresses;
    std::vector<char*> addressPointers;
    char* noAliases[1] = {nullptr};

    // Rebuilds the entry in place and returns a pointer into this store, so the caller must not
    // free it, and the next Fill on the same thread overwrites it.
    hostent* Fill(const std::string& hostName, std::vector<std::uint32_t> list)
    {
        name = hostName;
        addresses = std::move(list);
        addressPointers.clear();
        // Loops by reference, after the list has reached its final place: the pointers must refer
        // to the stored elements, not to copies.
        for (std::uint32_t& address : addresses)
            addressPointers.push_back(reinterpret_cast<char*>(&address));
        // Callers find the end of the list by this null; an empty list consists of it alone.
        addressPointers.push_back(nullptr);
        entry.h_name = name.data();
        entry.h_aliases = noAliases;
        entry.h_addrtype = AF_INET;
        entry.h_length = 4;
        entry.h_addr_list = addressPointers.data();
        return &entry;
    }
};

thread_local HostEntryStore t_hostEntry;
thread_local char t_dottedText[16];

} // namespace

u_short htons(u_short value)
{
    // 0x1234 gives 0x12 | 0x123400, and the cast cuts that to 0x3412.
    return kLittleEndian ? static_cast<u_short>((value >> 8) | (value << 8)) : value;
}

u_short ntohs(u_short value)
{
    // Swapping twice restores the value, so one function serves both directions.
    return htons(value);
}

ULONG htonl(ULONG value)
{
    if (!kLittleEndian)
        return value;
    // Moves each byte to its mirrored place: 0x01020304 becomes 0x04030201.
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) | ((value & 0x00FF0000u) >> 8) |
           ((value & 0xFF000000u) >> 24);
}

ULONG ntohl(ULONG value)
{
    return htonl(value);
}

unsigned long inet_addr(const char* text)
{
    std::uint32_t address = 0;
    if (!ParseDottedAddress(text, address))
        return INADDR_NONE;
    return address;
}

char* inet_ntoa(in_addr address)
{
    // The address is held in network order, so its bytes in memory are already in reading order on
    // any host.
    const u_char* b = reinterpret_cast<const u_char*>(&address.S_un.S_addr);
    std::snprintf(t_dottedText, sizeof t_dottedText, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return t_dottedText;
}

int gethostname(char* name, int nameLength)
{
    if (!LibraryStarted())
        return Refuse(WSANOTINITIALISED);
    if (!name || nameLength <= 0)
        return Refuse(WSAEFAULT);
    std::string host;
    int error = 0;
    if (!HostName(host, error))
        return Refuse(error);
    // The NUL needs room too: "alpha" takes 6 bytes. A short buffer is refused before anything is
    // written.
    if (host.size() + 1 > static_cast<std::size_t>(nameLength))
        return Refuse(WSAEFAULT);
    std::memcpy(name, host.c_str(), host.size() + 1);
    return 0;
}

hostent* gethostbyname(const char* name)
{
    if (!LibraryStarted()) {
        Refuse(WSANOTINITIALISED);
        return nullptr;
    }
    if (!name) {
        Refuse(WSAEFAULT);
        return nullptr;
    }
    // A dotted address is answered without any lookup, its own text serving as the name. An empty
    // name skips this and means the local host.
    std::uint32_t literal = 0;
    if (*name && ParseDottedAddress(name, literal))
        return t_hostEntry.Fill(name, {literal});

    std::string host;
    int error = 0;
    if (!HostName(host, error)) {
        Refuse(error);
        return nullptr;
    }
    // Only the computer's own name is known here, compared without regard to case; any other is
    // reported as not found.
    if (*name && strcasecmp(name, host.c_str()) != 0) {
        Refuse(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    return t_hostEntry.Fill(host, InterfaceAddresses());
}
