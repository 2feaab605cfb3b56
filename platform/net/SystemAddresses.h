// The computer's IPv4 addresses with their masks and interface indexes, for
// the IP Helper tables. Apart from PosixSockets so that tests that replace
// the sockets' system side in memory still see the real tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

// Every IPv4 address of the computer, loopback included, with its interface.
struct AddressRow {
    std::uint32_t address = 0; // network byte order
    std::uint32_t mask = 0;    // network byte order
    std::uint32_t interfaceIndex = 0;
};
std::vector<AddressRow> AddressRows();

// The index of the interface named `device`; 0 when there is none.
std::uint32_t InterfaceIndex(const std::string& device);

} // namespace platform::net
