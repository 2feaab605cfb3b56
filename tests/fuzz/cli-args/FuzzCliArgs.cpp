// libFuzzer entry: any words on fwupgrade-cli's command line.
#include "tests/fuzz/cli-args/CliArgsHarness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string violation = cli_args_fuzz::RunCliArgsInput(data, size);
    if (!violation.empty()) {
        std::fprintf(stderr, "cli args: %s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
