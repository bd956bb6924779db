// A rectangle by its corners, in window pixels.
#pragma once

namespace halcyon {

struct Rect {
    float x0, y0, x1, y1;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// Shrunk by t on every side (grown when t is negative).
inline Rect inset(Rect r, float t) { return Rect{r.x0 + t, r.y0 + t, r.x1 - t, r.y1 - t}; }

}  // namespace halcyon
