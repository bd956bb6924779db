#include "support/window/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace halcyon::test {

WindowIcon readWindowIcon(const std::string& name, unsigned long window) {
    WindowIcon icon;
    Display* display = XOpenDisplay(name.c_str());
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
    Display* display = XOpenDisplay(name.c_str());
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

}  // namespace halcyon::test
