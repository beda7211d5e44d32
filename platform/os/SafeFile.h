#pragma once
// Writing a file without ever leaving a damaged one behind.
//
// WriteFileSafely(path, bytes) opens path's folder once and does every step
// relative to it. The bytes go to a new file in that folder that has no name
// yet (so the final rename cannot cross file systems, and a process stopped
// by a signal meanwhile leaves nothing behind); it is flushed to disk and
// given path's name only when every byte is stored: linked under it, or,
// when a file already has the name, linked under a short temporary name and
// renamed over that file at once. Where the file system has no unnamed files
// (or the system cannot name one: no /proc), the data goes to a short
// temporary name (".tmp-" and 8 characters) from the start. So any name the folder takes can be written, and a folder
// renamed meanwhile gets the file under its new name with nothing left over.
// A process killed meanwhile leaves nothing, but for the two system calls
// between linking a complete file under its temporary name and renaming it
// (or, without unnamed files, from the start).
// On any failure the temporary file is removed, a file that already had the
// name is left exactly as it was, and EFCreateError "ファイル <path> を作成できません"
// is raised. An existing file that is protected against writing (no write
// bit at all, or none that lets this user write it) is not replaced either:
// that too raises EFCreateError and leaves the file alone. A new file gets
// the usual mode (0666 less the umask); a file that is replaced keeps its
// permission bits.

#include <string>
#include <string_view>

#include "platform/rtl/Export.h"

RUPINAKO_API void WriteFileSafely(const std::string& path, std::string_view bytes);
