#pragma once
// Reading the properties of X windows, for the probes the window tests run.
//
//   XProperty types(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM, 16);
//   for (unsigned long i = 0; i < types.Count; ++i) ... types.Atoms()[i] ...
//
// XProperty holds what the server has of a property of one type (at most
// length 32-bit units of it), and frees it with itself; Data is null and
// Count 0 when the window has no such property or it is of another type.
// WindowTitle is a window's title as a window manager shows it:
// _NET_WM_NAME (UTF-8), else WM_NAME. HasAtom tells whether a property that
// lists atoms (such as _NET_WM_WINDOW_TYPE) lists the one named.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

struct XProperty {
    XProperty(Display* display, Window window, const char* name, Atom type, long length)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long after = 0;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, type,
                               &actualType, &format, &Count, &after, &Data) != Success ||
            !Data) {
            Data = nullptr;
            Count = 0;
        }
    }
    ~XProperty()
    {
        if (Data)
            XFree(Data);
    }
    XProperty(const XProperty&) = delete;
    XProperty& operator=(const XProperty&) = delete;

    // A property of 32-bit items comes as an array of longs (Atom is one).
    const Atom* Atoms() const { return reinterpret_cast<const Atom*>(Data); }

    unsigned char* Data = nullptr;
    unsigned long Count = 0;
};

inline std::string WindowTitle(Display* display, Window window)
{
    std::string title;
    const XProperty netName(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 4096);
    if (netName.Data)
        title.assign(reinterpret_cast<const char*>(netName.Data), netName.Count);
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

inline bool HasAtom(Display* display, Window window, const char* property, const char* atomName)
{
    const Atom wanted = XInternAtom(display, atomName, False);
    const XProperty atoms(display, window, property, XA_ATOM, 16);
    for (unsigned long i = 0; i < atoms.Count; ++i)
        if (atoms.Atoms()[i] == wanted)
            return true;
    return false;
}
