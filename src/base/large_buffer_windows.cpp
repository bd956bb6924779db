#include "base/large_buffer.h"

#include <cstdlib>

namespace halcyon {

// Large pages on Windows need a privilege players don't have.
void adviseLargeBuffer(void*, std::size_t) {}

// Page faults there are cheap enough to leave alone.
void populateBuffer(void*, std::size_t) {}

void* allocateLargeBuffer(std::size_t size) { return std::malloc(size); }

}  // namespace halcyon
