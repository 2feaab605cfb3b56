// libFuzzer entry: any bytes, any lengths, any senders.
#include "tests/fuzz/reply/ReplyHarness.h"

#include <cstdio>
#include <cstdlib>

// Hands each input to the reply harness and aborts on a broken rule, so that libFuzzer records the
// input as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    reply_fuzz::Outcome outcome = reply_fuzz::RunReplyInput(data, size);
    if (!outcome.violation.empty()) {
        std::fprintf(stderr, "reply rules: %s\n", outcome.violation.c_str());
        std::abort();
    }
    return 0;
}
