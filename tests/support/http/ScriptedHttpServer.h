// A plain TCP listener on 127.0.0.1 for the HTTP client's tests. It keeps
// the exact bytes of every request and answers each one as its script step
// says, so a test can check the wire byte for byte and play a misbehaving
// router.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace inettest {

struct CapturedRequest {
    std::string head; // request line and header lines, through the blank line
    std::string body;           // empty when the step did not keep it
    std::size_t bodyLength = 0; // bytes received

    std::string RequestLine() const;
    // Header lines without CR LF, in wire order.
    std::vector<std::string> HeaderLines() const;
    // Every line of that name (case-insensitive), whole.
    std::vector<std::string> LinesNamed(const std::string& name) const;
};

struct ScriptStep {
    enum Kind {
        Reply,          // read the whole request, send `reply`
        NeverAnswer,    // read the whole request, then keep silent
        CloseMidBody,   // read `bodyBytesBeforeClose` body bytes, then close
        NeverRead,      // read nothing at all, keep the connection open
    } kind = Reply;
    std::string reply;
    std::size_t bodyBytesBeforeClose = 0;
    bool closeAfterReply = false;
    bool keepBody = true; // false: count the body's bytes, keep none
};

ScriptStep ReplyWith(std::string reply, bool close = false);
// "HTTP/1.1 <status>" with a body and its Content-Length, plus extra lines.
std::string HttpReply(const std::string& status, const std::string& body, const std::string& extraHeaders = "");

class ScriptedHttpServer {
public:
    // One step per request, in order; requests beyond the script get 500.
    explicit ScriptedHttpServer(std::vector<ScriptStep> script);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    // Waits (bounded) until n requests have been captured, then copies them.
    std::vector<CapturedRequest> Requests(std::size_t n, std::chrono::milliseconds wait = std::chrono::seconds(5));

private:
    void AcceptLoop();
    void Serve(int socket);
    bool ReadHead(int socket, std::string& pending, std::string* head);
    void ReadBody(int socket, std::string& pending, std::size_t limit, bool keep, CapturedRequest* request);
    ScriptStep NextStep();
    bool NextIsNeverRead();
    void Record(CapturedRequest request);

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::vector<ScriptStep> m_script;
    std::size_t m_nextStep = 0;
    std::mutex m_mutex;
    std::condition_variable m_recorded;
    std::vector<CapturedRequest> m_requests;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};

// A port on 127.0.0.1 where nothing listens: connecting is refused.
std::uint16_t ClosedPort();

// A listener whose backlog is full and that never accepts: a new
// connection attempt gets no answer at all, as with a router that is off.
class FullBacklogListener {
public:
    FullBacklogListener();
    ~FullBacklogListener();
    FullBacklogListener(const FullBacklogListener&) = delete;
    FullBacklogListener& operator=(const FullBacklogListener&) = delete;
    std::uint16_t Port() const { return m_port; }

private:
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace inettest
