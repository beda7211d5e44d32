#include "platform/os/ReadableFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/DescriptorIo.h"
#include "platform/os/PathAnchor.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

ReadableFile::ReadableFile(const std::string& fileName) : FFileName(fileName)
{
    // A path of PATH_MAX bytes or more is taken in pieces: the file is opened
    // relative to its folder, as the walker that found it lists that folder.
    PathAnchor at;
    if (!at.Set(fileName))
        Fail();
    // What the name leads to (links followed) is looked at before it is
    // opened, so that a device named like a picture is refused without its
    // driver ever running an open.
    struct stat entry {};
    if (::fstatat(at.Fd(), at.Rest(), &entry, 0) != 0 || !S_ISREG(entry.st_mode))
        Fail();
    // The entry may be replaced between the look and the open, so the
    // descriptor is checked again. O_NONBLOCK makes opening a FIFO swapped in
    // without a writer return at once (it is cleared again once the
    // descriptor is seen to be a file, so reads wait for data as usual);
    // O_NOCTTY keeps a terminal from becoming our controlling terminal.
    FFd = ::openat(at.Fd(), at.Rest(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (FFd < 0)
        Fail();
    struct stat info {};
    const int flags = ::fcntl(FFd, F_GETFL);
    if (::fstat(FFd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(FFd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(FFd);
        FFd = -1;
        Fail();
    }
    FIdentity.Device = static_cast<std::uint64_t>(info.st_dev);
    FIdentity.Inode = static_cast<std::uint64_t>(info.st_ino);
    FIdentity.Size = static_cast<std::uint64_t>(info.st_size);
    FIdentity.ModifiedSeconds = info.st_mtim.tv_sec;
    FIdentity.ModifiedNanoseconds = info.st_mtim.tv_nsec;
}

// Delegating: the descriptor is closed by the destructor when the check fails.
ReadableFile::ReadableFile(const std::string& fileName, const FileIdentity& identity) : ReadableFile(fileName)
{
    if (!(FIdentity == identity))
        Fail();
}

ReadableFile::~ReadableFile()
{
    if (FFd >= 0)
        ::close(FFd);
}

void ReadableFile::Fail() const
{
    throw EFOpenError(Format(SFOpenError, {FFileName}));
}

bool ReadableFile::ReadToEnd(std::size_t limit, std::string& bytes)
{
    if (FIdentity.Size > limit)
        return false;
    // One byte over the limit shows that the file holds more than it allows;
    // without a limit the buffer still never grows past what a string holds.
    const std::size_t ceiling = std::min(limit, bytes.max_size() - 1) + 1;
    // One spare byte shows whether the file grew since it was opened.
    bytes.assign(static_cast<std::size_t>(FIdentity.Size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > limit || bytes.size() == ceiling)
                return false;
            bytes.resize(bytes.size() > ceiling / 2 ? ceiling : bytes.size() * 2);
        }
        const std::size_t wanted = bytes.size() - filled;
        const std::size_t got = ReadAt(filled, bytes.data() + filled, wanted);
        filled += got;
        if (got < wanted)
            break;
    }
    bytes.resize(filled);
    return true;
}

std::size_t ReadableFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count)
{
    const std::int64_t filled = ReadFullyAt(FFd, offset, buffer, count);
    if (filled < 0)
        Fail();
    return static_cast<std::size_t>(filled);
}
