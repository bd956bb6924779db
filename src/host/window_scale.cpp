/*
 * Pure arithmetic for the interface scale and the window size; nothing here calls SDL, so any
 * display can be tried by filling in DisplayFacts.
 */
#include "host/window_scale.h"

#include <algorithm>
#include <cmath>

namespace halcyon {
namespace {

std::int32_t roundToInt(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

float interfaceScale(float scaleOverride, bool offscreen, const DisplayFacts& display) {
    if (scaleOverride > 0) return scaleOverride;
    float s = 1.0f;
    // With displayScale 2 and pixelDensity 2 this gives 1; if either is unknown the scale stays 1.
    if (display.displayScale > 0 && display.pixelDensity > 0) s = display.displayScale / display.pixelDensity;
    if (!offscreen && display.usableKnown) {
        // With a usable area of 1920 x 1080: 1080 x 0.9 / 580 is about 1.68 and 1920 x 0.95 / 860
        // about 2.12, so the scale is capped at about 1.68.
        const float fit = std::min(display.usableHeight * 0.9f / kMinLayoutHeight, display.usableWidth * 0.95f / kMinLayoutWidth);
        if (fit > 0) s = std::min(s, fit);
    }
    return std::clamp(s, 0.75f, 4.0f);
}

WindowSize scaledWindowSize(float scale, bool forced, std::int32_t baseWidth, std::int32_t baseHeight,
                            std::int32_t currentWidth, std::int32_t currentHeight, float appliedScale, bool offscreen,
                            const DisplayFacts& display) {
    // Not forced: a current width of 1200 at applied scale 1.5, rescaled to 2, gives 1600.
    std::int32_t w = forced ? roundToInt(double(baseWidth) * scale) : roundToInt(double(currentWidth) * scale / appliedScale);
    std::int32_t h = forced ? roundToInt(double(baseHeight) * scale) : roundToInt(double(currentHeight) * scale / appliedScale);
    if (!offscreen && display.usableKnown) {
        w = std::min(w, display.usableWidth * 95 / 100);
        h = std::min(h, display.usableHeight * 90 / 100);
    }
    // The minimum wins over the usable-area cap: at scale 2 the window is at least 1720 x 1160,
    // even on a smaller display.
    const std::int32_t mw = roundToInt(double(kMinLayoutWidth) * scale);
    const std::int32_t mh = roundToInt(double(kMinLayoutHeight) * scale);
    return {std::max(w, mw), std::max(h, mh), mw, mh};
}

}  // namespace halcyon
