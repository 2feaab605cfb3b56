// Cost of the firmware way of uploading: an image written in 1460-byte
// pieces, each waited for until it is in the socket, to a loopback sink.
// Reports throughput and how far the process's peak memory grew beyond the
// image the caller holds (the client must not copy the body).
#include "tests/support/http/ScriptedHttpServer.h"

#include "platform/win32/wininet.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

using namespace httptest;

namespace {

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool UploadInPieces(HINTERNET internet, std::uint16_t port, const std::string& image)
{
    HINTERNET connection =
        InternetConnectA(internet, "127.0.0.1", port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "POST", "/upgrade_flash.cgi", nullptr, nullptr, nullptr, 0, 0);
    std::string length = "Content-Length: " + std::to_string(image.size()) + "\r\n";
    bool ok = HttpAddRequestHeadersA(request, length.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD) &&
              HttpSendRequestExA(request, nullptr, nullptr, 0, 0);
    for (std::size_t offset = 0; ok && offset < image.size(); offset += 1460) {
        DWORD written = 0;
        DWORD piece = static_cast<DWORD>(std::min<std::size_t>(1460, image.size() - offset));
        ok = InternetWriteFile(request, image.data() + offset, piece, &written);
    }
    ok = ok && HttpEndRequestA(request, nullptr, 0, 0);
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    return ok;
}

void BM_FirmwareUploadIn1460BytePieces(benchmark::State& state)
{
    const std::string image(static_cast<std::size_t>(state.range(0)) << 20, '\x5A');
    ScriptStep sink = ReplyWith(HttpReply("200 OK", "ok"));
    sink.keepBody = false;
    ScriptedHttpServer server(std::vector<ScriptStep>(64, sink));
    HINTERNET internet = InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    long before = PeakKilobytes();
    for (auto _ : state) {
        if (!UploadInPieces(internet, server.Port(), image))
            state.SkipWithError("upload failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
    state.counters["peak_growth_MiB"] = static_cast<double>(PeakKilobytes() - before) / 1024.0;
    InternetCloseHandle(internet);
}
BENCHMARK(BM_FirmwareUploadIn1460BytePieces)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
