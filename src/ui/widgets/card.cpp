/*
 * Paints a card: a Deep shadow offset px(6) right and down, the Surface panel and a line(2) Base
 * border. An Edge strip of line(2) just inside the top border serves as a highlight.
 */
#include "ui/widgets/card.h"

#include "ui/borders.h"
#include "ui/palette.h"

namespace halcyon {

void card(const UiContext& ui, Rect r) {
    const float shadow = ui.px(6);
    fillRect(ui.draw, Rect{r.x0 + shadow, r.y0 + shadow, r.x1 + shadow, r.y1 + shadow}, Palette::Deep);
    fillRect(ui.draw, r, Palette::Surface);
    const float t = ui.line(2);
    drawBorder(ui.draw, r, Palette::Base, t);
    fillRect(ui.draw, Rect{r.x0 + t, r.y0 + t, r.x1 - t, r.y0 + 2 * t}, Palette::Edge);
}

}  // namespace halcyon
