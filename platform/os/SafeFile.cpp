#include "platform/os/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/os/DescriptorIo.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace {

[[noreturn]] void FailCreate(const std::string& path)
{
    throw EFCreateError(Format(SFCreateError, {path}));
}

}

void WriteFileSafely(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.back() == '/')
        FailCreate(path);
    // An existing folder of that name must not be replaced by a file.
    struct stat existing {};
    bool replacing = ::stat(path.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        FailCreate(path);
    // The rename would replace a file whatever its own permissions say, so a
    // file that is protected against writing is not replaced: one without any
    // write bit (read-only, even for root) or one this user may not open for
    // writing. Opening it without truncating changes nothing in it.
    if (replacing) {
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            FailCreate(path);
        int probe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0)
            FailCreate(path);
        ::close(probe);
    }

    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        FailCreate(path);
    std::string temp(name.data());

    mode_t mode;
    if (replacing) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteFullyAt(fd, 0, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        FailCreate(path);
    }
}
