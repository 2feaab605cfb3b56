// libFuzzer entry: any sequence of events on the detection procedure.
#include "platform/Startup.h"
#include "tests/fuzz/detection/DetectionHarness.h"

#include <cstdio>
#include <cstdlib>

// The font library keeps allocations for the life of the process, which the
// leak check at exit would otherwise report against the last input.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::StartApplication(*argc, *argv);
    // The page window and what it loads once (fonts) are made here, before
    // any input, so the leak check does not count them against an input.
    const std::uint8_t warmUp[] = {0x02, 0x01};
    detection_fuzz::RunDetectionInput(warmUp, sizeof warmUp);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    detection_fuzz::Outcome outcome = detection_fuzz::RunDetectionInput(data, size);
    if (!outcome.violation.empty()) {
        std::fprintf(stderr, "detection procedure: %s\n", outcome.violation.c_str());
        std::abort();
    }
    return 0;
}
