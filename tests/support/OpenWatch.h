#pragma once
// Whether anything opened a file system entry, seen by the kernel's own
// notifications: a FIFO or a device node that was opened reports it, even
// when the open returned at once and the descriptor was closed straight away.
//
//   OpenWatch watch(fifoPath);
//   ... code that must not open it ...
//   EXPECT_FALSE(watch.Opened());
//
// The watch is on the entry itself (a link is not followed), set up when the
// object is made; Opened() tells whether an open happened since then (or
// since it was last asked). Throws
// std::runtime_error when the watch cannot be set up.

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

class OpenWatch {
public:
    explicit OpenWatch(const std::string& path) : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (FFd < 0 || inotify_add_watch(FFd, path.c_str(), IN_OPEN | IN_DONT_FOLLOW) < 0) {
            if (FFd >= 0)
                close(FFd);
            throw std::runtime_error("cannot watch " + path);
        }
    }
    ~OpenWatch() { close(FFd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Events are queued when the open happens, so whatever returned before
    // this call is seen.
    bool Opened() const
    {
        alignas(inotify_event) char events[4096];
        return read(FFd, events, sizeof events) > 0;
    }

private:
    int FFd;
};
