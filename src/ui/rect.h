// A rectangle by its corners, in window pixels.
#pragma once

namespace halcyon {

struct Rect {
    float x0, y0, x1, y1;
};

}  // namespace halcyon
