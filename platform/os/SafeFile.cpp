#include "platform/os/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/os/DescriptorIo.h"
#include "platform/os/PathAnchor.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace {

[[noreturn]] void FailCreate(const std::string& path)
{
    throw EFCreateError(Format(SFCreateError, {path}));
}

// A descriptor that closes itself.
class ScopedFd {
public:
    explicit ScopedFd(int fd = -1) : FFd(fd) {}
    ~ScopedFd() { Reset(); }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int Get() const { return FFd; }
    void Reset(int fd = -1)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

// A short name for a temporary file, hidden and unlikely to be taken:
// ".tmp-" and eight letters or digits (13 bytes, whatever the target's name).
std::string TemporaryName()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char noise[8] {};
    if (getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
        auto t = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        t ^= static_cast<unsigned long long>(::getpid()) << 32;
        for (unsigned char& c : noise) {
            c = static_cast<unsigned char>(t);
            t = t * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }
    std::string name = ".tmp-";
    for (unsigned char c : noise)
        name += letters[c % (sizeof letters - 1)];
    return name;
}

constexpr int NameAttempts = 100;

// Gives the unnamed file fd (made with O_TMPFILE) the name `name` in the
// folder dirFd: -1 with errno EEXIST when the name is taken. /proc/self/fd
// names the file for any user; AT_EMPTY_PATH needs a capability, so it is
// only the second choice (for a system without /proc).
int LinkUnnamed(int fd, int dirFd, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    return ::linkat(fd, "", dirFd, name.c_str(), AT_EMPTY_PATH);
}

// Names the unnamed file fd with a fresh temporary name in dirFd.
bool LinkUnnamedTemporary(int fd, int dirFd, std::string& temp)
{
    for (int i = 0; i < NameAttempts; ++i) {
        temp = TemporaryName();
        if (LinkUnnamed(fd, dirFd, temp) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temp.clear();   // not ours
    return false;
}

// A new file of a fresh temporary name in dirFd, for a file system that has
// no unnamed files.
int CreateTemporary(int dirFd, mode_t mode, std::string& temp)
{
    for (int i = 0; i < NameAttempts; ++i) {
        temp = TemporaryName();
        const int fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    temp.clear();   // not ours
    return -1;
}

bool UnnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}

void WriteFileSafely(const std::string& path, std::string_view bytes)
{
    const std::string name = ExtractFileName(path);
    if (name.empty())
        FailCreate(path);
    const std::string folderPath = ExtractFilePath(path);
    // Every step is taken relative to the folder, opened once: a folder that
    // is renamed meanwhile still gets the file, and nothing is left in it.
    ScopedFd folder(OpenDirectoryAt(AT_FDCWD, folderPath.empty() ? std::string(".") : folderPath));
    if (folder.Get() < 0)
        FailCreate(path);
    const int dirFd = folder.Get();

    // An existing folder of that name must not be replaced by a file.
    struct stat existing {};
    const bool replacing = ::fstatat(dirFd, name.c_str(), &existing, 0) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        FailCreate(path);
    // The rename would replace a file whatever its own permissions say, so a
    // file that is protected against writing is not replaced: one without any
    // write bit (read-only, even for root) or one this user may not open for
    // writing. Opening it without truncating changes nothing in it.
    if (replacing) {
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            FailCreate(path);
        ScopedFd probe(::openat(dirFd, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (probe.Get() < 0)
            FailCreate(path);
    }

    // The data goes to a file without a name, which vanishes with its
    // descriptor however the process ends, and gets a name only when every
    // byte is stored. A file system without such files gets a short
    // temporary name instead (it fits beside any name the folder takes).
    // A new file gets 0666 less the umask from the kernel; a replaced one
    // keeps its permission bits.
    std::string temp;
    ScopedFd file(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const bool unnamed = file.Get() >= 0;
    if (!unnamed) {
        if (!UnnamedFilesUnsupported(errno))
            FailCreate(path);
        file.Reset(CreateTemporary(dirFd, 0666, temp));
        if (file.Get() < 0)
            FailCreate(path);
    }
    auto fail = [&] {
        if (!temp.empty())
            ::unlinkat(dirFd, temp.c_str(), 0);
        FailCreate(path);
    };
    const int fd = file.Get();
    if ((replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) ||
        !WriteFullyAt(fd, 0, bytes.data(), bytes.size()) || ::fsync(fd) != 0)
        fail();

    if (unnamed) {
        // A new file takes its name at once. A link cannot replace a file:
        // the complete file takes a temporary name and is renamed over it.
        if (!replacing) {
            if (LinkUnnamed(fd, dirFd, name) == 0)
                return;
            if (errno != EEXIST)
                fail();
        }
        if (!LinkUnnamedTemporary(fd, dirFd, temp))
            fail();
    }
    if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0)
        fail();
}
