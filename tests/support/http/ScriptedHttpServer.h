// A plain TCP listener on 127.0.0.1 for the tests of the HTTP client and of
// the uploads. It keeps the exact bytes of every request and answers each one
// as its script step says, so a test can check the wire byte for byte and
// play a misbehaving router. No HTTP library stands between the client and
// the bytes the tests look at.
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

namespace httptest {

struct CapturedRequest {
    std::string head; // request line and header lines, through the blank line
    std::string body;           // empty when the step did not keep it
    std::size_t bodyLength = 0; // bytes received

    std::string RequestLine() const;
    // Header lines without CR LF, in wire order.
    std::vector<std::string> HeaderLines() const;
    // Every line of that name (case-insensitive), whole.
    std::vector<std::string> LinesNamed(const std::string& name) const;
    // The values of the lines of that name (case-insensitive), trimmed, in order.
    std::vector<std::string> Values(const std::string& name) const;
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

// A reply given by its status, header lines and body: the status line with
// the status's reason, the header lines, Content-Length, then the body.
struct ScriptedReply {
    enum class Ending {
        Whole,   // the whole reply; the connection stays open
        CutBody, // announces the whole body, sends half of it and closes
        NoReply, // closes as soon as the request is in
    };
    int status = 200;
    std::vector<std::string> headers; // without CR LF
    std::string body;
    Ending ending = Ending::Whole;

    // Lets a script list replies of this kind among its steps.
    operator ScriptStep() const;
};

ScriptStep ReplyWith(std::string reply, bool close = false);
// "HTTP/1.1 <status>" with a body and its Content-Length, plus extra lines.
std::string HttpReply(const std::string& status, const std::string& body, const std::string& extraHeaders = "");

// The reply body compressed by zlib: windowBits 15 gives the stream of
// "Content-Encoding: deflate", 31 that of gzip.
std::string Compress(const std::string& text, int windowBits);
// The reply body gzip-compressed, for a reply with "Content-Encoding: gzip".
std::string Gzip(const std::string& text);

// What requests beyond the script get.
enum class OffScript {
    Refuse,     // "500 Off Script", then the connection closes
    RepeatLast, // the last step again; with no script, 200 with an empty body
};

class ScriptedHttpServer {
public:
    // One step per request, in order. Port 0 takes a free one; a port that
    // cannot be had leaves the server not listening, with the reason in Error().
    explicit ScriptedHttpServer(std::vector<ScriptStep> script = {}, std::uint16_t port = 0,
                                OffScript offScript = OffScript::Refuse);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    bool Listening() const { return m_listener >= 0; }
    const std::string& Error() const { return m_error; }
    std::uint16_t Port() const { return m_port; }
    // Replaces the script; the next request takes its first step.
    void Script(std::vector<ScriptStep> script);
    // Waits (bounded) until n requests have been captured, then copies them.
    std::vector<CapturedRequest> Requests(std::size_t n = 0, std::chrono::milliseconds wait = std::chrono::seconds(5));
    // Waits until n requests have been captured; false when `limit` passed first.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds limit);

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
    std::string m_error;
    OffScript m_offScript;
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

} // namespace httptest
