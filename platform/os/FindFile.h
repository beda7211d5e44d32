#pragma once
// Directory enumeration: FindFirstFileA / FindNextFileA / FindClose.
//
// A pattern is a directory part and a mask ("/photos/*.jpg"; no "/" means
// the current directory). The directory part is taken literally, at any
// length (see PathAnchor.h); the mask is matched as FileMask.h says. A
// folder that may be searched but not listed still finds a plain name in
// it. Entries come sorted by FileNameLess, "." and ".." first when the mask
// matches them (a root directory has neither, as a drive root has none). A mask without wildcards names one entry: the
// exact name when it exists, else the first entry equal to it without regard
// to ASCII case. A pattern ending in "/" finds nothing. Entries are described
// as FileEntry.h says. The whole listing is read when the enumeration is
// opened, so its order is stable; an entry removed meanwhile is passed over.
//
// Ownership: the HANDLE that FindFirstFileA returns belongs to the caller,
// who closes it with FindClose (or holds it in a ScopedFind).
//
// Failure: FindFirstFileA returns INVALID_HANDLE_VALUE when nothing matches
// or the directory cannot be read (missing, not a directory, no permission);
// FindNextFileA returns FALSE at the end; FindClose returns FALSE for a handle
// that is not open. Nothing raises. After INVALID_HANDLE_VALUE or FALSE,
// errno tells why: ENOENT when nothing (more) matches; another value when the
// directory could not be read, OutOfResources(errno) (OutOfResources.h) when
// the process ran out of descriptors or memory reading the directory or an
// entry of it, which is no end of the listing (the entry is not passed over).

#include "platform/os/WinTypes.h"
#include "platform/rtl/Export.h"

RUPINAKO_API HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findFileData);

// Linux only: FindFirstFileA with the pattern taken relative to the open
// directory dirFd (AT_FDCWD: the current directory), so that a walk need not
// hand the kernel whole paths. A pattern without a "/" lists dirFd itself,
// which must then stay open until FindClose (the enumeration reads it from
// its start and examines the entries relative to it); with a directory part
// the handle opens a descriptor of its own. flags narrow the entries:
inline constexpr DWORD FIND_DIRECTORIES_ONLY = 1;   // only directories; other entries are passed
                                                     // over unexamined where the listing gives their type
inline constexpr DWORD FIND_NO_DOT_ENTRIES = 2;     // leave "." and ".." out
RUPINAKO_API HANDLE FindFirstFileAtA(int dirFd, LPCSTR fileName, DWORD flags, WIN32_FIND_DATAA* findFileData);
RUPINAKO_API BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findFileData);
RUPINAKO_API BOOL FindClose(HANDLE findFile);

// Linux only: the entry for path itself, with every character of its last
// component taken literally ("*" and "?" are ordinary in Linux names). FALSE
// when path cannot be examined or ends in "/".
RUPINAKO_API BOOL GetFileEntryA(LPCSTR path, WIN32_FIND_DATAA* findFileData);
