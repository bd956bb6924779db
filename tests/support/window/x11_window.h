// What the real-window test asks of the X server, kept apart from Xlib's
// macros: a window's icon, and the close request a window manager sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halcyon::test {

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // top row first
};

// The first image of the window's _NET_WM_ICON; empty when there is none.
WindowIcon readWindowIcon(const std::string& display, unsigned long window);

// Sends WM_DELETE_WINDOW, as a window manager's close button does.
bool requestWindowClose(const std::string& display, unsigned long window);

}  // namespace halcyon::test
