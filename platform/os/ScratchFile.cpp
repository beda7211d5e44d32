#include "platform/os/ScratchFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/os/DescriptorIo.h"

namespace {

std::string ScratchFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

int OpenUnnamed(const std::string& folder)
{
#ifdef O_TMPFILE
    const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
#endif
    // A unique name, removed at once: only the descriptor leads to the file.
    std::string name = folder + "/rupinako-XXXXXX";
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor >= 0)
        ::unlink(name.c_str());
    return descriptor;
}

// Gives the file its size and the disk space for all of it, so that a full
// or small file system (or a limit on file sizes) shows now, while the
// caller can still keep its data elsewhere, rather than as a failed write
// halfway through. A file system that cannot reserve space gets a file that
// reads as zeros and takes no disk until written; its writes may still fail.
bool Reserve(int descriptor, std::uint64_t size)
{
    if (size == 0)
        return true;
    if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        errno = EFBIG;
        return false;
    }
    int result;
    do
        result = ::fallocate(descriptor, 0, 0, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    return ::ftruncate(descriptor, static_cast<off_t>(size)) == 0;
}

}

std::unique_ptr<ScratchFile> ScratchFile::Create(std::uint64_t size) noexcept
{
    try {
        const int descriptor = OpenUnnamed(ScratchFolder());
        if (descriptor < 0)
            return nullptr;
        if (!Reserve(descriptor, size)) {
            ::close(descriptor);
            return nullptr;
        }
        return std::unique_ptr<ScratchFile>(new ScratchFile(descriptor));
    } catch (...) {
        return nullptr;
    }
}

ScratchFile::~ScratchFile()
{
    ::close(FDescriptor);
}

bool ScratchFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const noexcept
{
    return ReadFullyAt(FDescriptor, offset, buffer, count) == static_cast<std::int64_t>(count);
}

bool ScratchFile::WriteAt(std::uint64_t offset, const void* data, std::size_t count) noexcept
{
    return WriteFullyAt(FDescriptor, offset, data, count);
}
