// Filled rectangles, borders and the keyboard focus ring: never strokes.
#pragma once

#include <imgui.h>

#include "ui/rect.h"

namespace halcyon {

// One axis-aligned rectangle.
void fillRect(ImDrawList* draw, Rect rect, ImU32 color);
// Four rectangles inside rect, thickness t.
void drawBorder(ImDrawList* draw, Rect rect, ImU32 color, float thickness);
// Dashes of length dash every 2 x dash, from the top-left corner along each edge.
void drawDashedBorder(ImDrawList* draw, Rect rect, ImU32 color, float thickness, float dash);
// A line(3) border around rect grown by px(gap) + line(3) on every side.
void drawFocusRing(ImDrawList* draw, Rect rect, float scale, ImU32 color, float gap);

}  // namespace halcyon
