/*
 * Draws a recessed well with a copper fill from the left, banded by a highlight and a shade and
 * cut into segments.
 */
#include "ui/widgets/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "ui/borders.h"
#include "ui/palette.h"

namespace halcyon {

void progressBar(const UiContext& ui, Rect r, float fraction) {
    fillRect(ui.draw, r, Palette::Base);
    const Rect in = inset(r, ui.line(2));
    fillRect(ui.draw, in, Palette::Deep);
    fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.line(3)}, Palette::Black);

    // The fill ends at the fraction of the inner width, rounded: 0.5 of a width of 301 from x0 =
    // 100 gives 250.5, which rounds to 251.
    const float end = std::round(in.x0 + in.width() * (fraction > 0 ? std::min(fraction, 1.0f) : 0.0f));  // NaN counts as empty
    // An empty fill draws nothing beyond the well, not even its bands.
    if (end <= in.x0) return;
    const float b = ui.line(3);
    fillRect(ui.draw, Rect{in.x0, in.y0, end, in.y1}, Palette::Copper);
    fillRect(ui.draw, Rect{in.x0, in.y0, end, in.y0 + b}, Palette::Amber);
    fillRect(ui.draw, Rect{in.x0, in.y1 - b, end, in.y1}, Palette::CopperDark);
    // Segments only where the whole line lies inside the fill.
    const float step = ui.px(20);
    // This guards the loop below, which would never advance with a step of zero.
    if (step <= 0) return;
    // Dividers line(2) wide sit every px(20) from the left, between the top and bottom bands.
    for (float x = in.x0 + step; x + ui.line(2) < end; x += step)
        fillRect(ui.draw, Rect{x, in.y0 + b, x + ui.line(2), in.y1 - b}, Palette::CopperDark);
}

}  // namespace halcyon
