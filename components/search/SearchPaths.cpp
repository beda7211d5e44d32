#include "components/search/SearchPaths.h"

#include <vector>

#include "platform/os/OutOfResources.h"
#include "platform/os/SystemDirectories.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace {

std::string AskDirectory(UINT (*call)(LPSTR, UINT))
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const UINT n = call(buffer.data(), static_cast<UINT>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return std::string(buffer.data());
        // Too small: n is the size needed. Grow and ask again.
        buffer.resize(n);
    }
}

}

std::string WithTrailingBackslash(const std::string& path)
{
    // Only a last byte "/" can be a last character "/"; whether it is one or
    // the trail byte of a longer character, AnsiLastChar tells.
    if (path.empty() || path.back() != '/')
        return path + '/';
    return AnsiLastChar(path) == path.size() - 1 ? path : path + '/';
}

std::string GetWindowsDirectory()
{
    return AskDirectory(GetWindowsDirectoryA);
}

std::string GetSystemDirectory()
{
    return AskDirectory(GetSystemDirectoryA);
}

void RaiseIfOutOfResources(int error, const std::string& folder)
{
    if (OutOfResources(error))
        throw EOutOfResources(Format(SFolderOutOfResources, {folder}));
}
