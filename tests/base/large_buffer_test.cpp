// Memory for buffers of many megabytes: usable from end to end, growable and
// freed like any other, and placed where large pages can back all of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/utsname.h>

#include <cstdio>
#endif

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

#ifdef __linux__
// Page faults taken while a fresh 8 MiB block is written from end to end.
long faultsWhileFilling(bool populated) {
    constexpr std::size_t kSize = std::size_t{8} << 20;
    auto* block = static_cast<unsigned char*>(std::malloc(kSize));  // fresh pages from the system
    if (block == nullptr) return -1;
    if (populated) populateBuffer(block, kSize);
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    std::memset(block, 0x5A, kSize);
    getrusage(RUSAGE_THREAD, &after);
    std::free(block);
    return after.ru_minflt - before.ru_minflt;
}

TEST(LargeBuffer, APopulatedBufferFillsWithoutPageFaults) {
    const long plain = faultsWhileFilling(false);
    if (plain < 100) GTEST_SKIP() << "this system backs fresh memory with large pages by itself (" << plain << " faults)";
    utsname system{};
    uname(&system);
    int major = 0, minor = 0;
    std::sscanf(system.release, "%d.%d", &major, &minor);
    if (major < 5 || (major == 5 && minor < 14)) GTEST_SKIP() << "Linux " << system.release << " cannot populate";
    EXPECT_LT(faultsWhileFilling(true), plain / 10) << "against " << plain << " faults without";
}
#endif

}  // namespace
}  // namespace halcyon
