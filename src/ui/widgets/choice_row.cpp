#include "ui/widgets/choice_row.h"

#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/widgets/item_behavior.h"

namespace halcyon {

bool choiceRow(const UiContext& ui, const char* id, Rect rect, bool selected) {
    const ItemState state = itemBehavior(id, rect, true);

    fillRect(ui.draw, rect, selected ? Palette::Raised : Palette::Base);
    if (state.hovered && !selected) fillRect(ui.draw, rect, Palette::RowSheen);
    drawBorder(ui.draw, rect, selected ? Palette::Amber : state.hovered ? Palette::Edge : Palette::Raised, ui.line(2));

    const float side = ui.px(24);
    const float x = rect.x0 + ui.px(16);
    const float y = centred((rect.y0 + rect.y1) * 0.5f, side);
    const Rect mark{x, y, x + side, y + side};
    const Rect in = inset(mark, ui.line(2));
    if (selected) {
        fillRect(ui.draw, mark, Palette::Base);
        fillRect(ui.draw, in, Palette::Copper);
        fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.line(2)}, Palette::Amber);
        fillRect(ui.draw, Rect{in.x0, in.y1 - ui.line(2), in.x1, in.y1}, Palette::CopperDark);
        const float dot = ui.px(8);
        const float dx = centred(x + side * 0.5f, dot);
        const float dy = centred(y + side * 0.5f, dot);
        fillRect(ui.draw, Rect{dx, dy, dx + dot, dy + dot}, Palette::Base);
    } else {
        fillRect(ui.draw, mark, state.hovered ? Palette::Amber : Palette::Mute);
        fillRect(ui.draw, in, Palette::Base);
        fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.line(3)}, Palette::Deep);
    }

    if (state.focusVisible) drawFocusRing(ui.draw, rect, ui.scale, Palette::Amber, 3);
    return state.pressed;
}

float choiceTextX(const UiContext& ui, float x0) { return x0 + ui.px(16) + ui.px(24) + ui.px(16); }

}  // namespace halcyon
