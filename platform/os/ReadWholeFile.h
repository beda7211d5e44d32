#pragma once
// Reading a whole file into memory in one buffer, in as few system calls as
// the file allows.
//
// ReadWholeFile(fileName, limit, bytes) fills bytes with the file's contents
// and returns true; it returns false, reading nothing more, when the file
// holds more than limit bytes. The file is opened as a ReadableFile: a folder,
// a FIFO, a socket, a device, a missing, vanished or unreadable file raises
// EFOpenError "ファイル <fileName> は開けません" at once, without waiting.
//
// ReadUnchangedFile(fileName, identity) returns the whole contents of the
// file that had identity (same device, inode, size and modification time),
// read again for a picture that kept only its name; a file that changed,
// vanished or cannot be read in full raises that same EFOpenError.

#include <cstddef>
#include <string>

#include "platform/rtl/Export.h"

struct FileIdentity;

RUPINAKO_API bool ReadWholeFile(const std::string& fileName, std::size_t limit, std::string& bytes);
RUPINAKO_API std::string ReadUnchangedFile(const std::string& fileName, const FileIdentity& identity);
