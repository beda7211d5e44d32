/*
 * Splits path names at their last "/" and joins and folds them without touching the disk.
 * ExpandFileName sends an absolute name straight to FoldPathName, and a relative one with the
 * directory GetCurrentDir reads, so a failed read there yields "".
 */
#include "platform/rtl/FilePath.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/rtl/CodePage.h"

std::string ExtractFilePath(const std::string& fileName)
{
    const std::size_t i = LastDelimiter("/", fileName);
    return i == std::string::npos ? std::string() : fileName.substr(0, i + 1);
}

std::string ExtractFileName(const std::string& fileName)
{
    const std::size_t i = LastDelimiter("/", fileName);
    return i == std::string::npos ? fileName : fileName.substr(i + 1);
}

std::string ExtractFileExt(const std::string& fileName)
{
    // Searching for "." and "/" together finds whichever comes last, so a dot in a folder name
    // ("/a.b/c") stops at the "/" and gives no extension.
    const std::size_t i = LastDelimiter("./", fileName);
    if (i == std::string::npos || fileName[i] != '.')
        return {};
    return fileName.substr(i);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension)
{
    // "/a/b/c.jpg" with ".png": the 4-byte ".jpg" is cut, leaving "/a/b/c", then ".png" is
    // appended; with no extension nothing is cut.
    return fileName.substr(0, fileName.size() - ExtractFileExt(fileName).size()) + extension;
}

std::string FoldPathName(const std::string& path, const std::string& currentDir)
{
    if (path.empty())
        return {};
    std::string joined;
    if (path[0] == PathDelim) {
        joined = path;
    } else {
        if (currentDir.empty() || currentDir[0] != PathDelim)
            return {};
        joined = currentDir + PathDelim + path;
    }

    std::vector<std::string> parts;
    std::size_t start = 0;
    // The "<=" makes the text after the last delimiter a part too: "/a//b/.." gives "", "a", "",
    // "b", "..", and the ".." pops "b" to leave "/a".
    while (start <= joined.size()) {
        std::size_t end = joined.find(PathDelim, start);
        if (end == std::string::npos)
            end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }

    std::string folded;
    for (const std::string& part : parts)
        folded += PathDelim + part;
    // A trailing "/" says "this folder" and is kept; "x/." and "x/.." name
    // the folder too but, written without one, stay without one.
    if (folded.empty() || path.back() == PathDelim)
        folded += PathDelim;
    return folded;
}

std::string GetCurrentDir()
{
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return buffer.data();
        // getcwd reports ERANGE only when the buffer is too short, so the buffer doubles from 256
        // until the path fits; any other error, such as a removed directory, gives "".
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExpandFileName(const std::string& fileName)
{
    if (fileName.empty())
        return {};
    if (fileName[0] == PathDelim)
        return FoldPathName(fileName, {});
    return FoldPathName(fileName, GetCurrentDir());
}
