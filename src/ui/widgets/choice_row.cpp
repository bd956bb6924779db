/*
 * Draws the background, border and radio mark of a selectable row and reports its press; the
 * caller draws the row's text from choiceTextX. A selected row gets a Raised fill and an Amber
 * border. A hovered row that is not selected gets the sheen and an Edge border, and any other row
 * gets a Raised border.
 */
#include "ui/widgets/choice_row.h"

#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/widgets/item_behavior.h"
#include "ui/widgets/mark_box.h"

namespace halcyon {

bool choiceRow(const UiContext& ui, const char* id, Rect rect, bool selected) {
    const ItemState state = itemBehavior(id, rect, true);

    fillRect(ui.draw, rect, selected ? Palette::Raised : Palette::Base);
    // Only rows that are not selected get the sheen, so the selected fill stays unchanged under
    // the mouse.
    if (state.hovered && !selected) fillRect(ui.draw, rect, Palette::RowSheen);
    drawBorder(ui.draw, rect, selected ? Palette::Amber : state.hovered ? Palette::Edge : Palette::Raised, ui.line(2));

    const float side = ui.px(24);
    const float x = rect.x0 + ui.px(16);
    const float y = centred((rect.y0 + rect.y1) * 0.5f, side);
    const Rect mark{x, y, x + side, y + side};
    drawMarkBox(ui, mark, selected, state.hovered);
    if (selected) {
        const float dot = ui.px(8);
        const float dx = centred(x + side * 0.5f, dot);
        const float dy = centred(y + side * 0.5f, dot);
        // A px(8) Base dot is centred in the px(24) mark.
        fillRect(ui.draw, Rect{dx, dy, dx + dot, dy + dot}, Palette::Base);
    }

    if (state.focusVisible) drawFocusRing(ui.draw, rect, ui.scale, Palette::Amber, 3);
    return state.pressed;
}

// Repeats the mark's layout in choiceRow: a px(16) margin, the px(24) mark and a px(16) gap. These
// lengths must change together with choiceRow.
float choiceTextX(const UiContext& ui, float x0) { return x0 + ui.px(16) + ui.px(24) + ui.px(16); }

}  // namespace halcyon
