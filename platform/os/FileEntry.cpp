/*
 * Fills a WIN32_FIND_DATAA from statx, relative to an open directory or through a PathAnchor for a
 * full path. Times are converted to 100 ns ticks since 1601, and LastPathComponent supplies the
 * entry name for callers that have only a path.
 */
#include "platform/os/FileEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstring>

#include "platform/os/PathAnchor.h"

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t EpochDelta = 11644473600LL;

FILETIME ToFileTime(const struct statx_timestamp& t)
{
    // Times before 1601 cannot be written as a file time: zero, "no time".
    if (t.tv_sec < -EpochDelta)
        return FILETIME{0, 0};
    // 1970-01-01 00:00:00.5 gives 11644473600 * 10^7 + 5000000 ticks.
    const auto ticks = static_cast<std::uint64_t>(t.tv_sec + EpochDelta) * 10000000ULL + t.tv_nsec / 100;
    return UInt64ToFileTime(ticks);
}

}

std::string LastPathComponent(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    // For "a/b//", end becomes 3, the slash found is at 1, and the result is "b"; for "/", end is
    // 0, which gives "".
    const std::size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
    const std::size_t start = slash == std::string::npos || end == 0 ? 0 : slash + 1;
    return path.substr(start, end - start);
}

bool ReadFileEntry(const std::string& path, const std::string& name, WIN32_FIND_DATAA& entry)
{
    if (path.empty())
        return false;
    PathAnchor at;
    return at.Set(path) && ReadFileEntryAt(at.Fd(), at.Rest(), name, entry);
}

bool ReadFileEntryAt(int dirFd, const char* path, const std::string& name, WIN32_FIND_DATAA& entry)
{
    // The equal case is refused because cFileName must keep a zero byte after the name, which the
    // memset leaves.
    if (!*path || name.size() >= sizeof entry.cFileName)
        return false;
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;
    struct statx st {};
    bool broken = false;
    // The first statx follows links; when it fails, looking at the link itself tells a broken link
    // apart from a missing path.
    if (statx(dirFd, path, 0, mask, &st) != 0) {
        if (statx(dirFd, path, AT_SYMLINK_NOFOLLOW, mask, &st) != 0 || !S_ISLNK(st.stx_mode))
            return false;
        broken = true;
    }

    std::memset(&entry, 0, sizeof entry);
    std::memcpy(entry.cFileName, name.data(), name.size());
    DWORD attributes = 0;
    if (broken) {
        attributes = FILE_ATTRIBUTE_ARCHIVE;
    } else {
        if (S_ISDIR(st.stx_mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        else if (S_ISREG(st.stx_mode))
            attributes |= FILE_ATTRIBUTE_ARCHIVE;
        else
            attributes |= FILE_ATTRIBUTE_SYSTEM;
        // 0222 is the owner, group and other write bits together.
        if ((st.stx_mode & 0222) == 0)
            attributes |= FILE_ATTRIBUTE_READONLY;
        entry.nFileSizeHigh = static_cast<DWORD>(st.stx_size >> 32);
        entry.nFileSizeLow = static_cast<DWORD>(st.stx_size & 0xFFFFFFFF);
    }
    if (!name.empty() && name[0] == '.')
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    entry.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;

    // Creation time is used only when the file system reports a birth time; otherwise the memset
    // leaves it zero.
    if (st.stx_mask & STATX_BTIME)
        entry.ftCreationTime = ToFileTime(st.stx_btime);
    entry.ftLastAccessTime = ToFileTime(st.stx_atime);
    entry.ftLastWriteTime = ToFileTime(st.stx_mtime);
    entry.ullDevice = makedev(st.stx_dev_major, st.stx_dev_minor);   // as stat() gives st_dev
    entry.ullInode = st.stx_ino;
    return true;
}
