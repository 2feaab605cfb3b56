// The memory the upload body lives in (VirtualAlloc): whole pages from the
// system, zero-filled, writable to the last byte, released whole; the calls
// it does not offer are refused instead of half done.
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BlockCase {
    const char* name;
    std::size_t size;
};

class BodyMemoryTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BodyMemoryTest, IsZeroFilledWritableAndReleasedWhole)
{
    const std::size_t size = GetParam().size;
    auto* block = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    for (std::size_t at : {std::size_t{0}, size / 2, size - 1})
        EXPECT_EQ(block[at], 0) << "byte " << at;
    block[0] = 1;
    block[size - 1] = 2;
    EXPECT_EQ(block[size - 1], 2);
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(block, 0, MEM_RELEASE)) << "a block is released once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BodyMemoryTest,
                         ::testing::Values(BlockCase{"OneByte", 1}, BlockCase{"PageAndABit", 4097},
                                           BlockCase{"HugePages", (64u << 20) + 311}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyMemory, RefusesWhatItDoesNotOffer)
{
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE), nullptr);
    int here = 0;
    EXPECT_EQ(VirtualAlloc(&here, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
    EXPECT_FALSE(VirtualFree(&here, 0, MEM_RELEASE)) << "memory that did not come from VirtualAlloc";

    void* block = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(VirtualFree(block, 4096, MEM_RELEASE)) << "a release names no size";
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE)) << "the refused call left the block as it was";
}

} // namespace
