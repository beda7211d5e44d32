#pragma once
// Opens the directories of one walk, each relative to the directory it was
// found in, so that neither depth nor path length matters and the kernel
// never walks the folders above again.
//
//   DirectoryOpener opener;
//   const int fd = opener.Open(node, fullPath);   // a directory descriptor or -1
//   if (fd >= 0) find.FirstAt(fd, "*.*", 0, entry) ...
//
// The walk visits directories level by level, and the children of one
// directory one after the other. So the opener keeps, for each depth, the
// directory it opened last there: a directory whose parent is the one kept
// is opened from it with one call. Otherwise it is opened by its path when
// that is short enough, and from its nearest kept ancestor when it is not.
// Only so many descriptors are kept (the deepest ones), so that a chain of
// any depth stays within the process's descriptor limit: what the limit
// (RLIMIT_NOFILE) leaves free when the opener is made, less Headroom for
// the program's other files (pictures being loaded, their scratch files, a
// file being written, the enumeration's own), at least one and at most
// MaxKept. Should the process still run out of descriptors, the opener
// closes every one it keeps but the one it opens from, keeps fewer from
// then on, and tries once more.
//
// A descriptor reads the directory's entries where that is allowed (else it
// is O_PATH: it only reaches what is in it; see OpenDirectoryAt).
//
// Ownership: the opener owns every descriptor it returns; one stays valid
// until the next Open or until the opener goes away. Not copyable.
//
// Failure: Open returns -1 (errno set) when the directory cannot be reached
// (removed meanwhile, no permission, no directory) or the process has run
// out of descriptors or memory (OutOfResources(errno)); nothing raises.

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/DirectoryNode.h"
#include "platform/os/OutOfResources.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API DirectoryOpener {
public:
    static constexpr std::size_t MaxKept = 64;
    static constexpr std::size_t Headroom = 16;

    DirectoryOpener();
    ~DirectoryOpener();
    DirectoryOpener(const DirectoryOpener&) = delete;
    DirectoryOpener& operator=(const DirectoryOpener&) = delete;

    // path is node's full path: parent's path (with or without a "/" at its
    // end) followed by node's name; for a start node, any path of it.
    int Open(const DirectoryNodePtr& node, std::string_view path);

    // How many descriptors it keeps at most.
    std::size_t KeptLimit() const { return FKeptLimit; }

private:
    struct Kept {
        DirectoryNodePtr Node;   // held, so that its address cannot come back as another node
        int Fd = -1;
    };

    int KeptFd(const DirectoryNode* node) const;
    void Keep(const DirectoryNodePtr& node, int fd);
    void Release(Kept& kept);
    // The open calls, retried once with fewer kept when descriptors run out.
    int OpenPath(const std::string& path);
    int OpenChild(int parentFd, const std::string& name);
    bool MakeRoom(int inUse);

    std::vector<Kept> FKept;       // by depth
    std::size_t FOpen = 0;         // descriptors in FKept
    std::size_t FShallowest = 0;   // every Kept at a smaller depth is closed
    std::size_t FKeptLimit;
};
