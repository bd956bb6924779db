/*
 * Separates layout from drawing. headlineBlock wraps both texts once and fixes their line heights.
 * height adds them up with the px(14) gap, and drawHeadlineBlock steps through the same lines and
 * gap. So height(ui) equals the y that drawHeadlineBlock returns minus the y it was given.
 */
#include "ui/widgets/headline_block.h"

#include <cmath>

#include "ui/palette.h"
#include "ui/text.h"

namespace halcyon {

float HeadlineBlock::height(const UiContext& ui) const {
    return float(headlineLines.size()) * headlineLineHeight + ui.px(14) + float(bodyLines.size()) * bodyLineHeight;
}

HeadlineBlock headlineBlock(const UiContext& ui, std::string_view headline, float headlineWidth, std::string_view body,
                            float bodyWidth) {
    HeadlineBlock block;
    block.headline = ui.displayStyle(4, Palette::Text);
    block.body = ui.style(NotoRegular, 17, 0, Palette::Text);
    block.headlineLines = wrapLines(block.headline, headline, headlineWidth);
    block.bodyLines = wrapLines(block.body, body, bodyWidth);
    // A headline line is 1.05 times the display size, rounded. A body line is 1.6 times px(17),
    // rounded.
    block.headlineLineHeight = std::round(block.headline.size * 1.05f);
    block.bodyLineHeight = std::round(ui.px(17) * 1.6f);
    return block;
}

float drawHeadlineBlock(const UiContext& ui, const HeadlineBlock& block, float x, float y) {
    // The shadow offset is one eleventh of the headline size, rounded; a size of 44 gives 4.
    const float shadow = std::round(block.headline.size / 11);
    for (std::string_view line : block.headlineLines) {
        drawTextShadowed(ui.draw, block.headline, ImVec2(x, y), block.headlineLineHeight, line, Palette::CopperShadow,
                         shadow);
        y += block.headlineLineHeight;
    }
    // This gap must stay equal to the px(14) in height().
    y += ui.px(14);
    for (std::string_view line : block.bodyLines) {
        drawTextInBand(ui.draw, block.body, ImVec2(x, y), block.bodyLineHeight, line);
        y += block.bodyLineHeight;
    }
    return y;
}

}  // namespace halcyon
