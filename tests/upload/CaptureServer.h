// A plain TCP listener on 127.0.0.1 for the upload tests: it takes every
// HTTP request as the raw bytes the client sent and answers each with the
// next scripted reply (the last one repeats). No HTTP library stands between
// the client and the bytes the tests look at.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace uploadtest {

struct ScriptedReply {
    enum class Ending {
        Whole,      // status line, headers, Content-Length, body
        CutBody,    // announces the whole body, sends half of it and closes
        NoReply,    // closes as soon as the request is in
    };
    int status = 200;
    std::vector<std::string> headers; // without CR LF
    std::string body;
    Ending ending = Ending::Whole;
};

struct CapturedRequest {
    std::string requestLine;
    std::vector<std::string> headers; // in order, without CR LF
    std::string body;
    std::size_t headLength = 0; // request line and headers with their CR LFs and the blank line

    // Values of the lines with this name (case-insensitive), in order.
    std::vector<std::string> Values(const std::string& name) const;
};

class CaptureServer {
public:
    // port 0 takes a free one.
    explicit CaptureServer(std::uint16_t port = 0);
    ~CaptureServer();
    CaptureServer(const CaptureServer&) = delete;
    CaptureServer& operator=(const CaptureServer&) = delete;

    bool Listening() const { return m_listener >= 0; }
    const std::string& Error() const { return m_error; }
    std::uint16_t Port() const { return m_port; }

    void Script(std::vector<ScriptedReply> replies);
    std::vector<CapturedRequest> Requests() const;
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const;

private:
    void Serve();
    void ServeConnection(int socket);
    bool ReadRequest(int socket, std::string& pending, CapturedRequest& request);
    ScriptedReply NextReply();

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::string m_error;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ScriptedReply> m_replies{ScriptedReply{}};
    std::size_t m_nextReply = 0;
    std::vector<CapturedRequest> m_requests;
};

// The reply body gzip-compressed, for a reply with "Content-Encoding: gzip".
std::string Gzip(const std::string& text);

} // namespace uploadtest
