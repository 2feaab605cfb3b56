#include "cli/InterruptReport.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

InterruptWatch g_interruptWatch;

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "read from a signal handler");

void Put(const char* text)
{
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) {
        // Nothing more can be done while the program ends.
    }
}

void PutNumber(std::uint64_t number)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    Put(p);
}

void OnInterrupt(int)
{
    if (g_interruptWatch.barOpen.load())
        Put("\n");
    switch (static_cast<UpgradeStage>(g_interruptWatch.stage.load())) {
    case UpgradeStage::NothingSent:
        Put("fwupgrade-cli: interrupted before anything was sent to the router\n");
        break;
    case UpgradeStage::Firmware: {
        std::uint64_t size = g_interruptWatch.imageSize.load();
        std::uint64_t sent = g_interruptWatch.bytesSent.load();
        // The request's own lines count too: past the image's size, every
        // byte went and only the router's answer was missing.
        if (sent >= size && size > 0) {
            Put("fwupgrade-cli: interrupted after all ");
            PutNumber(size);
            Put(" bytes went out, before the router answered; it may not have taken the image\n");
            break;
        }
        Put("fwupgrade-cli: interrupted after ");
        PutNumber(sent);
        Put(" of ");
        PutNumber(size);
        Put(" bytes; the router may not have the whole image\n");
        break;
    }
    case UpgradeStage::FirmwareTaken:
        Put("fwupgrade-cli: interrupted; the router took the firmware, the language pack was not uploaded\n");
        break;
    }
    ::_exit(kExitInterrupted);
}

} // namespace

void WatchForInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}
