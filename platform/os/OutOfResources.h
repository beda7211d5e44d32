#pragma once
// Whether a file call failed for want of descriptors or memory (EMFILE,
// ENFILE, ENOMEM): nothing the file or folder can help, so a walk must not
// take it for an empty or unreadable folder and pass it over.
//
//   if (fd < 0 && OutOfResources(errno)) throw ...;

#include <cerrno>

inline bool OutOfResources(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM;
}
