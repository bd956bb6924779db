// The one function the host calls for every frame of the window.
#pragma once

#include "ui/app.h"
#include "ui/rect.h"

namespace halcyon {

// Draws the whole window inside the full-window ImGui window: window is its
// rectangle, scale the interface scale, now the frame's time in seconds.
void drawFrame(App& app, const Rect& window, float scale, double now);

}  // namespace halcyon
