/*
 * Draws one line in a px(21) band from pos: the product name in amber, then a copper square px(6)
 * on a side, placed px(10) after the measured name and centred on the band's middle, then the
 * given text in capitals px(8) after the square.
 */
#include "ui/widgets/version_line.h"

#include <cmath>

#include "release/labels.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/text.h"

namespace halcyon {

void versionLine(const UiContext& ui, ImVec2 pos, std::string_view text) {
    constexpr std::string_view kName = "HALCYON";
    const float band = ui.px(21);
    const TextStyle name = ui.style(NotoExtraBold, 14, 0.08f, Palette::Amber);
    drawTextInBand(ui.draw, name, pos, band, kName);

    const float side = ui.px(6);
    const float x = std::round(pos.x + measureText(name, kName) + ui.px(10));
    const float y = centred(pos.y + band * 0.5f, side);
    fillRect(ui.draw, Rect{x, y, x + side, y + side}, Palette::Copper);

    drawTextInBand(ui.draw, ui.style(NotoBold, 14, 0.08f, Palette::Text), ImVec2(x + side + ui.px(8), pos.y), band,
                   toUpperAscii(text));
}

}  // namespace halcyon
