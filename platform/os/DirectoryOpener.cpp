#include "platform/os/DirectoryOpener.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>

#include "platform/os/PathAnchor.h"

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
    for (std::size_t d = FShallowest; FOpen > MaxKept && d < FKept.size(); ++d)
        if (d != depth)
            Release(FKept[d]);
    while (FShallowest < FKept.size() && FKept[FShallowest].Fd < 0)
        ++FShallowest;
}

int DirectoryOpener::Open(const DirectoryNodePtr& node, std::string_view path)
{
    if (!node)
        return -1;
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
            fd = OpenDirectoryAt(AT_FDCWD, std::string(path.substr(0, length)));
            if (fd < 0)
                return -1;
            Keep(*at, fd);
            break;
        }
        down.push_back(at);
        if (n.Name.size() > length)
            return -1;   // path is not the node's: nothing to open by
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
        fd = OpenShortDirectoryAt(fd, child->Name.c_str());
        if (fd < 0)
            return -1;
        Keep(child, fd);
    }
    return fd;
}
