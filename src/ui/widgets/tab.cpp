/*
 * Draws a tab label centred in its rect, with a copper underline when selected, and reports its
 * press. tabWidth is the rounded label width plus px(16) on each side, measured in the same style,
 * so the label fits a rect built from it.
 */
#include "ui/widgets/tab.h"

#include <cmath>

#include "release/labels.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/text.h"
#include "ui/widgets/item_behavior.h"

namespace halcyon {
namespace {

TextStyle tabStyle(const UiContext& ui, ImU32 color) { return ui.style(NotoBold, 15, 0.07f, color); }

}  // namespace

float tabWidth(const UiContext& ui, std::string_view label) {
    return std::round(measureText(tabStyle(ui, 0), toUpperAscii(label)) + 2 * ui.px(16));
}

bool tab(const UiContext& ui, const char* id, Rect rect, std::string_view label, bool selected, bool enabled) {
    const ItemState state = itemBehavior(id, rect, enabled);

    // The disabled state wins over selection and hover; otherwise a selected or hovered tab is
    // Amber.
    const ImU32 color = !enabled ? Palette::DisabledTab : selected || state.hovered ? Palette::Amber : Palette::Text;
    const TextStyle style = tabStyle(ui, color);
    const std::string text = toUpperAscii(label);
    drawTextInBand(ui.draw, style, ImVec2(centred((rect.x0 + rect.x1) * 0.5f, measureText(style, text)), rect.y0),
                   rect.height(), text);

    if (selected) {
        // The underline is px(4) tall, ends px(2) above the rect's bottom and is inset px(12) from
        // each side. A line(1) Amber top and a line(1) CopperDark bottom give it a bevel.
        const Rect underline{rect.x0 + ui.px(12), rect.y1 - ui.px(2) - ui.px(4), rect.x1 - ui.px(12), rect.y1 - ui.px(2)};
        fillRect(ui.draw, underline, Palette::Copper);
        fillRect(ui.draw, Rect{underline.x0, underline.y0, underline.x1, underline.y0 + ui.line(1)}, Palette::Amber);
        fillRect(ui.draw, Rect{underline.x0, underline.y1 - ui.line(1), underline.x1, underline.y1}, Palette::CopperDark);
    }

    // The focus ring is drawn inset line(3) inside the rect rather than around it.
    if (state.focusVisible) drawFocusRing(ui.draw, inset(rect, ui.line(3)), ui.scale, Palette::Amber, 0);
    return state.pressed;
}

}  // namespace halcyon
