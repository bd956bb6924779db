/*
 * Draws a check box with its title and flips the bound value on a press. The hit area spans the
 * whole given width and is px(24) tall, while the box itself is only the left px(24) square. The
 * mark box and the tick are drawn from value after the flip.
 */
#include "ui/widgets/checkbox.h"

#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"
#include "ui/widgets/item_behavior.h"
#include "ui/widgets/mark_box.h"

namespace halcyon {

float checkbox(const UiContext& ui, const char* id, ImVec2 pos, float width, std::string_view title, bool& value) {
    const float side = ui.px(24);
    const ItemState state = itemBehavior(id, Rect{pos.x, pos.y, pos.x + width, pos.y + side}, true);
    // The press shows in this very frame.
    if (state.pressed) value = !value;

    const Rect box{pos.x, pos.y, pos.x + side, pos.y + side};
    const Rect in = drawMarkBox(ui, box, value, state.hovered);
    if (value) {
        const float pixel = ui.line(1);
        const float iconSide = kPixelIconCells * pixel;
        // The tick uses line(1) per icon cell and is centred in the inner square that drawMarkBox
        // returns, so it sits inside the border.
        drawPixelIcon(ui.draw, PixelIcon::Check,
                      ImVec2(centred((in.x0 + in.x1) * 0.5f, iconSide), centred((in.y0 + in.y1) * 0.5f, iconSide)), pixel,
                      Palette::Base, Palette::Base);
    }
    if (state.focusVisible) drawFocusRing(ui.draw, box, ui.scale, Palette::Amber, 3);

    // The title starts px(16) to the right of the box and is centred in the same px(24) band as
    // the box.
    drawTextInBand(ui.draw, ui.style(NotoBold, 16, 0, Palette::Text), ImVec2(pos.x + side + ui.px(16), pos.y), side, title);
    return side;
}

}  // namespace halcyon
