// A small outlined label with an icon; not interactive.
#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

#include "ui/pixel_icons.h"
#include "ui/ui_context.h"

namespace halcyon {

enum class BadgeKind : std::int32_t {
    Success,  // green
    Neutral,  // grey
    Dashed,   // grey with a dashed outline
};

ImVec2 badgeSize(const UiContext& ui, std::string_view text);
// fill 0: no fill.
void badge(const UiContext& ui, ImVec2 pos, std::string_view text, BadgeKind kind, PixelIcon icon, ImU32 fill);

}  // namespace halcyon
