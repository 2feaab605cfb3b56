// libFuzzer entry: any byte string as a bitmap file.
#include "DibHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dibfuzz::ExerciseBitmapFile(data, size);
    return 0;
}
