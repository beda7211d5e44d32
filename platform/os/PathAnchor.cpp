#include "platform/os/PathAnchor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

static_assert(AT_FDCWD == -100, "PathAnchor's default start is AT_FDCWD");

PathAnchor::~PathAnchor()
{
    Close();
}

void PathAnchor::Close()
{
    if (FOwned)
        close(FFd);
    FOwned = false;
    FFd = AT_FDCWD;
}

bool PathAnchor::Set(const std::string& path, int startFd)
{
    Close();
    FFd = startFd;
    std::size_t start = 0;
    // Every piece handed to the kernel stays below PATH_MAX, NUL included.
    constexpr std::size_t limit = PATH_MAX - 1;
    while (path.size() - start > limit) {
        // The longest prefix that ends in a "/" (kept with it, so that a
        // leading "/" still means the root) and fits the limit.
        const std::size_t slash = path.rfind('/', start + limit - 1);
        if (slash == std::string::npos || slash < start) {
            Close();
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string piece = path.substr(start, slash + 1 - start);
        const int next = openat(FFd, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            const int saved = errno;
            Close();
            errno = saved;
            return false;
        }
        Close();
        FFd = next;
        FOwned = true;
        // Further "/" after a split name the same folder; left at the start
        // of the rest they would make it an absolute path.
        start = path.find_first_not_of('/', slash + 1);
        if (start == std::string::npos)
            start = path.size();
    }
    FRest = path.substr(start);
    // A path made of pieces only (it ended in "/" at a split) names the
    // folder the anchor holds.
    if (FRest.empty() && start > 0)
        FRest = ".";
    return true;
}

int OpenShortDirectoryAt(int startFd, const char* path)
{
    const int fd = openat(startFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return openat(startFd, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int OpenDirectoryAt(int startFd, const std::string& path)
{
    PathAnchor at;
    if (!at.Set(path, startFd))
        return -1;
    return OpenShortDirectoryAt(at.Fd(), at.Rest());
}
