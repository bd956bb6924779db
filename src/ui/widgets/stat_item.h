// A small label in capitals over a bold value.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/ui_context.h"

namespace halcyon {

// valueSize is a design size; the value is shortened in the middle to width.
// Returns the height taken.
float drawStatItem(const UiContext& ui, ImVec2 pos, float width, std::string_view label, std::string_view value,
                   float valueSize);

}  // namespace halcyon
