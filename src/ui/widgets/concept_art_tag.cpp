/*
 * Draws the fixed CONCEPT ART tag inset px(16) from the top-right corner of the art. Its width is
 * the measured text plus px(12) of padding and a line(2) border on each side, rounded; its height
 * is px(28).
 */
#include "ui/widgets/concept_art_tag.h"

#include <cmath>

#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/text.h"

namespace halcyon {

void conceptArtTag(const UiContext& ui, Rect art) {
    constexpr std::string_view kText = "CONCEPT ART";
    const TextStyle style = ui.style(NotoBold, 12, 0.08f, Palette::Text);
    const float width = std::round(measureText(style, kText) + 2 * ui.px(12) + 2 * ui.line(2));
    const float x1 = art.x1 - ui.px(16);
    const float y0 = art.y0 + ui.px(16);
    // The box grows leftward from x1, so the right margin stays px(16) whatever the width of the
    // text.
    const Rect box{x1 - width, y0, x1, y0 + ui.px(28)};
    fillRect(ui.draw, box, Palette::TagFill);
    drawBorder(ui.draw, box, Palette::Base, ui.line(2));
    drawTextInBand(ui.draw, style, ImVec2(box.x0 + ui.line(2) + ui.px(12), box.y0), box.height(), kText);
}

}  // namespace halcyon
