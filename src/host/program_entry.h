// Included once, by the file that defines main: SDL's own entry handling
// (a plain main on Linux, the system's entry point elsewhere).
#pragma once

#include <SDL3/SDL_main.h>
