// What one frame's draw data puts on screen, kept so that a frame that would
// look exactly like the last one presented need not be drawn again.
#pragma once

#include <vector>

struct ImDrawData;

namespace halcyon {

class FrameRecord {
public:
    // Takes in this frame's draw data; true when the last frame kept looked
    // exactly the same (and no texture waits for an update).
    bool sameAsKept(const ImDrawData& drawData);
    // Keeps the frame last taken in, as the one presented.
    void keep();

private:
    std::vector<unsigned char> kept;
    std::vector<unsigned char> latest;
    bool keptValid = false;
};

}  // namespace halcyon
