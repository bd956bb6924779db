/*
 * Paints the release-notes sheet: an offset shadow, the paper, ruled lines clipped to inside the
 * border, the line(3) border, then a copper ribbon over the top edge. The order matters: the
 * border covers the ends of the rules, and the ribbon covers the border.
 */
#include "ui/widgets/notes_paper.h"

#include <cmath>

#include "ui/borders.h"
#include "ui/palette.h"

namespace halcyon {

void notesPaper(const UiContext& ui, Rect r, float lineSpacing) {
    const float shadow = ui.px(8);
    fillRect(ui.draw, Rect{r.x0 + shadow, r.y0 + shadow, r.x1 + shadow, r.y1 + shadow}, Palette::PaperShadow);
    fillRect(ui.draw, r, Palette::Paper);

    const Rect ruled = inset(r, ui.line(3));
    // The clip keeps the full-width rules from spilling under the border. Each PushClipRect needs
    // its matching PopClipRect before later drawing.
    ui.draw->PushClipRect(ImVec2(ruled.x0, ruled.y0), ImVec2(ruled.x1, ruled.y1), true);
    // The first rule lies lineSpacing minus 0.1875 of it, rounded, below the top: a spacing of 32
    // gives 32 − 6 = 26. A spacing of zero or less draws no rules, since with no step the loop
    // would never end.
    if (lineSpacing > 0)
        for (float y = r.y0 + lineSpacing - std::round(0.1875f * lineSpacing); y < r.y1; y += lineSpacing)
            fillRect(ui.draw, Rect{r.x0, y - ui.line(1), r.x1, y}, Palette::RuledLine);
    ui.draw->PopClipRect();

    drawBorder(ui.draw, r, Palette::PaperInk, ui.line(3));

    // The ribbon hangs over the top edge and ends in a swallowtail.
    const float u = r.x0 + ui.px(24);
    const float w = ui.px(12);
    const float top = r.y0 - ui.line(3);
    const float tip = top + ui.px(56);
    // The two triangles leave a V notch between two tips px(6) below it, one at each edge of the
    // ribbon.
    const float notch = tip - ui.px(6);
    fillRect(ui.draw, Rect{u, top, u + w, notch}, Palette::Copper);
    ui.draw->AddTriangleFilled(ImVec2(u, notch), ImVec2(u + w * 0.5f, notch), ImVec2(u, tip), Palette::Copper);
    ui.draw->AddTriangleFilled(ImVec2(u + w * 0.5f, notch), ImVec2(u + w, notch), ImVec2(u + w, tip), Palette::Copper);
    // An Amber left edge and a CopperDark right edge, line(2) each, give the ribbon its bevel.
    fillRect(ui.draw, Rect{u, top, u + ui.line(2), notch}, Palette::Amber);
    fillRect(ui.draw, Rect{u + w - ui.line(2), top, u + w, notch}, Palette::CopperDark);
}

}  // namespace halcyon
