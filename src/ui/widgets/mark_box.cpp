/*
 * Paints the mark square in two states and returns its inner square for the caller's tick or dot.
 * When on, a Base ring surrounds copper with a line(2) Amber top and a line(2) CopperDark bottom,
 * and hovered is ignored. When off, the ring is Amber under the mouse and Mute otherwise, around a
 * Base well with a line(3) Deep shadow along its top.
 */
#include "ui/widgets/mark_box.h"

#include "ui/borders.h"
#include "ui/palette.h"

namespace halcyon {

Rect drawMarkBox(const UiContext& ui, Rect box, bool on, bool hovered) {
    const Rect in = inset(box, ui.line(2));
    if (on) {
        fillRect(ui.draw, box, Palette::Base);
        fillRect(ui.draw, in, Palette::Copper);
        fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.line(2)}, Palette::Amber);
        fillRect(ui.draw, Rect{in.x0, in.y1 - ui.line(2), in.x1, in.y1}, Palette::CopperDark);
    } else {
        fillRect(ui.draw, box, hovered ? Palette::Amber : Palette::Mute);
        fillRect(ui.draw, in, Palette::Base);
        fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.line(3)}, Palette::Deep);
    }
    return in;
}

}  // namespace halcyon
