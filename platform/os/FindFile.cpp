#include "platform/os/FindFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/os/FileEntry.h"
#include "platform/os/FileMask.h"
#include "platform/os/OutOfResources.h"
#include "platform/os/PathAnchor.h"
#include "platform/rtl/FilePath.h"

namespace {

struct FindState {
    int DirFd = -1;   // the listed folder
    bool OwnsDirFd = false;
    bool DirectoriesOnly = false;
    std::vector<std::string> Names;   // still to examine, in order
    std::size_t Next = 0;

    FindState() = default;
    FindState(const FindState&) = delete;
    FindState& operator=(const FindState&) = delete;
    ~FindState()
    {
        if (OwnsDirFd && DirFd >= 0)
            close(DirFd);
    }
};

bool IsRootDirectory(int dirFd)
{
    struct stat d {}, root {};
    return fstat(dirFd, &d) == 0 && stat("/", &root) == 0 && d.st_dev == root.st_dev && d.st_ino == root.st_ino;
}

// Could the entry be a directory, judging by the type the listing gives?
// Links and entries of unknown type have to be examined to tell.
bool MayBeDirectory(unsigned char type)
{
    return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

// The names in the folder open as dirFd that match mask (and, with
// directoriesOnly, may be directories), sorted, "." and ".." first unless
// left out. False (errno set) when the folder cannot be read at all, or the
// process runs out of descriptors or memory while reading it; any other read
// error ends the listing like its end: what was read stands.
bool ListMatches(int dirFd, const std::string& mask, bool directoriesOnly, bool noDots,
                 std::vector<std::string>& names)
{
    // Read from the start. A descriptor that may not read (O_PATH) gets one
    // that may, where the folder allows it.
    int readFd = dirFd;
    if (lseek(dirFd, 0, SEEK_SET) != 0) {
        readFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (readFd < 0)
            return false;
    }
    bool dot = false, dotDot = false, failed = false;
    const bool everything = mask == "*.*";
    constexpr std::size_t bufferSize = 64 * 1024;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[bufferSize]);
    if (!buffer) {
        failed = true;
        errno = ENOMEM;
    }
    while (buffer) {
        const ssize_t got = getdents64(readFd, buffer.get(), bufferSize);
        if (got < 0 && OutOfResources(errno))
            failed = true;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buffer.get() + at);
            at += e->d_reclen;
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                (name[1] ? dotDot : dot) = true;
                continue;
            }
            if (directoriesOnly && !MayBeDirectory(e->d_type))
                continue;
            if (everything || MatchesFileMask(name, mask))
                names.emplace_back(name);
        }
    }
    if (readFd != dirFd) {
        const int saved = errno;
        close(readFd);
        errno = saved;
    }
    if (failed)
        return false;
    std::sort(names.begin(), names.end(), FileNameLess);
    if (!noDots && (dot || dotDot) && !IsRootDirectory(dirFd)) {
        std::vector<std::string> first;
        if (dot && MatchesFileMask(".", mask))
            first.push_back(".");
        if (dotDot && MatchesFileMask("..", mask))
            first.push_back("..");
        names.insert(names.begin(), first.begin(), first.end());
    }
    return true;
}

// The next entry of state that can still be examined (and is what it must
// be). False at the end (errno ENOENT), or when the process runs out of
// memory examining one (errno tells): that entry is not passed over.
bool ReadNext(FindState& state, WIN32_FIND_DATAA& data)
{
    while (state.Next < state.Names.size()) {
        const std::string& name = state.Names[state.Next];
        if (!ReadFileEntryAt(state.DirFd, name.c_str(), name, data)) {
            if (OutOfResources(errno))
                return false;
            ++state.Next;
            continue;
        }
        ++state.Next;
        if (state.DirectoriesOnly && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        return true;
    }
    errno = ENOENT;
    return false;
}

bool IsDotName(const std::string& name)
{
    return name == "." || name == "..";
}

}

BOOL GetFileEntryA(LPCSTR path, WIN32_FIND_DATAA* findFileData)
{
    if (!path || !findFileData)
        return FALSE;
    const std::string p = path;
    if (p.empty() || p.back() == '/')
        return FALSE;
    return ReadFileEntry(p, LastPathComponent(p), *findFileData) ? TRUE : FALSE;
}

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findFileData)
{
    return FindFirstFileAtA(AT_FDCWD, fileName, 0, findFileData);
}

HANDLE FindFirstFileAtA(int dirFd, LPCSTR fileName, DWORD flags, WIN32_FIND_DATAA* findFileData)
{
    errno = ENOENT;
    if (!fileName || !findFileData)
        return INVALID_HANDLE_VALUE;
    const std::string pattern = fileName;
    if (pattern.empty() || pattern.back() == '/')
        return INVALID_HANDLE_VALUE;
    const std::string dirPart = ExtractFilePath(pattern);
    const std::string mask = pattern.substr(dirPart.size());
    const bool noDots = (flags & FIND_NO_DOT_ENTRIES) != 0;
    if (noDots && IsDotName(mask))
        return INVALID_HANDLE_VALUE;

    auto state = std::make_unique<FindState>();
    state->DirectoriesOnly = (flags & FIND_DIRECTORIES_ONLY) != 0;
    if (dirPart.empty() && dirFd != AT_FDCWD) {
        state->DirFd = dirFd;
    } else {
        // A folder that may not be listed still serves to look a plain name up.
        state->DirFd = OpenDirectoryAt(dirFd, dirPart.empty() ? std::string(".") : dirPart);
        if (state->DirFd < 0)
            return INVALID_HANDLE_VALUE;
        state->OwnsDirFd = true;
    }
    if (HasWildcards(mask)) {
        if (!ListMatches(state->DirFd, mask, state->DirectoriesOnly, noDots, state->Names))
            return INVALID_HANDLE_VALUE;
    } else {
        const bool found = ReadFileEntryAt(state->DirFd, mask.c_str(), mask, *findFileData);
        if (found && (!state->DirectoriesOnly || (findFileData->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)))
            return state.release();
        if (!found && OutOfResources(errno))
            return INVALID_HANDLE_VALUE;
        // Names match without regard to ASCII case, also a plain one: when
        // the exact name is not there, the first entry equal to it that way.
        if (!ListMatches(state->DirFd, mask, state->DirectoriesOnly, true, state->Names))
            return INVALID_HANDLE_VALUE;
        if (state->Names.size() > 1)
            state->Names.resize(1);
    }
    if (!ReadNext(*state, *findFileData))
        return INVALID_HANDLE_VALUE;
    return state.release();
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findFileData)
{
    errno = ENOENT;
    if (!findFile || findFile == INVALID_HANDLE_VALUE || !findFileData)
        return FALSE;
    return ReadNext(*static_cast<FindState*>(findFile), *findFileData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE findFile)
{
    if (!findFile || findFile == INVALID_HANDLE_VALUE)
        return FALSE;
    delete static_cast<FindState*>(findFile);
    return TRUE;
}
