// Shared set-up of the endpoint table tests: a fresh table, a window to own
// the endpoints, and a look at where an endpoint's socket is bound.
#pragma once

#include "detect/UdpEndpointTable.h"
#include "tests/detect/NotifyWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace detect_test {

class TableTest : public testing::Test {
protected:
    void SetUp() override { UdpEndpointTable::ResetForTesting(); }
    void TearDown() override { UdpEndpointTable::ResetForTesting(); }

    // Started table with the computer's addresses listed, as a detection
    // cycle begins.
    void StartWithLocalAddresses()
    {
        ASSERT_EQ(UdpEndpointTable::Startup(), 1);
        m_interfaces.Refresh();
        m_interfaces.nextInterface = 0;
    }

    // The local address of the endpoint's socket; nothing when unbound.
    static std::optional<sockaddr_in> LocalOf(int number)
    {
        const UdpEndpoint* endpoint = UdpEndpointTable::Endpoint(number);
        if (!endpoint)
            return std::nullopt;
        sockaddr_in local{};
        int length = sizeof local;
        if (getsockname(endpoint->m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
            return std::nullopt;
        return local;
    }

    static std::string LocalAddressOf(int number)
    {
        auto local = LocalOf(number);
        return local ? inet_ntoa(local->sin_addr) : "unbound";
    }

    static DWORD Address(const char* dotted) { return static_cast<DWORD>(inet_addr(dotted)); }

    NotifyWindow m_window;
    // What a detection procedure would own: the interface the next bound
    // endpoint takes.
    InterfaceCursor m_interfaces;
};

} // namespace detect_test
