#include "platform/os/ReadWholeFile.h"

#include "platform/os/ReadableFile.h"

bool ReadWholeFile(const std::string& fileName, std::size_t limit, std::string& bytes)
{
    ReadableFile file(fileName);
    return file.ReadToEnd(limit, bytes);
}
