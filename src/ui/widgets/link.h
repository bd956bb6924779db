// An underlined text button.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/ui_context.h"

namespace halcyon {

// True when pressed. The label is shown in capitals, in a band of the given height.
bool link(const UiContext& ui, const char* id, ImVec2 pos, float height, std::string_view label);
float linkWidth(const UiContext& ui, std::string_view label);

}  // namespace halcyon
