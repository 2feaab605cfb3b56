// The two ways the program drives the HTTP client, replayed step by step:
// the asynchronous firmware upload (events set by the status callback) and
// the synchronous language-pack upload. Tests point them at a scripted
// server and look at the wire and at the callbacks.
#pragma once

#include "platform/win32/wininet.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace inettest {

class AutoResetEvent {
public:
    void Set();
    // False when the time ran out.
    bool Wait(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
};

struct CallbackEvent {
    HINTERNET handle;
    DWORD_PTR context;
    DWORD status;
    DWORD_PTR result; // HANDLE_CREATED, REQUEST_COMPLETE
    DWORD error;      // REQUEST_COMPLETE
    DWORD bytes;      // REQUEST_SENT
    std::thread::id thread;
};

// What the program's status callback sees; also sets the two events the
// firmware worker waits on (context 1 handle created, context 2 complete).
class CallbackRecorder {
public:
    static CallbackRecorder& Instance();
    void Reset();
    void Record(const CallbackEvent& event);
    std::vector<CallbackEvent> Events();
    std::vector<CallbackEvent> EventsWithStatus(DWORD status);

    AutoResetEvent connectCreated;
    AutoResetEvent requestDone;

private:
    std::mutex m_mutex;
    std::vector<CallbackEvent> m_events;
};

void CALLBACK RecordingCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info, DWORD length);

extern const char kFirmwareAgent[];
extern const char kLanguagePackAgent[];
// The seven lines of the firmware upload, for a server text and body length.
std::vector<std::string> FirmwareHeaderLines(const std::string& server, std::size_t bodyLength);
// The four lines of the language-pack upload.
std::vector<std::string> LanguagePackHeaderLines(std::size_t bodyLength);

struct FirmwareRun {
    bool ok = false;
    std::string failedStep;
    DWORD error = 0;
    int pendingCalls = 0;
    std::size_t handleCreatedBeforeConnectReturned = 0;
    std::size_t handleCreatedBeforeRequestReturned = 0;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    std::string reply;
    DWORD status = 0;
    std::thread::id caller;
};
// The upload worker's steps against 127.0.0.1:port, writing the body in
// pieces of at most 1460 bytes, or of the given sizes taken in turn.
FirmwareRun RunFirmwareUpload(std::uint16_t port, const std::string& body, bool decode = false,
                              const std::vector<DWORD>& pieces = {1460});

struct LanguagePackRun {
    bool ok = false;
    std::string failedStep;
    DWORD error = 0;
    std::string reply;
    DWORD status = 0;
};
// The uploader object's steps: split the URL, post the body in one write,
// read the whole reply.
LanguagePackRun RunLanguagePackUpload(const std::string& url, const std::string& body, const char* userName,
                                      const char* password, bool decode = false);

} // namespace inettest
