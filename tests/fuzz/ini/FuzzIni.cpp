// libFuzzer entry: any bytes as an INI file, read every way the program may.
#include "tests/fuzz/ini/IniHarness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ini_fuzz::Outcome outcome = ini_fuzz::RunIniInput(data, size);
    if (!outcome.violation.empty()) {
        std::fprintf(stderr, "INI reading: %s\n", outcome.violation.c_str());
        std::abort();
    }
    return 0;
}
