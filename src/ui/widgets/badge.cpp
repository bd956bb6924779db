/*
 * Draws a badge that does not respond to input: an outlined box holding a pixel icon and its label
 * in capitals. badgeSize and badge build the same style through badgeStyle, so the width measured
 * is the width drawn. From the left, a badge holds the border, px(8), the icon, a px(8) gap and
 * the text, then px(12) and the border on the right.
 */
#include "ui/widgets/badge.h"

#include <cmath>

#include "release/labels.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/text.h"

namespace halcyon {
namespace {

// Only Success is green. Neutral and Dashed share the muted grey, and the font never depends on
// kind, so badgeSize can measure with Neutral.
TextStyle badgeStyle(const UiContext& ui, BadgeKind kind) {
    return ui.style(NotoBold, 12, 0.08f, kind == BadgeKind::Success ? Palette::Green : Palette::TextMuted);
}

}  // namespace

ImVec2 badgeSize(const UiContext& ui, std::string_view text) {
    const float textWidth = measureText(badgeStyle(ui, BadgeKind::Neutral), toUpperAscii(text));
    // The width is rounded to a whole pixel: 2 × line(2) for the borders, 2 × px(8) for the margin
    // and the gap, the icon cells, the text and px(12). The height is always px(28), whatever the
    // text.
    return ImVec2(std::round(textWidth + ui.px(12) + 2 * ui.line(2) + kPixelIconCells * ui.line(1) + 2 * ui.px(8)),
                  ui.px(28));
}

void badge(const UiContext& ui, ImVec2 pos, std::string_view text, BadgeKind kind, PixelIcon icon, ImU32 fill) {
    const ImVec2 size = badgeSize(ui, text);
    const Rect r{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    const TextStyle style = badgeStyle(ui, kind);
    if (fill != 0) fillRect(ui.draw, r, fill);
    // The dashed border and the solid one are drawn in the label's colour, so the outline always
    // matches the text and the icon.
    if (kind == BadgeKind::Dashed) {
        drawDashedBorder(ui.draw, r, style.color, ui.line(2), ui.px(6));
    } else {
        drawBorder(ui.draw, r, style.color, ui.line(2));
    }
    const float pixel = ui.line(1);
    const float iconX = r.x0 + ui.line(2) + ui.px(8);
    drawPixelIcon(ui.draw, icon, ImVec2(iconX, centred((r.y0 + r.y1) * 0.5f, kPixelIconCells * pixel)), pixel,
                  style.color, style.color);
    drawTextInBand(ui.draw, style, ImVec2(iconX + kPixelIconCells * pixel + ui.px(8), r.y0), r.height(),
                   toUpperAscii(text));
}

}  // namespace halcyon
