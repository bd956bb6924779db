/*
 * Draws an underlined text button in capitals, whose colour is Amber at rest and Text under the
 * mouse. link sizes its hit rect with linkWidth, which measures in the same style, so the rect is
 * exactly the rounded text width by the given band height.
 */
#include "ui/widgets/link.h"

#include <cmath>

#include "release/labels.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/text.h"
#include "ui/widgets/item_behavior.h"

namespace halcyon {
namespace {

TextStyle linkStyle(const UiContext& ui, ImU32 color) { return ui.style(NotoBold, 12, 0.08f, color); }

}  // namespace

float linkWidth(const UiContext& ui, std::string_view label) {
    return std::round(measureText(linkStyle(ui, 0), toUpperAscii(label)));
}

bool link(const UiContext& ui, const char* id, ImVec2 pos, float height, std::string_view label) {
    const Rect rect{pos.x, pos.y, pos.x + linkWidth(ui, label), pos.y + height};
    const ItemState state = itemBehavior(id, rect, true);
    const ImU32 color = state.hovered ? Palette::Text : Palette::Amber;

    drawTextInBand(ui.draw, linkStyle(ui, color), pos, height, toUpperAscii(label));
    // The underline's top is the band's centre plus half of px(12) (the label's design size) plus
    // px(3), rounded to a whole pixel.
    const float top = std::round((rect.y0 + rect.y1) * 0.5f + ui.px(12) * 0.5f + ui.px(3));
    fillRect(ui.draw, Rect{rect.x0, top, rect.x1, top + ui.line(2)}, color);

    // The ring surrounds the hit rect only, not the underline's full depth.
    if (state.focusVisible) drawFocusRing(ui.draw, rect, ui.scale, Palette::Amber, 3);
    return state.pressed;
}

}  // namespace halcyon
