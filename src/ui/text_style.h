// How a run of text looks.
#pragma once

#include <imgui.h>

#include "host/ui_assets.h"

namespace halcyon {

struct TextStyle {
    const FontSlot* font = nullptr;
    float size = 0;      // style size in pixels, already scaled (px(k) as a rule)
    float tracking = 0;  // extra space after every character, in units of size
    ImU32 color = 0;

    // What Dear ImGui is asked for: the face's factor times the style size.
    float pixelSize() const { return font->sizeFactor * size; }
};

}  // namespace halcyon
