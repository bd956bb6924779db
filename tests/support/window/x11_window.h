// What the real-window tests ask of the X server, kept apart from Xlib's
// macros: a virtual screen of their own, a window's icon and pixels, and the
// close request a window manager sends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {

// Xvfb on a display number it picks itself, for one test; stopped at the end.
class VirtualScreen {
public:
    explicit VirtualScreen(int width = 1280, int height = 1024);
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool running() const { return !name.empty(); }
    const std::string& display() const { return name; }  // ":N"

private:
    ChildProcess server;
    std::string name;
};

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // top row first
};

// The first image of the window's _NET_WM_ICON; empty when there is none.
WindowIcon readWindowIcon(const std::string& display, unsigned long window);

// Sends WM_DELETE_WINDOW, as a window manager's close button does.
bool requestWindowClose(const std::string& display, unsigned long window);

// What the X server shows of a window now (root window 0: the whole screen);
// empty when the window is gone.
Picture captureWindow(const std::string& display, unsigned long window = 0);

// Writes a picture as PNG; false when it cannot.
bool savePicture(const Picture& picture, const std::filesystem::path& path);

}  // namespace halcyon::test
