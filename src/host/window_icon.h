// The window's icon, painted from the product mark.
#pragma once

struct SDL_Window;

namespace halcyon {

// 64 x 64, each mark cell a 4 x 4 block, all opaque. Without a surface the
// window simply keeps no icon.
void setWindowIcon(SDL_Window* window);

}  // namespace halcyon
