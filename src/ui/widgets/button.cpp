/*
 * Sizes and draws the bevelled button and reports its press. buttonSize and button both take their
 * lengths from metricsOf and the label font from labelStyle, so the natural size matches what gets
 * drawn. button asks itemBehavior for this frame's hover, hold and press and picks colours with
 * lookOf. It then paints the shadow, outline, face, bevel, icon and label in that order, each over
 * the one before.
 */
#include "ui/widgets/button.h"

#include <cmath>

#include "release/labels.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/text.h"
#include "ui/widgets/item_behavior.h"

namespace halcyon {
namespace {

struct SizeMetrics {
    float height, sideMargin, labelSize, iconPixel, iconGap, bevel;  // design lengths, except iconPixel
};

// Large is also the fallback after the switch, so any value other than Small or Medium gets the
// Large metrics.
SizeMetrics metricsOf(const UiContext& ui, ButtonSize size) {
    switch (size) {
        case ButtonSize::Small: return {44, 16, 14, ui.line(1), 8, 3};
        case ButtonSize::Medium: return {52, 24, 16, ui.line(2), 12, 4};
        case ButtonSize::Large: break;
    }
    return {60, 32, 17, ui.line(2), 12, 5};
}

struct Look {
    ImU32 face, highlight, shade, outline, shadow, label;
};

Look lookOf(const ButtonSpec& spec) {
    // The disabled state wins over the variant: a disabled Primary is drawn in the same greys as a
    // Secondary, with a muted label.
    if (!spec.enabled) return {Palette::Raised, Palette::Edge, Palette::Surface, Palette::Base, Palette::Deep, Palette::TextMuted};
    if (spec.variant == ButtonVariant::Primary)
        return {Palette::Copper, Palette::Amber, Palette::CopperDark, Palette::Base, Palette::Deep, Palette::Base};
    return {Palette::Raised, Palette::Edge, Palette::Surface, Palette::Base, Palette::Deep, Palette::Text};
}

TextStyle labelStyle(const UiContext& ui, const SizeMetrics& m, ImU32 color) {
    return ui.style(NotoExtraBold, m.labelSize, 0.04f, color);
}

}  // namespace

ImVec2 buttonSize(const UiContext& ui, const ButtonSpec& spec) {
    const SizeMetrics m = metricsOf(ui, spec.size);
    // The colour plays no part in measuring, so 0 is passed. The width is the outline plus the
    // side margin on each side, plus the label.
    float width = 2 * (ui.line(2) + ui.px(m.sideMargin)) + measureText(labelStyle(ui, m, 0), toUpperAscii(spec.label));
    if (spec.hasIcon) width += kPixelIconCells * m.iconPixel + ui.px(m.iconGap);
    return ImVec2(std::round(width), ui.px(m.height));
}

bool button(const UiContext& ui, const char* id, ImVec2 pos, const ButtonSpec& spec, ImVec2 size) {
    const SizeMetrics m = metricsOf(ui, spec.size);
    // If either component is zero or less, the whole size is replaced, so a given width with a
    // zero height is also lost.
    if (size.x <= 0 || size.y <= 0) size = buttonSize(ui, spec);
    const Rect r{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
    const ItemState state = itemBehavior(id, r, spec.enabled);
    const Look look = lookOf(spec);
    // A held button is never lifted, so it shows no sheen even with the mouse over it.
    const bool lifted = state.hovered && !state.held;

    // The face rises under the mouse and sinks while held; the shadow stays put below.
    Rect f = r;
    // Each case pairs the face's shift with a depth. At rest the shadow's bottom is at r.y1 +
    // px(4). Held, it is at r.y1 + px(3) + line(1). Lifted, it is at r.y1 − line(1) + px(5).
    float depth = ui.px(4);
    if (state.held) {
        f.y0 += ui.px(3);
        f.y1 += ui.px(3);
        depth = ui.line(1);
    } else if (lifted) {
        f.y0 -= ui.line(1);
        f.y1 -= ui.line(1);
        depth = ui.px(5);
    }
    // The shadow is drawn first so the outline covers its upper part; only a strip of height depth
    // stays visible below the face.
    fillRect(ui.draw, Rect{f.x0, f.y0 + depth, f.x1, f.y1 + depth}, look.shadow);
    fillRect(ui.draw, f, look.outline);
    // The outline is the line(2) ring left between f and in.
    const Rect in = inset(f, ui.line(2));
    fillRect(ui.draw, in, look.face);
    if (lifted) fillRect(ui.draw, in, Palette::ButtonSheen);
    if (state.held) {
        // When held, a px(3) shade strip along the top replaces the bevel, so the face reads as
        // pushed in.
        fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.px(3)}, look.shade);
    } else {
        const float b = ui.line(m.bevel);
        fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + b}, look.highlight);
        // The bottom shade is line(1) taller than the top highlight.
        fillRect(ui.draw, Rect{in.x0, in.y1 - b - ui.line(1), in.x1, in.y1}, look.shade);
    }

    const TextStyle style = labelStyle(ui, m, look.label);
    const std::string label = toUpperAscii(spec.label);
    const float labelWidth = measureText(style, label);
    const float iconWidth = spec.hasIcon ? kPixelIconCells * m.iconPixel + ui.px(m.iconGap) : 0;
    // The icon and the label are centred together as one run, so the label starts iconWidth to the
    // right of x.
    const float x = centred((in.x0 + in.x1) * 0.5f, iconWidth + labelWidth);
    if (spec.hasIcon) {
        const float iconY = centred((in.y0 + in.y1) * 0.5f, kPixelIconCells * m.iconPixel);
        drawPixelIcon(ui.draw, spec.icon, ImVec2(x, iconY), m.iconPixel, look.label, look.label);
    }
    // The label's band is the face's inner height, so the label moves with the face when it rises
    // or sinks.
    drawTextInBand(ui.draw, style, ImVec2(x + iconWidth, in.y0), in.y1 - in.y0, label);

    // The focus ring follows the shifted face f, not the resting rect r.
    if (state.focusVisible) drawFocusRing(ui.draw, f, ui.scale, Palette::Amber, 5);
    return state.pressed;
}

}  // namespace halcyon
