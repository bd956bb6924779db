// Buffers of many megabytes that are filled once from start to end.
#pragma once

#include <cstddef>

namespace halcyon {

// Asks the system to back the whole 2 MiB blocks inside [data, data + size)
// with large pages, so that filling a downloaded file in memory costs a few
// page faults instead of one per 4 KiB. Only a hint: the memory stays
// ordinary memory, and nothing happens where the system has no such pages.
void adviseLargeBuffer(void* data, std::size_t size);

// Backs [data, data + size) with memory now, in one step, where the system
// can: a buffer about to be filled from end to end then takes no page fault
// per 4 KiB. Only a hint; the contents stay as they are.
void populateBuffer(void* data, std::size_t size);

// Memory for such a buffer, placed and sized so that all of it can sit on
// large pages where the system has them; nullptr when there is none. Freed
// with std::free, and may be grown with std::realloc.
void* allocateLargeBuffer(std::size_t size);

}  // namespace halcyon
