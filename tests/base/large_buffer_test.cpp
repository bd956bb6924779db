// Memory for buffers of many megabytes: usable from end to end, growable and
// freed like any other, and placed where large pages can back all of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/large_buffer.h"

namespace halcyon {
namespace {

TEST(LargeBuffer, ServesTheWholeSizeGrowsAndFrees) {
    constexpr std::size_t kSize = (std::size_t{5} << 20) + 123;  // not a whole number of large pages
    auto* block = static_cast<unsigned char*>(allocateLargeBuffer(kSize));
    ASSERT_NE(block, nullptr);
#ifndef _WIN32
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t{2} << 20), 0u) << "not on a large page";
#endif
    std::memset(block, 0xA5, kSize);
    auto* grown = static_cast<unsigned char*>(std::realloc(block, 2 * kSize));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 0xA5);
    EXPECT_EQ(grown[kSize - 1], 0xA5);
    std::free(grown);

    EXPECT_EQ(allocateLargeBuffer(SIZE_MAX - 16), nullptr) << "a size that cannot be rounded up";
}

}  // namespace
}  // namespace halcyon
