// Keys fed to the interface by a script instead of the keyboard.
#pragma once

#include <cstdint>

namespace halcyon {

// One change of a key (a Dear ImGui key number), seen by the next frame;
// with shift the Shift modifier changes with it, held around the key.
void feedScriptedKey(std::int32_t key, bool shift, bool down);

}  // namespace halcyon
