#pragma once
// Path helpers of the search components.
//
// WithTrailingBackslash(path) returns path with the delimiter "/" at its end:
// unchanged when its last character (read in the active code page, so a
// double-byte character counts as one) is the single byte "/", else with
// "/" appended. An empty path has no last character and gives "/"; the
// search components never pass one.
//
// RaiseIfOutOfResources(error, folder) raises EOutOfResources "システムリソースが
// 不足しているため フォルダ <folder> を検索できません" when error (an errno value)
// says the process ran out of descriptors or memory opening or listing
// folder, and does nothing for any other error (no permission, removed
// meanwhile): such a folder is passed over.
//
// GetWindowsDirectory / GetSystemDirectory return what GetWindowsDirectoryA /
// GetSystemDirectoryA report (see platform/os/SystemDirectories.h), exactly
// as reported, or "" when the call fails; they never raise for a failing
// call. The buffer grows as needed: no path is cut short.

#include <string>

#include "platform/rtl/Export.h"

RUPINAKO_API std::string WithTrailingBackslash(const std::string& path);
RUPINAKO_API void RaiseIfOutOfResources(int error, const std::string& folder);
RUPINAKO_API std::string GetWindowsDirectory();
RUPINAKO_API std::string GetSystemDirectory();
