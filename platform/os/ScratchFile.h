#pragma once
// An unnamed temporary file for a program's own working data (private to
// the platform layer's users; decoders that must set data aside).
//
// Create(size) makes a file of size bytes, all zero, in the folder TMPDIR
// names (else /tmp). It has no name: nobody else can open it, and the
// system frees it when the object is destroyed, however the program ends.
// Where the file system cannot make unnamed files, the file is made under a
// unique name that is removed at once. The disk space for the whole size
// is reserved at once where the file system can do so: Create returns
// nullptr when no file can be made or its space is not there (a full or
// small file system, a limit on file sizes), so that the caller keeps its
// data elsewhere from the start. ReadAt and WriteAt move whole ranges inside
// the file and return false on a read or write error (a write can still
// fail on a file system that reserves no space ahead). Not copyable; one
// thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rtl/Export.h"

class RUPINAKO_API ScratchFile {
public:
    static std::unique_ptr<ScratchFile> Create(std::uint64_t size) noexcept;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const noexcept;
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t count) noexcept;

private:
    explicit ScratchFile(int descriptor) : FDescriptor(descriptor) {}

    int FDescriptor;
};
