// pointer-probe --cursor: prints the name of the cursor the X server shows
// now (XFixes), or an empty line for a cursor without a name.
//
// pointer-probe --tooltips: prints the title of every mapped tooltip window
// (_NET_WM_WINDOW_TYPE_TOOLTIP) of the display, one a line.
//
// Exit status 1 when the display cannot be opened or XFixes is missing.

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstring>

#include "tests/support/XProperties.h"

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "--cursor") != 0 && std::strcmp(argv[1], "--tooltips") != 0)) {
        std::fputs("usage: pointer-probe --cursor | --tooltips\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int event = 0, error = 0;
    if (std::strcmp(argv[1], "--cursor") == 0) {
        if (!XFixesQueryExtension(display, &event, &error))
            return 1;
        XFixesCursorImage* cursor = XFixesGetCursorImage(display);
        if (!cursor)
            return 1;
        std::printf("%s\n", cursor->name ? cursor->name : "");
        XFree(cursor);
    } else {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n);
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                HasAtom(display, children[i], "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLTIP"))
                std::printf("%s\n", WindowTitle(display, children[i]).c_str());
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return 0;
}
