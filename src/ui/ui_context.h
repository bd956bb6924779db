// Handed to every widget and screen; built once per frame and not kept.
#pragma once

#include <imgui.h>

#include "host/ui_assets.h"
#include "ui/metrics.h"
#include "ui/text_style.h"

namespace halcyon {

struct UiContext {
    ImDrawList* draw = nullptr;      // the full-window ImGui window's draw list
    const FontSlot* fonts = nullptr; // kFontCount slots
    float scale = 1.0f;              // 1 at the design size

    // The metric rule at this frame's scale.
    float px(float k) const { return halcyon::px(k, scale); }
    float line(float k) const { return halcyon::line(k, scale); }

    // A style of design size k: "NotoBold 12 / 0.08 / Text".
    TextStyle style(FontFace face, float k, float tracking, ImU32 color) const {
        return TextStyle{&fonts[face], px(k), tracking, color};
    }
    // Display text of design size 11 x n: the regular pixel face up to 22, the medium one above.
    TextStyle displayStyle(float n, ImU32 color) const {
        const float size = pixelTextSize(n, scale);
        return TextStyle{&fonts[size <= 22 ? PixelRegular : PixelMedium], size, 0, color};
    }
};

}  // namespace halcyon
