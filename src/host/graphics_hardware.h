// Whether the computer has a graphics processor for the window's renderer.
#pragma once

namespace halcyon {

// False when nothing but a software rasteriser could draw the window (no
// GPU device, as on a server or under a virtual frame buffer); the window then
// draws with SDL's own software renderer straight into the window, which
// starts faster and takes far less memory than an emulated graphics API.
bool graphicsHardwarePresent();

}  // namespace halcyon
