// The product name, a copper square and a line of release facts.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/ui_context.h"

namespace halcyon {

// text is shown in capitals, in a band px(21) high from pos.
void versionLine(const UiContext& ui, ImVec2 pos, std::string_view text);

}  // namespace halcyon
