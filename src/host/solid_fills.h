// The software renderer blends every pixel of a filled rectangle, even of an
// opaque one, at many times the cost of a plain fill: a full-window panel
// alone took longer than the rest of a frame. Opaque one-colour rectangles
// are therefore taken out of a frame's geometry and drawn as plain fills,
// which put exactly the same pixels on screen.
#pragma once

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace halcyon {

class SolidFills {
public:
    // Rewrites the frame's command lists so that each opaque one-colour
    // rectangle (two triangles as Dear ImGui writes a filled rectangle) is a
    // fill of its own, in its place in the drawing order; returns how many
    // were taken out. The fills read from this object until the frame is
    // rendered; the next call replaces them.
    int lift(ImDrawData& drawData);

    struct Fill {
        float x0, y0, x1, y1;  // draw-list coordinates
        std::uint32_t color;   // packed as Dear ImGui packs it, alpha 255
    };

private:
    std::vector<Fill> fills;
};

}  // namespace halcyon
