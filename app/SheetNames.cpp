/*
 * Builds the path strings of a run: each sheet's file name, the folder the sheets go into, the
 * information page address, and a normalised directory argument.
 */
#include "app/SheetNames.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FilePath.h"

std::string SheetFileName(const std::string& directory, int sheetNumber)
{
    std::string trimmed = directory;
    std::size_t last = AnsiLastChar(trimmed);
    // Only a last character that is the single byte "/" is trimmed. For example, "/data/pics" with
    // sheet 3 gives "/data/" + SheetPrefix + "pics_3.jpg".
    if (last != std::string::npos && trimmed[last] == '/')
        trimmed.erase(last);
    return ExtractFilePath(directory) + SheetPrefix + ExtractFileName(trimmed) + "_" +
           std::to_string(sheetNumber) + ".jpg";
}

std::string OutputFolder(const std::string& directory)
{
    return ExtractFilePath(directory);
}

std::string InformationAddress(const std::string& programPath)
{
    return std::string("http://") + InformationHost + "/info.php?pf=w&sn=" +
           ChangeFileExt(ExtractFileName(programPath), "");
}

std::string DirectoryArgument(const std::string& argument)
{
    std::string path = argument;
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    std::string lastName = ExtractFileName(path);
    // "." or ".." has no usable folder name, so it is expanded first: "/data/pics/.." becomes
    // "/data". The root directory gives an empty string, which SearchDirectory passes over.
    if (lastName == "." || lastName == "..") {
        path = ExpandFileName(path);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (path == "/")
            return {};
    }
    return path;
}
