// The command line's loop on a stepped clock and loopback sockets: timers
// fire as window timers do, a waiting datagram is reported once per arrival
// until a read of it was tried, and the loop ends on Stop or when nothing is
// left that could call its handler.
#include "cli/CommandLoop.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kNotify = 0x0465;

class Recorder : public CommandLoop::Handler {
public:
    std::function<void(UINT_PTR)> onTimer;
    std::function<void(UINT)> onReadable;
    std::vector<std::string> events;

    void OnTimer(UINT_PTR timerId) override
    {
        events.push_back("timer " + std::to_string(timerId) + " at " + std::to_string(platform::Clock::NowMs() - start));
        if (onTimer)
            onTimer(timerId);
    }
    void OnReadable(UINT notifyMessage) override
    {
        events.push_back("readable " + std::to_string(notifyMessage));
        if (onReadable)
            onReadable(notifyMessage);
    }
    std::uint64_t start = 0;
};

class CommandLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::Clock::SetStepped(true);
        m_recorder.start = platform::Clock::NowMs();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    }
    void TearDown() override
    {
        for (SOCKET s : m_sockets)
            closesocket(s);
        WSACleanup();
        platform::Clock::Reset();
    }

    // A socket bound to loopback, and the address to send to it.
    SOCKET Bound(sockaddr_in& address)
    {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        EXPECT_NE(s, INVALID_SOCKET);
        address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        int length = sizeof address;
        EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
        m_sockets.push_back(s);
        return s;
    }

    void Send(SOCKET from, const sockaddr_in& to, const char* text)
    {
        ASSERT_GT(sendto(from, text, static_cast<int>(std::strlen(text)), 0, reinterpret_cast<const sockaddr*>(&to),
                         sizeof to),
                  0);
    }

    Recorder m_recorder;
    CommandLoop m_loop{m_recorder};
    std::vector<SOCKET> m_sockets;
};

TEST_F(CommandLoopTest, TimersFireInTimeOrderUntilKilledThenTheLoopEnds)
{
    int ticks = 0;
    m_recorder.onTimer = [&](UINT_PTR id) {
        if (id == 1 && ++ticks == 3)
            m_loop.KillTimer(1);
        if (id == 2) {
            m_loop.KillTimer(2);
            m_loop.SetTimer(1, 50); // re-armed from now
        }
    };
    m_loop.SetTimer(1, 100);
    m_loop.SetTimer(2, 150);
    m_loop.Run();
    EXPECT_EQ(m_recorder.events,
              (std::vector<std::string>{"timer 1 at 100", "timer 2 at 150", "timer 1 at 200", "timer 1 at 250"}))
        << "nothing left to call: the loop ended by itself";
}

TEST_F(CommandLoopTest, ADatagramIsReportedOncePerArrivalUntilARead)
{
    sockaddr_in address;
    SOCKET watched = Bound(address);
    sockaddr_in other;
    SOCKET sender = Bound(other);
    ASSERT_EQ(m_loop.WatchReadable(watched, kNotify), 0);
    Send(sender, address, "one");
    Send(sender, address, "two");

    int reads = 0;
    m_recorder.onReadable = [&](UINT) {
        char buffer[16];
        sockaddr_in from{};
        int fromLength = sizeof from;
        if (reads++ == 0) {
            // Left waiting: no new report until a read is tried.
            m_loop.SetTimer(7, 1000);
            return;
        }
        recvfrom(watched, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        m_loop.ReadTried(watched);
    };
    m_recorder.onTimer = [&](UINT_PTR id) {
        if (id == 9) {
            m_loop.Stop();
            return;
        }
        m_loop.KillTimer(7);
        m_loop.ReadTried(watched); // as a read of it would
    };
    m_loop.SetTimer(9, 5000);
    m_loop.Run();
    EXPECT_EQ(m_recorder.events,
              (std::vector<std::string>{"readable 1125", "timer 7 at 1000", "readable 1125", "readable 1125",
                                        "timer 9 at 5000"}))
        << "both datagrams, each reported once it could be read";
}

TEST_F(CommandLoopTest, StopEndsTheLoopFromInsideAHandlerAndResumeRunsItAgain)
{
    m_recorder.onTimer = [&](UINT_PTR) { m_loop.Stop(); };
    m_loop.SetTimer(3, 10);
    m_loop.Run();
    EXPECT_TRUE(m_loop.IsStopped());
    m_loop.Run();
    EXPECT_EQ(m_recorder.events.size(), 1u) << "a stopped loop returns at once";
    m_loop.Resume();
    m_loop.Run();
    EXPECT_EQ(m_recorder.events, (std::vector<std::string>{"timer 3 at 10", "timer 3 at 20"}));
}

TEST_F(CommandLoopTest, AClosedSocketIsNeverReported)
{
    sockaddr_in address;
    SOCKET watched = Bound(address);
    sockaddr_in other;
    SOCKET sender = Bound(other);
    ASSERT_EQ(m_loop.WatchReadable(watched, kNotify), 0);
    Send(sender, address, "late");
    m_loop.StopWatching(watched);
    m_loop.Run();
    EXPECT_TRUE(m_recorder.events.empty());
}

} // namespace
