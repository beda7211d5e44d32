#pragma once
// ReadOnlyFile: a user's picture file, open for reading in parts.
//
// The constructor opens the file and raises EFOpenError "ファイル %s は開けません"
// (the path in place of %s) for a missing or unreadable file, a folder, and
// anything that is not a regular file (a FIFO, a device, a socket): opening
// never blocks. Identity() describes the file as it was when opened (device,
// inode, size, modification time), so that a later reader can tell whether it
// still has the same file. Read and ReadAt raise EFOpenError on a read error;
// they return fewer bytes than asked only at the end of the file, which may
// come before Size() when the file shrank meanwhile, and never read past the
// buffer they are given. The object owns the descriptor and closes it; it is
// neither copyable nor movable.

#include <cstddef>
#include <cstdint>
#include <string>

struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& fileName);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    const FileIdentity& Identity() const { return FIdentity; }
    std::uint64_t Size() const { return FIdentity.Size; }

    // Reads on from the current position; 0 at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);
    // Reads count bytes at offset, fewer only where the file ends.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);
    // The rest of the file from the current position into bytes; false,
    // with bytes unspecified, when it holds more than limit bytes.
    bool ReadRest(std::size_t limit, std::string& bytes);

private:
    [[noreturn]] void Fail() const;

    std::string FFileName;
    int FFd = -1;
    FileIdentity FIdentity;
};
