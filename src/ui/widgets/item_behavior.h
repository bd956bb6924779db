// The interaction under every custom control: an invisible Dear ImGui button
// that gives hover, press and keyboard focus, and draws nothing.
#pragma once

#include "ui/rect.h"

namespace halcyon {

// What the player did to one widget in one frame.
struct ItemState {
    bool pressed = false;       // clicked and released over it, or activated by keyboard; only when enabled
    bool hovered = false;       // the mouse is over it; never while disabled
    bool held = false;          // the mouse button went down on it and is still down
    bool focusVisible = false;  // it has keyboard focus and keyboard navigation shows
};

// id: a Dear ImGui id ("##install"), unique among the widgets of one frame.
ItemState itemBehavior(const char* id, Rect rect, bool enabled);

}  // namespace halcyon
