/*
 * Draws a muted label in capitals in a px(18) band, and px(20) below its top the value, shortened
 * in the middle to width, in a band 1.45 times its size. The returned height is px(20) plus that
 * band; a size of 20 gives px(20) + 29.
 */
#include "ui/widgets/stat_item.h"

#include <cmath>

#include "release/labels.h"
#include "ui/palette.h"
#include "ui/text.h"

namespace halcyon {

float drawStatItem(const UiContext& ui, ImVec2 pos, float width, std::string_view label, std::string_view value,
                   float valueSize) {
    drawTextInBand(ui.draw, ui.style(NotoBold, 12, 0.08f, Palette::TextMuted), pos, ui.px(18), toUpperAscii(label));
    const TextStyle style = ui.style(NotoBold, valueSize, 0, Palette::Text);
    const float band = std::round(style.size * 1.45f);
    drawTextInBand(ui.draw, style, ImVec2(pos.x, pos.y + ui.px(20)), band, fitMiddle(style, value, width));
    return ui.px(20) + band;
}

}  // namespace halcyon
