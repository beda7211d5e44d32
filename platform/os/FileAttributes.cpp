/*
 * Two path queries: the attribute word comes from ReadFileEntry, and the device and inode come
 * from fstatat relative to where a PathAnchor sets the path.
 */
#include "platform/os/FileAttributes.h"

#include <sys/stat.h>

#include <string>

#include "platform/os/FileEntry.h"
#include "platform/os/PathAnchor.h"

DWORD GetFileAttributesA(LPCSTR fileName)
{
    if (!fileName || !*fileName)
        return INVALID_FILE_ATTRIBUTES;
    WIN32_FIND_DATAA entry;
    if (!ReadFileEntry(fileName, LastPathComponent(fileName), entry))
        return INVALID_FILE_ATTRIBUTES;
    return entry.dwFileAttributes;
}

BOOL GetFileIdentityA(LPCSTR fileName, std::uint64_t* device, std::uint64_t* inode)
{
    struct stat st {};
    PathAnchor at;
    // Flags 0 follows links, so the identity is the target's, not the link's.
    if (!fileName || !*fileName || !at.Set(fileName) || fstatat(at.Fd(), at.Rest(), &st, 0) != 0)
        return FALSE;
    if (device)
        *device = st.st_dev;
    if (inode)
        *inode = st.st_ino;
    return TRUE;
}
