// The product mark, 16 x 16 cells with one letter each, made at build time
// from assets/logo.txt. The logo PNG, the window icon and the mark drawn in the
// header all read this one design.
#pragma once

#include <cstdint>

namespace halcyon {

inline constexpr int kProductMarkCells = 16;

// Top row first, one letter a cell; every cell is drawn.
extern const char* const productMarkRows[kProductMarkCells];

// 0xRRGGBB of a cell letter; a letter without a colour of its own shows the field.
std::uint32_t productMarkColor(char letter);

}  // namespace halcyon
