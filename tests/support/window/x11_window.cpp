#include "support/window/x11_window.h"

#include <SDL3/SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "support/window/window_program.h"

namespace halcyon::test {
namespace {

// Xlib's default handler ends the process on any error, such as asking about
// a window that has just closed; the calls below check their results instead.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

Display* openDisplay(const std::string& name) {
    XSetErrorHandler(ignoreXErrors);
    return XOpenDisplay(name.c_str());
}

// The bits of a mask's lowest set bit upwards, as an 8-bit channel.
unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return unsigned(value * 255 / top);
}

}  // namespace

VirtualScreen::VirtualScreen(int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -displayfd: Xvfb picks a free display number and prints it once it accepts clients.
    // Its keymap warnings on standard error say nothing about the tests.
    const std::string number = server.start(
        {"/bin/sh", "-c", "exec /usr/bin/Xvfb -displayfd 1 -screen 0 " + screen + " -nolisten tcp 2>/dev/null"}, "");
    if (number.empty()) return;
    // The number comes once the server listens; a client is let in only once
    // it serves, so wait for a first connection before any program starts.
    const std::string display = ":" + number;
    const bool serving = waitUntil(
        [&] {
            Display* probe = openDisplay(display);
            if (probe) XCloseDisplay(probe);
            return probe != nullptr;
        },
        std::chrono::seconds(20));
    if (serving) name = display;
}

WindowIcon readWindowIcon(const std::string& name, unsigned long window) {
    WindowIcon icon;
    Display* display = openDisplay(name);
    if (!display) return icon;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 16, False, XA_CARDINAL,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items >= 2) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);  // 32-bit items arrive as longs
        const unsigned long width = values[0], height = values[1];
        if (items >= 2 + width * height) {
            icon.width = int(width);
            icon.height = int(height);
            for (unsigned long i = 0; i < width * height; ++i) icon.argb.push_back(std::uint32_t(values[2 + i]));
        }
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return icon;
}

bool requestWindowClose(const std::string& name, unsigned long window) {
    Display* display = openDisplay(name);
    if (!display) return false;
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &close) != 0;
    XCloseDisplay(display);  // flushes the request
    return sent;
}

Picture captureWindow(const std::string& name, unsigned long window) {
    Picture picture;
    Display* display = openDisplay(name);
    if (!display) return picture;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen = {};
    XWindowAttributes shown = {};
    int x = 0, y = 0;
    Window child = None;
    // Read from the root: a window partly off the screen has no pixels there,
    // and XGetImage on the window itself would fail.
    if (XGetWindowAttributes(display, root, &screen) &&
        (window == 0 || (XGetWindowAttributes(display, window, &shown) &&
                         XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)))) {
        if (window == 0) shown = screen;
        picture.width = shown.width;
        picture.height = shown.height;
        picture.rgba.assign(std::size_t(shown.width) * shown.height * 4, 0);
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + shown.width, screen.width), y1 = std::min(y + shown.height, screen.height);
        XImage* image = x1 > x0 && y1 > y0 ? XGetImage(display, root, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0),
                                                       AllPlanes, ZPixmap)
                                           : nullptr;
        for (int row = 0; image && row < y1 - y0; ++row) {
            for (int column = 0; column < x1 - x0; ++column) {
                const unsigned long pixel = XGetPixel(image, column, row);
                unsigned char* out = &picture.rgba[(std::size_t(row + y0 - y) * shown.width + (column + x0 - x)) * 4];
                out[0] = static_cast<unsigned char>(channel(pixel, image->red_mask));
                out[1] = static_cast<unsigned char>(channel(pixel, image->green_mask));
                out[2] = static_cast<unsigned char>(channel(pixel, image->blue_mask));
                out[3] = 255;
            }
        }
        if (image) XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

bool savePicture(const Picture& picture, const std::filesystem::path& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    SDL_Surface* surface = SDL_CreateSurfaceFrom(picture.width, picture.height, SDL_PIXELFORMAT_ABGR8888,
                                                 const_cast<unsigned char*>(picture.rgba.data()), picture.width * 4);
    const bool saved = surface && SDL_SavePNG(surface, path.c_str());
    SDL_DestroySurface(surface);
    return saved;
}

}  // namespace halcyon::test
