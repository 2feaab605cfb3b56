#include "tests/inet/UploadDrivers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace inettest {
namespace {

constexpr auto kEventLimit = std::chrono::seconds(20);

std::string Format(const char* format, const std::string& value)
{
    char line[512];
    std::snprintf(line, sizeof(line), format, value.c_str());
    return line;
}

// The drivers use the system's proxy choice, as the program does; the
// loopback test servers must never be reached through a proxy.
const bool kLoopbackBypassesProxy = [] {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    return true;
}();

} // namespace

const char kFirmwareAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322; InfoPath.1)";
const char kLanguagePackAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

void AutoResetEvent::Set()
{
    std::lock_guard lock(m_mutex);
    m_signalled = true;
    m_changed.notify_all();
}

bool AutoResetEvent::Wait(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    bool signalled = m_changed.wait_for(lock, limit, [this] { return m_signalled; });
    m_signalled = false;
    return signalled;
}

CallbackRecorder& CallbackRecorder::Instance()
{
    static CallbackRecorder recorder;
    return recorder;
}

void CallbackRecorder::Reset()
{
    std::lock_guard lock(m_mutex);
    m_events.clear();
    connectCreated.Wait(std::chrono::milliseconds(0));
    requestDone.Wait(std::chrono::milliseconds(0));
}

void CallbackRecorder::Record(const CallbackEvent& event)
{
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event);
    }
    if (event.status == INTERNET_STATUS_HANDLE_CREATED && event.context == 1)
        connectCreated.Set();
    if (event.status == INTERNET_STATUS_REQUEST_COMPLETE && event.context == 2)
        requestDone.Set();
}

std::vector<CallbackEvent> CallbackRecorder::Events()
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<CallbackEvent> CallbackRecorder::EventsWithStatus(DWORD status)
{
    std::vector<CallbackEvent> all = Events();
    std::vector<CallbackEvent> found;
    std::copy_if(all.begin(), all.end(), std::back_inserter(found),
                 [status](const CallbackEvent& event) { return event.status == status; });
    return found;
}

void CALLBACK RecordingCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info, DWORD length)
{
    CallbackEvent event{handle, context, status, 0, 0, 0, std::this_thread::get_id()};
    if ((status == INTERNET_STATUS_HANDLE_CREATED || status == INTERNET_STATUS_REQUEST_COMPLETE) &&
        length == sizeof(INTERNET_ASYNC_RESULT)) {
        auto* result = static_cast<INTERNET_ASYNC_RESULT*>(info);
        event.result = result->dwResult;
        event.error = result->dwError;
    }
    if (status == INTERNET_STATUS_REQUEST_SENT && length == sizeof(DWORD))
        std::memcpy(&event.bytes, info, sizeof(DWORD));
    CallbackRecorder::Instance().Record(event);
}

std::vector<std::string> FirmwareHeaderLines(const std::string& server, std::size_t bodyLength)
{
    return {
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
        "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*",
        "Accept-Language: zh-cn",
        "Content-Type: multipart/form-data; boundary=---------------------------7d622213f01c4",
        "Accept-Encoding: gzip, deflate",
        "Content-Length: " + std::to_string(bodyLength),
        Format("Referer: http://%s/setup.cgi?next_file=FirmwareUpgrade.htm", server),
        "Authorization: Basic YWRtaW46cGFzc3dvcmQ=", // admin:password
    };
}

std::vector<std::string> LanguagePackHeaderLines(std::size_t bodyLength)
{
    return {
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-powerpoint, "
        "application/vnd.ms-excel, application/msword, */*",
        "Content-Type: multipart/form-data; boundary=---------------------------7d53c8371101be",
        "Accept-Encoding: gzip, deflate",
        "Content-Length: " + std::to_string(bodyLength),
    };
}

FirmwareRun RunFirmwareUpload(std::uint16_t port, const std::string& body, bool decode,
                              const std::vector<DWORD>& pieces)
{
    FirmwareRun run;
    run.caller = std::this_thread::get_id();
    CallbackRecorder& recorder = CallbackRecorder::Instance();
    // The worker's rule: a pending call is waited for, then it goes on as
    // if the call had succeeded; any other failure ends the upload.
    auto step = [&](const char* name, BOOL result) {
        if (result)
            return true;
        DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            ++run.pendingCalls;
            if (recorder.requestDone.Wait(kEventLimit))
                return true;
            error = ERROR_INTERNET_TIMEOUT;
        }
        run.failedStep = name;
        run.error = error;
        return false;
    };

    HINTERNET internet = InternetOpenA(kFirmwareAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr,
                                       INTERNET_FLAG_ASYNC);
    if (internet == nullptr || InternetSetStatusCallback(internet, RecordingCallback) == INTERNET_INVALID_STATUS_CALLBACK) {
        run.failedStep = "open";
        return run;
    }
    run.connection = InternetConnectA(internet, "127.0.0.1", port, "admin", "password", INTERNET_SERVICE_HTTP, 0, 1);
    run.handleCreatedBeforeConnectReturned = recorder.EventsWithStatus(INTERNET_STATUS_HANDLE_CREATED).size();
    if (run.connection == nullptr) {
        run.failedStep = "connect";
        run.error = GetLastError();
        InternetCloseHandle(internet);
        return run;
    }
    run.request = HttpOpenRequestA(run.connection, "POST", "/upgrade_flash.cgi", nullptr, nullptr, nullptr,
                                   INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION, 2);
    run.handleCreatedBeforeRequestReturned = recorder.EventsWithStatus(INTERNET_STATUS_HANDLE_CREATED).size();
    bool ok = run.request != nullptr;
    if (ok && decode) {
        BOOL on = TRUE;
        ok = step("decoding", InternetSetOptionA(run.request, INTERNET_OPTION_HTTP_DECODING, &on, sizeof(on)));
    }
    for (const std::string& line : FirmwareHeaderLines("127.0.0.1", body.size())) {
        std::string text = line + "\r\n";
        ok = ok && step("header", HttpAddRequestHeadersA(run.request, text.c_str(), static_cast<DWORD>(text.size()),
                                                         HTTP_ADDREQ_FLAG_ADD_IF_NEW));
    }
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = INTERNET_BUFFERSA_SIZE_32BIT;
    ok = ok && step("send", HttpSendRequestExA(run.request, &buffers, nullptr, 0, 2));
    for (std::size_t offset = 0, turn = 0; ok && offset < body.size(); ++turn) {
        DWORD piece = static_cast<DWORD>(std::min<std::size_t>(pieces[turn % pieces.size()], body.size() - offset));
        DWORD written = 0;
        ok = step("write", InternetWriteFile(run.request, body.data() + offset, piece, &written));
        offset += piece;
    }
    ok = ok && step("end", HttpEndRequestA(run.request, nullptr, HSR_INITIATE, 2));
    if (ok) {
        DWORD length = sizeof(run.status);
        HttpQueryInfoA(run.request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &run.status, &length, nullptr);
    }
    while (ok) {
        char piece[256] = {};
        INTERNET_BUFFERSA out{};
        out.dwStructSize = INTERNET_BUFFERSA_SIZE_32BIT;
        out.lpvBuffer = piece;
        out.dwBufferLength = 255;
        ok = step("read", InternetReadFileExA(run.request, &out, 0, 2));
        if (!ok || out.dwBufferLength == 0)
            break;
        run.reply.append(piece, out.dwBufferLength);
    }
    run.ok = ok;
    InternetCloseHandle(run.request);
    InternetCloseHandle(run.connection);
    InternetCloseHandle(internet);
    return run;
}

LanguagePackRun RunLanguagePackUpload(const std::string& url, const std::string& body, const char* userName,
                                      const char* password, bool decode)
{
    LanguagePackRun run;
    auto fail = [&](const char* name) {
        run.failedStep = name;
        run.error = GetLastError();
        return false;
    };
    HINTERNET internet = InternetOpenA(kLanguagePackAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    URL_COMPONENTSA parts{};
    parts.dwStructSize = URL_COMPONENTSA_SIZE_32BIT;
    parts.dwHostNameLength = 1;
    parts.dwUrlPathLength = 1;
    if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) {
        fail("crack");
        InternetCloseHandle(internet);
        return run;
    }
    std::string host(parts.lpszHostName, parts.dwHostNameLength);
    std::string path(parts.lpszUrlPath, parts.dwUrlPathLength);
    HINTERNET connection = InternetConnectA(internet, host.c_str(), parts.nPort, userName, password,
                                            INTERNET_SERVICE_HTTP, INTERNET_FLAG_NO_CACHE_WRITE, 0);
    LPCSTR accept[] = {"*/*", nullptr};
    HINTERNET request = HttpOpenRequestA(connection, "POST", path.c_str(), nullptr, url.c_str(), accept,
                                         INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION, 0);
    bool ok = request != nullptr || fail("open");
    if (ok && decode) {
        BOOL on = TRUE;
        ok = InternetSetOptionA(internet, INTERNET_OPTION_HTTP_DECODING, &on, sizeof(on)) || fail("decoding");
    }
    std::vector<std::string> lines = LanguagePackHeaderLines(body.size());
    const DWORD modifiers[] = {HTTP_ADDREQ_FLAG_REPLACE, HTTP_ADDREQ_FLAG_ADD_IF_NEW, HTTP_ADDREQ_FLAG_ADD_IF_NEW,
                               HTTP_ADDREQ_FLAG_ADD_IF_NEW};
    for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        std::string text = lines[i] + "\r\n";
        ok = HttpAddRequestHeadersA(request, text.c_str(), static_cast<DWORD>(text.size()), modifiers[i]) ||
             fail("header");
    }
    INTERNET_BUFFERSA buffers{};
    buffers.dwStructSize = INTERNET_BUFFERSA_SIZE_32BIT;
    ok = ok && (HttpSendRequestExA(request, &buffers, nullptr, HSR_INITIATE, 0) || fail("send"));
    DWORD written = 0;
    ok = ok && (InternetWriteFile(request, body.data(), static_cast<DWORD>(body.size()), &written) || fail("write"));
    ok = ok && (HttpEndRequestA(request, nullptr, HSR_INITIATE, 0) || fail("end"));
    if (ok) {
        DWORD length = sizeof(run.status);
        HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &run.status, &length, nullptr);
        std::vector<char> scratch(256001);
        DWORD read = 0;
        while (InternetReadFile(request, scratch.data(), 255999, &read) && read > 0)
            run.reply.append(scratch.data(), read);
    }
    run.ok = ok;
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(internet);
    return run;
}

} // namespace inettest
