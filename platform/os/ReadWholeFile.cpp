#include "platform/os/ReadWholeFile.h"

#include "platform/os/ReadableFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

bool ReadWholeFile(const std::string& fileName, std::size_t limit, std::string& bytes)
{
    ReadableFile file(fileName);
    return file.ReadToEnd(limit, bytes);
}

std::string ReadUnchangedFile(const std::string& fileName, const FileIdentity& identity)
{
    ReadableFile file(fileName, identity);
    std::string bytes;
    // The file may still change while it is read: less or more than it held
    // is not the picture that was loaded.
    if (!file.ReadToEnd(static_cast<std::size_t>(identity.Size), bytes) || bytes.size() != identity.Size)
        throw EFOpenError(Format(SFOpenError, {fileName}));
    return bytes;
}
