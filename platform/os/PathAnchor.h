#pragma once
// A path of any length, made usable by the *at system calls.
//
// The system refuses whole paths of PATH_MAX bytes or more. A PathAnchor
// splits such a path at "/" into pieces below that limit: it opens the
// folder named by all but the last piece (each piece relative to the one
// before, as the kernel would walk the whole path) and keeps that
// descriptor as Fd(), so that (Fd(), Rest()) names the same object as the
// path does from the start descriptor. A path below the limit is not opened
// at all: Fd() is then the start descriptor (AT_FDCWD by default) and
// Rest() the path itself.
//
//   PathAnchor at;
//   if (at.Set(path)) statx(at.Fd(), at.Rest(), ...);
//
// Ownership: the anchor owns the descriptor it opened and closes it when it
// is set again or goes away; a start descriptor stays the caller's. Not
// copyable.
//
// Failure: Set returns false (errno set) when a folder on the way cannot be
// opened or a single component is itself too long; nothing raises.

#include <string>

#include "platform/rtl/Export.h"

class RUPINAKO_API PathAnchor {
public:
    PathAnchor() = default;
    ~PathAnchor();
    PathAnchor(const PathAnchor&) = delete;
    PathAnchor& operator=(const PathAnchor&) = delete;

    bool Set(const std::string& path, int startFd = -100 /* AT_FDCWD */);
    int Fd() const { return FFd; }
    const char* Rest() const { return FRest.c_str(); }

private:
    void Close();

    int FFd = -100;
    bool FOwned = false;
    std::string FRest;
};

// Opens the directory that path names (relative to startFd), whatever its
// length: for reading its entries where that is allowed, else (O_PATH) only
// to reach what is in it. A new descriptor the caller closes, or -1 (errno
// set) when it is no directory or cannot be opened at all.
RUPINAKO_API int OpenDirectoryAt(int startFd, const std::string& path);
// The same for a path below PATH_MAX, handed to the kernel whole.
RUPINAKO_API int OpenShortDirectoryAt(int startFd, const char* path);
