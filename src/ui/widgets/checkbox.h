// A check box with its title on the right; the whole line is clickable.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/ui_context.h"

namespace halcyon {

// Flips value when pressed; returns the height taken, always px(24).
float checkbox(const UiContext& ui, const char* id, ImVec2 pos, float width, std::string_view title, bool& value);

}  // namespace halcyon
