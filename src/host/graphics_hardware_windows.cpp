#include "host/graphics_hardware.h"

namespace halcyon {

// Every Windows computer that shows a window has a display driver behind it;
// SDL picks its OpenGL renderer there and falls back to its software renderer
// by itself when no OpenGL context can be had.
bool graphicsHardwarePresent() { return true; }

}  // namespace halcyon
