/*
 * Linux hints for big buffers through madvise. Large-page advice covers only the whole 2 MiB
 * blocks inside a range. Populating starts from the enclosing 4 KiB page. Allocation pads and
 * aligns to whole blocks so that all of the buffer qualifies.
 */
#include "base/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace halcyon {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

}  // namespace

void adviseLargeBuffer(void* data, std::size_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down to block edges: data at 0x100000 with size 0x500000
    // gives first 0x200000 and last 0x600000, which is two whole blocks.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + size) & ~(kLargePage - 1);
    // The kernel refuses ranges it cannot back; the buffer works the same.
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void populateBuffer(void* data, std::size_t size) {
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it
#endif
    constexpr std::uintptr_t kPage = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(kPage - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(data) + size;
    if (size > 0) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

void* allocateLargeBuffer(std::size_t size) {
    // Refused here so that the round-up below cannot wrap past SIZE_MAX.
    if (size > SIZE_MAX - kLargePage) return nullptr;
    const std::size_t whole = (size + kLargePage - 1) & ~(kLargePage - 1);
    void* block = std::aligned_alloc(kLargePage, whole);
    if (block) adviseLargeBuffer(block, whole);
    return block;
}

}  // namespace halcyon
