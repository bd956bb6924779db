// Handed to every widget and screen; built once per frame and not kept.
#pragma once

#include <imgui.h>

#include "host/ui_assets.h"

namespace halcyon {

struct UiContext {
    ImDrawList* draw = nullptr;      // the full-window ImGui window's draw list
    const FontSlot* fonts = nullptr; // kFontCount slots
    float scale = 1.0f;              // 1 at the design size
};

}  // namespace halcyon
