// The metric rule: design lengths at scale 1 become whole pixels.
#pragma once

#include <algorithm>
#include <cmath>

namespace halcyon {

// k x scale to the nearest integer, halves away from zero.
inline float px(float k, float scale) { return std::round(k * scale); }

// A line thickness never vanishes.
inline float line(float k, float scale) { return std::max(px(k, scale), 1.0f); }

// Pixel-font sizes are whole multiples of 11: design size 11 x n.
inline float pixelTextSize(float n, float scale) { return std::max(px(n, scale) * 11.0f, 11.0f); }

// Start of a size centred on c, on a whole pixel.
inline float centred(float c, float size) { return std::round(c - size * 0.5f); }

}  // namespace halcyon
