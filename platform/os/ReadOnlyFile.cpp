/*
 * Opens a regular file for reading without blocking, records its device, inode, size and
 * modification time at open, and reads it either from the current position (Read, ReadRest) or at
 * given offsets (ReadAt). Both read loops retry on EINTR, stop short only at end of file, and
 * raise EFOpenError through Fail on any other error.
 */
#include "platform/os/ReadOnlyFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

ReadOnlyFile::ReadOnlyFile(const std::string& fileName) : FFileName(fileName)
{
    // Non-blocking, so that a FIFO or a device never holds the program up;
    // anything but a regular file is refused right after.
    FFd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (FFd < 0)
        Fail();
    struct stat info {};
    // The descriptor is closed before Fail because a throwing constructor never runs the
    // destructor.
    if (::fstat(FFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(FFd);
        Fail();
    }
    FIdentity.Device = static_cast<std::uint64_t>(info.st_dev);
    FIdentity.Inode = static_cast<std::uint64_t>(info.st_ino);
    FIdentity.Size = static_cast<std::uint64_t>(info.st_size);
    FIdentity.ModifiedSeconds = info.st_mtim.tv_sec;
    FIdentity.ModifiedNanoseconds = info.st_mtim.tv_nsec;
}

ReadOnlyFile::~ReadOnlyFile()
{
    ::close(FFd);
}

void ReadOnlyFile::Fail() const
{
    throw EFOpenError(Format(SFOpenError, {FFileName}));
}

std::size_t ReadOnlyFile::Read(void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t filled = 0;
    while (filled < count) {
        ssize_t n = ::read(FFd, out + filled, count - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail();
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t filled = 0;
    while (filled < count) {
        // pread leaves the file position alone, so ReadAt calls do not move where Read continues.
        ssize_t n = ::pread(FFd, out + filled, count - filled, static_cast<off_t>(offset + filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail();
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

bool ReadOnlyFile::ReadRest(std::size_t limit, std::string& bytes)
{
    // One spare byte shows whether the file grew since it was opened.
    bytes.assign(static_cast<std::size_t>(std::min<std::uint64_t>(FIdentity.Size, limit)) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // Buffer full: it doubles, capped at limit + 1; for Size 10 and limit 100 it goes 11, 22,
        // 44, 88, 101, and 101 bytes filled means more than limit, so false.
        if (filled == bytes.size()) {
            if (bytes.size() > limit)
                return false;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        std::size_t n = Read(bytes.data() + filled, bytes.size() - filled);
        // Read returns fewer bytes only at end of file, so 0 here means nothing is left.
        if (n == 0)
            break;
        filled += n;
    }
    bytes.resize(filled);
    return true;
}
