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

// Whether linking an unnamed file failed because this system cannot do it
// at all (neither /proc nor the capability): ENOENT or EPERM. A folder
// removed meanwhile says ENOENT too; trying with a name then fails as well.
bool UnnamedFilesCannotBeLinked(int error)
{
    return error == ENOENT || error == EPERM;
}

// Writes bytes to fd, a replaced file's permission bits first, and flushes
// them to disk.
bool Fill(int fd, const struct stat* replaced, std::string_view bytes)
{
    return (!replaced || ::fchmod(fd, replaced->st_mode & 07777) == 0) &&
           WriteFullyAt(fd, 0, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
}

enum class Naming { Done, Failed, Impossible };

// Gives the complete unnamed file fd the name `name` in dirFd. A new file
// takes its name at once. A link cannot replace a file: the file takes a
// temporary name and is renamed over the other at once.
Naming NameUnnamed(int fd, int dirFd, const std::string& name, bool replacing)
{
    if (!replacing) {
        if (LinkUnnamed(fd, dirFd, name) == 0)
            return Naming::Done;
        if (errno != EEXIST)
            return UnnamedFilesCannotBeLinked(errno) ? Naming::Impossible : Naming::Failed;
    }
    std::string temp;
    if (!LinkUnnamedTemporary(fd, dirFd, temp))
        return UnnamedFilesCannotBeLinked(errno) ? Naming::Impossible : Naming::Failed;
    if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) == 0)
        return Naming::Done;
    ::unlinkat(dirFd, temp.c_str(), 0);
    return Naming::Failed;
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
    const struct stat* replaced = replacing ? &existing : nullptr;

    // The data goes to a file without a name, which vanishes with its
    // descriptor however the process ends, and gets a name only when every
    // byte is stored. A new file gets 0666 less the umask from the kernel; a
    // replaced one keeps its permission bits.
    {
        ScopedFd unnamed(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (unnamed.Get() < 0) {
            if (!UnnamedFilesUnsupported(errno))
                FailCreate(path);
        } else {
            if (!Fill(unnamed.Get(), replaced, bytes))
                FailCreate(path);
            const Naming naming = NameUnnamed(unnamed.Get(), dirFd, name, replacing);
            if (naming == Naming::Done)
                return;
            if (naming == Naming::Failed)
                FailCreate(path);
        }
    }
    // A file system without unnamed files, or a system that cannot name
    // them: a short temporary name from the start (it fits beside any name
    // the folder takes), renamed over the target when complete.
    std::string temp;
    ScopedFd file(CreateTemporary(dirFd, 0666, temp));
    if (file.Get() < 0)
        FailCreate(path);
    if (!Fill(file.Get(), replaced, bytes) || ::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        FailCreate(path);
    }
}
