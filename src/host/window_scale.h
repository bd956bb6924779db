// The interface scale and the window size, worked out from what the display
// reports. Pure, so that every display can be tried without one.
#pragma once

#include <cstdint>

namespace halcyon {

// What SDL says about the window's display. Zero means unknown.
struct DisplayFacts {
    float displayScale = 0;  // SDL_GetWindowDisplayScale
    float pixelDensity = 0;  // SDL_GetWindowPixelDensity
    bool usableKnown = false;
    std::int32_t usableWidth = 0;  // SDL_GetDisplayUsableBounds
    std::int32_t usableHeight = 0;
};

// The smallest layout, in interface units.
inline constexpr std::int32_t kMinLayoutWidth = 860;
inline constexpr std::int32_t kMinLayoutHeight = 580;

// A fixed scale wins; otherwise the display's scale, shrunk so that the
// smallest layout fits the usable area (not offscreen), within [0.75, 4].
float interfaceScale(float scaleOverride, bool offscreen, const DisplayFacts& display);

struct WindowSize {
    std::int32_t width, height;        // what to set
    std::int32_t minWidth, minHeight;  // the window's minimum size
};

// Forced: the base size at the scale. Otherwise the current size rescaled from
// the applied scale, so a size the user chose survives a scale change. Capped
// to 95 % x 90 % of the usable area (not offscreen), never below the minimum.
WindowSize scaledWindowSize(float scale, bool forced, std::int32_t baseWidth, std::int32_t baseHeight,
                            std::int32_t currentWidth, std::int32_t currentHeight, float appliedScale, bool offscreen,
                            const DisplayFacts& display);

}  // namespace halcyon
