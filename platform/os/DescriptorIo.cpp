/*
 * Both functions loop a positioned pread or pwrite at offset plus the bytes done so far until the
 * range is complete. A signal that interrupts a call only causes a retry.
 */
#include "platform/os/DescriptorIo.h"

#include <cerrno>

#include <unistd.h>

std::int64_t ReadFullyAt(int fd, std::uint64_t offset, void* buffer, std::size_t count) noexcept
{
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + filled, count - filled,
                                  static_cast<off_t>(offset + filled));
        // EINTR means the signal came before any byte moved, so the same position is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        // Zero bytes means end of file; for example, asking 100 with 60 left returns 60.
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(filled);
}

bool WriteFullyAt(int fd, std::uint64_t offset, const void* data, std::size_t count) noexcept
{
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = ::pwrite(fd, static_cast<const char*>(data) + written, count - written,
                                   static_cast<off_t>(offset + written));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write makes no progress and would loop forever, so it fails like an error.
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}
