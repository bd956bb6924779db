/*
 * Paints the window icon from the product mark. Each of the 16 x 16 cells fills a 4 x 4 block in
 * its colour at full opacity, and the surface is handed to SDL, then freed.
 */
#include "host/window_icon.h"

#include <SDL3/SDL.h>

#include "host/product_mark.h"

namespace halcyon {

void setWindowIcon(SDL_Window* window) {
    constexpr int kBlock = 4, kSize = kProductMarkCells * kBlock;
    SDL_Surface* icon = SDL_CreateSurface(kSize, kSize, SDL_PIXELFORMAT_ABGR8888);  // bytes R, G, B, A
    if (!icon) return;
    for (int y = 0; y < kSize; ++y) {
        auto* row = static_cast<Uint8*>(icon->pixels) + y * icon->pitch;
        for (int x = 0; x < kSize; ++x) {
            // Pixel (13, 5) reads mark row 5 / 4 = 1 and column 13 / 4 = 3.
            const std::uint32_t rgb = productMarkColor(productMarkRows[y / kBlock][x / kBlock]);
            Uint8* p = row + x * 4;
            p[0] = Uint8(rgb >> 16), p[1] = Uint8(rgb >> 8), p[2] = Uint8(rgb), p[3] = 255;
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_DestroySurface(icon);
}

}  // namespace halcyon
