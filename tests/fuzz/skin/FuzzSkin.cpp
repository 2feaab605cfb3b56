// libFuzzer entry: any byte string as the UI settings file of the wizard.
#include "tests/fuzz/skin/SkinHarness.h"

#include "platform/Startup.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The fuzzer's own flags stay away from the window system's parser.
    static int argc = 1;
    static char name[] = "fuzz_skin";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    skinfuzz::ApplySkin(data, size);
    return 0;
}
