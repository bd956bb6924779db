// Where a draw-list callback draws: the renderer the Dear ImGui backend is
// drawing with, clipped to the command's rectangle, and how draw-list
// coordinates map onto that renderer.
#pragma once

#include <SDL3/SDL_rect.h>

struct SDL_Renderer;
struct ImDrawCmd;

namespace halcyon {

struct CallbackTarget {
    SDL_Renderer* renderer = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float originX = 0.0f;
    float originY = 0.0f;

    // A draw-list rectangle in the renderer's coordinates.
    SDL_FRect map(float x0, float y0, float x1, float y1) const {
        return {(x0 - originX) * scaleX, (y0 - originY) * scaleY, (x1 - x0) * scaleX, (y1 - y0) * scaleY};
    }
};

// Sets the command's clip rectangle on the backend's renderer and fills in
// target; false when no frame is being rendered or the clip is empty.
bool beginCallback(const ImDrawCmd* command, CallbackTarget& target);

}  // namespace halcyon
