// window-probe FILE: appends one line per mapped top-level window of the X
// display to FILE: its title (_NET_WM_NAME, else WM_NAME), a tab, its width
// and height in pixels. The program's end-to-end tests start it from the
// opener hook, while the program's window is still open.
//
// window-probe --close TITLE: asks every mapped top-level window of that
// title to close, as a window manager's close box does (WM_DELETE_WINDOW);
// exit status 1 when there is none.
//
// window-probe --pixel TITLE X Y [N]: prints the colour at point (X, Y) of
// the mapped top-level window of that title as six hex digits RRGGBB, or
// the N points of its row from there on, separated by spaces; exit status 1
// when there is no such window or a point lies outside it.
//
// window-probe --move TITLE X Y: moves the pointer to point (X, Y) of the
// mapped top-level window of that title, as a user's mouse does (the X
// server sends the crossing and motion events); exit status 1 when there is
// no such window or the point lies outside it.
//
// window-probe --warp X Y: moves the pointer to point (X, Y) of the screen
// (the root window), as a user's mouse does; a Wayland compositor running as
// a window of this X display (weston's X11 back end) passes the move on to
// its own clients.
//
// window-probe --button N down|up: presses or releases mouse button N where
// the pointer is, as a user's mouse does (XTest); exit status 1 when the
// server has no XTest or the probe was built without it.

#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#ifdef RUPINAKO_HAVE_XTST
#include <X11/extensions/XTest.h>
#endif

#include <cstdio>
#include <string>

#include "tests/support/XProperties.h"

namespace {

void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}

// The first mapped top-level window titled title, or None.
Window FindWindow(Display* display, const std::string& title, XWindowAttributes& attributes)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr, found = None;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return None;
    for (unsigned i = 0; i < count && found == None; ++i)
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowTitle(display, children[i]) == title)
            found = children[i];
    XFree(children);
    return found;
}

// The n pixels of the row from (x, y) of the window titled title.
int PrintPixels(Display* display, const std::string& title, int x, int y, int n)
{
    XWindowAttributes attributes;
    const Window window = FindWindow(display, title, attributes);
    if (window == None || n < 1 || x < 0 || y < 0 || x + n > attributes.width || y >= attributes.height)
        return 1;
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(n), 1, AllPlanes, ZPixmap);
    if (!image)
        return 1;
    for (int i = 0; i < n; ++i)
        std::printf(i + 1 < n ? "%06lX " : "%06lX\n", XGetPixel(image, i, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return 0;
}

// Puts the pointer at (x, y) of the window titled title.
int MovePointer(Display* display, const std::string& title, int x, int y)
{
    XWindowAttributes attributes;
    const Window window = FindWindow(display, title, attributes);
    if (window == None || x < 0 || y < 0 || x >= attributes.width || y >= attributes.height)
        return 1;
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    return 0;
}

// Puts the pointer at point (x, y) of the screen.
int WarpPointer(Display* display, int x, int y)
{
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    return 0;
}

// Presses or releases a mouse button where the pointer is.
int PressButton(Display* display, int button, bool down)
{
#ifdef RUPINAKO_HAVE_XTST
    int event = 0, error = 0, major = 0, minor = 0;
    if (button < 1 || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return 1;
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(display, False);
    return 0;
#else
    (void)display, (void)button, (void)down;
    return 1;
#endif
}

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((argc == 4 && mode == "--warp") ||
        (argc == 4 && mode == "--button" && (std::strcmp(argv[3], "down") == 0 || std::strcmp(argv[3], "up") == 0))) {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return 1;
        const int status = mode == "--warp"
            ? WarpPointer(display, std::atoi(argv[2]), std::atoi(argv[3]))
            : PressButton(display, std::atoi(argv[2]), std::strcmp(argv[3], "down") == 0);
        XCloseDisplay(display);
        return status;
    }
    if (((argc == 5 || argc == 6) && mode == "--pixel") || (argc == 5 && mode == "--move")) {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return 1;
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        const int status = mode == "--move" ? MovePointer(display, argv[2], x, y)
                                            : PrintPixels(display, argv[2], x, y, argc == 6 ? std::atoi(argv[5]) : 1);
        XCloseDisplay(display);
        return status;
    }
    bool closing = argc == 3 && std::string(argv[1]) == "--close";
    if (argc != 2 && !closing)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    std::FILE* out = closing ? nullptr : std::fopen(argv[1], "a");
    if (!closing && !out)
        return 1;
    int found = 0;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            std::string title = WindowTitle(display, children[i]);
            if (closing && title == argv[2]) {
                RequestClose(display, children[i]);
                ++found;
            } else if (out && !title.empty()) {
                std::fprintf(out, "%s\t%d\t%d\n", title.c_str(), attributes.width, attributes.height);
            }
        }
        XFree(children);
    }
    if (out)
        std::fclose(out);
    XCloseDisplay(display);
    return closing && found == 0 ? 1 : 0;
}
