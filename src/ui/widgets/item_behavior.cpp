#include "ui/widgets/item_behavior.h"

#include <algorithm>

#include <imgui.h>

namespace halcyon {

ItemState itemBehavior(const char* id, Rect rect, bool enabled) {
    ImGui::SetCursorScreenPos(ImVec2(rect.x0, rect.y0));
    ImGui::BeginDisabled(!enabled);
    // A zero-sized item still takes part in ImGui's bookkeeping.
    const ImVec2 size(std::max(rect.x1 - rect.x0, 1.0f), std::max(rect.y1 - rect.y0, 1.0f));
    const bool activated = ImGui::InvisibleButton(id, size, ImGuiButtonFlags_EnableNav);
    ItemState state;
    // A disabled widget always rests, whatever ImGui remembers of it.
    // The mouse only: ImGui would also call the keyboard-focused item hovered.
    state.hovered = enabled && ImGui::IsItemHovered(ImGuiHoveredFlags_NoNavOverride);
    state.held = enabled && ImGui::IsItemActive();
    state.focusVisible = enabled && ImGui::IsItemFocused() && ImGui::GetIO().NavVisible;
    ImGui::EndDisabled();
    if (state.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    state.pressed = enabled && activated;
    return state;
}

}  // namespace halcyon
