#include "platform/os/DirectoryOpener.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/os/PathAnchor.h"

namespace {

// Descriptors the process has open now (the limit when it cannot even open
// one more to count them; a few when there is nothing to count them by).
std::size_t DescriptorsInUse(std::size_t limit)
{
    DIR* d = opendir("/proc/self/fd");
    if (!d)
        return OutOfResources(errno) ? limit : 3;
    std::size_t n = 0;
    while (const dirent* e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n > 0 ? n - 1 : 0;   // less the one that lists them
}

std::size_t DescriptorsToKeep()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return DirectoryOpener::MaxKept;
    const auto soft = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t used = DescriptorsInUse(soft) + DirectoryOpener::Headroom;
    return std::clamp<std::size_t>(soft > used ? soft - used : 0, 1, DirectoryOpener::MaxKept);
}

}

DirectoryOpener::DirectoryOpener() : FKeptLimit(DescriptorsToKeep()) {}

DirectoryOpener::~DirectoryOpener()
{
    for (Kept& k : FKept)
        Release(k);
}

void DirectoryOpener::Release(Kept& kept)
{
    if (kept.Fd >= 0) {
        close(kept.Fd);
        --FOpen;
    }
    kept.Fd = -1;
    kept.Node.reset();
}

int DirectoryOpener::KeptFd(const DirectoryNode* node) const
{
    if (!node || node->Depth >= FKept.size())
        return -1;
    const Kept& k = FKept[node->Depth];
    return k.Node.get() == node ? k.Fd : -1;
}

void DirectoryOpener::Keep(const DirectoryNodePtr& node, int fd)
{
    const std::size_t depth = node->Depth;
    if (FKept.size() <= depth)
        FKept.resize(depth + 1);
    Release(FKept[depth]);
    FKept[depth].Node = node;
    FKept[depth].Fd = fd;
    ++FOpen;
    if (depth < FShallowest)
        FShallowest = depth;
    // Too many: the shallowest go first, as the walk does not come back up.
    // The one just kept stays: it is about to be used.
    for (std::size_t d = FShallowest; FOpen > FKeptLimit && d < FKept.size(); ++d)
        if (d != depth)
            Release(FKept[d]);
    while (FShallowest < FKept.size() && FKept[FShallowest].Fd < 0)
        ++FShallowest;
}

bool DirectoryOpener::MakeRoom(int inUse)
{
    if (!OutOfResources(errno) || FOpen == 0 || (FOpen == 1 && inUse >= 0))
        return false;
    // Fewer from now on: half of what was open when the limit was met.
    FKeptLimit = std::max<std::size_t>(1, FOpen / 2);
    for (Kept& k : FKept)
        if (k.Fd != inUse)
            Release(k);
    FShallowest = 0;
    while (FShallowest < FKept.size() && FKept[FShallowest].Fd < 0)
        ++FShallowest;
    return true;
}

int DirectoryOpener::OpenPath(const std::string& path)
{
    int fd = OpenDirectoryAt(AT_FDCWD, path);
    if (fd < 0 && MakeRoom(-1))
        fd = OpenDirectoryAt(AT_FDCWD, path);
    return fd;
}

int DirectoryOpener::OpenChild(int parentFd, const std::string& name)
{
    int fd = OpenShortDirectoryAt(parentFd, name.c_str());
    if (fd < 0 && MakeRoom(parentFd))
        fd = OpenShortDirectoryAt(parentFd, name.c_str());
    return fd;
}

int DirectoryOpener::Open(const DirectoryNodePtr& node, std::string_view path)
{
    if (!node) {
        errno = EINVAL;
        return -1;
    }
    if (const int fd = KeptFd(node.get()); fd >= 0)
        return fd;

    // Climb to where the opening can start: a kept ancestor, or one whose
    // path the kernel takes whole. The nodes passed on the way are opened
    // downwards from there, and kept.
    std::vector<const DirectoryNodePtr*> down;
    const DirectoryNodePtr* at = &node;
    std::size_t length = path.size();
    int fd = -1;
    for (;;) {
        const DirectoryNode& n = **at;
        if ((fd = KeptFd(&n)) >= 0)
            break;
        const bool parentKept = KeptFd(n.Parent.get()) >= 0;
        if (!n.Parent || (length < PATH_MAX && !parentKept)) {
            fd = OpenPath(std::string(path.substr(0, length)));
            if (fd < 0)
                return -1;
            Keep(*at, fd);
            break;
        }
        down.push_back(at);
        if (n.Name.size() > length) {
            errno = ENOENT;   // path is not the node's: nothing to open by
            return -1;
        }
        // The parent's path: what stands before the name, without the "/"
        // that joined them (the root keeps its own).
        length -= n.Name.size();
        while (length > 1 && path[length - 1] == '/')
            --length;
        at = &n.Parent;
    }
    while (!down.empty()) {
        const DirectoryNodePtr& child = *down.back();
        down.pop_back();
        fd = OpenChild(fd, child->Name);
        if (fd < 0)
            return -1;
        Keep(child, fd);
    }
    return fd;
}
