// The bevelled pixel button with a hard shadow, in three sizes.
#pragma once

#include <cstdint>
#include <string>

#include <imgui.h>

#include "ui/pixel_icons.h"
#include "ui/ui_context.h"

namespace halcyon {

enum class ButtonVariant : std::int32_t { Primary = 0, Secondary = 1 };
enum class ButtonSize : std::int32_t { Small = 0, Medium = 1, Large = 2 };

struct ButtonSpec {
    std::string label;  // sentence case; shown in capitals
    ButtonVariant variant = ButtonVariant::Primary;
    ButtonSize size = ButtonSize::Medium;
    PixelIcon icon = PixelIcon::Download;
    bool hasIcon = false;
    bool enabled = true;
};

// Natural width and height.
ImVec2 buttonSize(const UiContext& ui, const ButtonSpec& spec);
// Drawn at its natural size when size has a component of zero or less; true when pressed.
bool button(const UiContext& ui, const char* id, ImVec2 pos, const ButtonSpec& spec, ImVec2 size = ImVec2(0, 0));

}  // namespace halcyon
