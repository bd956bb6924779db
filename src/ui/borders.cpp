/*
 * Draws outlines only from filled rectangles, through the ImGui draw list.
 */
#include "ui/borders.h"

#include <algorithm>

#include "ui/metrics.h"

namespace halcyon {

void fillRect(ImDrawList* draw, Rect r, ImU32 color) {
    draw->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), color);
}

void drawBorder(ImDrawList* draw, Rect r, ImU32 color, float t) {
    // The top and bottom span the full width, and the sides fill only between them, so no corner
    // is drawn twice.
    draw->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y0 + t), color);
    draw->AddRectFilled(ImVec2(r.x0, r.y1 - t), ImVec2(r.x1, r.y1), color);
    draw->AddRectFilled(ImVec2(r.x0, r.y0 + t), ImVec2(r.x0 + t, r.y1 - t), color);
    draw->AddRectFilled(ImVec2(r.x1 - t, r.y0 + t), ImVec2(r.x1, r.y1 - t), color);
}

void drawDashedBorder(ImDrawList* draw, Rect r, ImU32 color, float t, float dash) {
    if (dash <= 0) return;
    // Dashes start at each edge's low corner, and the last one is cut at the edge. With width 10
    // and dash 3, dashes cover 0–3 and 6–9.
    for (float x = r.x0; x < r.x1; x += 2 * dash) {
        const float end = std::min(x + dash, r.x1);
        draw->AddRectFilled(ImVec2(x, r.y0), ImVec2(end, r.y0 + t), color);
        draw->AddRectFilled(ImVec2(x, r.y1 - t), ImVec2(end, r.y1), color);
    }
    for (float y = r.y0; y < r.y1; y += 2 * dash) {
        const float end = std::min(y + dash, r.y1);
        draw->AddRectFilled(ImVec2(r.x0, y), ImVec2(r.x0 + t, end), color);
        draw->AddRectFilled(ImVec2(r.x1 - t, y), ImVec2(r.x1, end), color);
    }
}

void drawFocusRing(ImDrawList* draw, Rect r, float scale, ImU32 color, float gap) {
    const float t = line(3, scale);
    // The grown rectangle is gap plus thickness larger, so the ring's inner edge sits gap away
    // from rect.
    const float o = px(gap, scale) + t;
    drawBorder(draw, inset(r, -o), color, t);
}

}  // namespace halcyon
