#pragma once
// The number of entries in /proc/self/fd: the descriptors this process has
// open, plus the one reading the folder and its "." and "..". Tests compare
// two counts, so the constant part cancels out.

#include <dirent.h>

inline int OpenDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}
