// The system clock as the release list's time stamps count it.
#pragma once

#include <chrono>
#include <cstdint>

namespace halcyon {

// Whole seconds since 1970-01-01T00:00:00Z.
inline std::int64_t secondsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace halcyon
