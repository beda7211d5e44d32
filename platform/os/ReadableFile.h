#pragma once
// A user's file opened for reading, never blocking on what is not a file.
//
// The constructor looks at what fileName leads to (links followed) before
// opening it: anything but a regular file (a folder, a FIFO, a socket, a
// device, or a link to one of them), and a missing or unreadable file,
// raises EFOpenError "ファイル <fileName> は開けません" without being opened,
// and nothing is left open. The opened descriptor is checked once more (the
// entry may be replaced in between), and the open never waits (a FIFO
// swapped in without a writer). fileName may be of any length: a path of
// PATH_MAX bytes or more is opened relative to its folder (PathAnchor). The
// object owns the descriptor and closes it.
//
// Identity() describes the file as it was when opened (device, inode, size,
// modification time), so that a later reader can tell whether a name still
// leads to the same, unchanged file.
//
// The file may change while it is read (another program writing it): reads
// return what is there at the time, so a file that shrank gives fewer bytes
// and one that grew gives more, never more than a caller's buffer holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/Export.h"

struct RUPINAKO_API FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class RUPINAKO_API ReadableFile {
public:
    explicit ReadableFile(const std::string& fileName);
    // Opens fileName again only while it is the file that had identity
    // (same device, inode, size and modification time); a file that changed,
    // vanished or was replaced raises EFOpenError like one that cannot be read.
    ReadableFile(const std::string& fileName, const FileIdentity& identity);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    int Descriptor() const { return FFd; }
    // The size the file had when it was opened.
    std::uint64_t SizeWhenOpened() const { return FIdentity.Size; }
    const FileIdentity& Identity() const { return FIdentity; }

    // Reads the whole file, from its start to its end as it is now, into
    // bytes and returns true; returns false, reading nothing more, as soon as the file
    // holds more than limit bytes. A failing read raises EFOpenError.
    bool ReadToEnd(std::size_t limit, std::string& bytes);

    // Reads up to count bytes at offset, returning how many arrived (fewer at
    // the end of the file). A failing read raises EFOpenError.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);

private:
    [[noreturn]] void Fail() const;

    std::string FFileName;
    int FFd = -1;
    FileIdentity FIdentity;
};
