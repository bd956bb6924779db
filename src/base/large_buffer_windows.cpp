#include "base/large_buffer.h"

namespace halcyon {

// Large pages on Windows need a privilege players don't have.
void adviseLargeBuffer(void*, std::size_t) {}

}  // namespace halcyon
