// Pictures embedded in the program at build time.
#pragma once

#include <cstddef>

namespace halcyon::assets {

extern const unsigned char logoPng[];  // 256 x 256 product logo
extern const std::size_t logoPngSize;

}  // namespace halcyon::assets
