/*
 * Queues one key change for Dear ImGui, pressing Shift before the key goes down and releasing it
 * after the key goes up.
 */
#include "host/scripted_keys.h"

#include <imgui.h>

namespace halcyon {

void feedScriptedKey(std::int32_t key, bool shift, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    if (shift && down) io.AddKeyEvent(ImGuiMod_Shift, true);
    io.AddKeyEvent(static_cast<ImGuiKey>(key), down);
    if (shift && !down) io.AddKeyEvent(ImGuiMod_Shift, false);
}

}  // namespace halcyon
