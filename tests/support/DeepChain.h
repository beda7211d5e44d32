#pragma once
// Trees deeper than the system's path limit, for tests of code that must
// walk them: made and removed relative to folder descriptors, so that no
// whole path of them goes to the kernel.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

// A chain of folders with long names under base, deeper than the system's
// path limit, made and removed relative to folder descriptors (no whole
// path of it goes to the kernel). Level k (1-based) is named Name(k) and
// holds the file "f<k>.jpg"; Path(k) is the full path of level k.
class DeepChain {
public:
    DeepChain(const std::string& base, int levels) : FBase(base)
    {
        int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int k = 1; k <= levels && fd >= 0; ++k) {
            FFds.push_back(fd);
            if (mkdirat(fd, Name(k).c_str(), 0755) != 0)
                throw std::runtime_error("mkdirat level " + std::to_string(k));
            fd = openat(fd, Name(k).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const int file = openat(fd, File(k).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || file < 0)
                throw std::runtime_error("deep level " + std::to_string(k));
            close(file);
        }
        FFds.push_back(fd);
    }
    ~DeepChain()
    {
        // Bottom up: each level's file, then the level from its parent.
        for (std::size_t k = FFds.size() - 1; k >= 1; --k) {
            unlinkat(FFds[k], File(static_cast<int>(k)).c_str(), 0);
            close(FFds[k]);
            unlinkat(FFds[k - 1], Name(static_cast<int>(k)).c_str(), AT_REMOVEDIR);
        }
        close(FFds[0]);
    }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    static std::string Name(int k) { return "level" + std::to_string(k) + "_" + std::string(200, 'n'); }
    static std::string File(int k) { return "f" + std::to_string(k) + ".jpg"; }
    std::string Path(int k) const
    {
        std::string p = FBase;
        for (int i = 1; i <= k; ++i)
            p += "/" + Name(i);
        return p;
    }
    // The descriptor of level k (0: the base), to make it the current directory.
    int Fd(int k) const { return FFds[static_cast<std::size_t>(k)]; }

private:
    std::string FBase;
    std::vector<int> FFds;   // base, level 1, ..., level n
};

// The current directory for one scope, entered by a descriptor (so it may
// lie deeper than any path can name) and left for the one before.
class CurrentDirFdScope {
public:
    explicit CurrentDirFdScope(int fd) : FSaved(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fchdir(fd) != 0)
            throw std::runtime_error("fchdir");
    }
    ~CurrentDirFdScope()
    {
        (void)!fchdir(FSaved);
        close(FSaved);
    }
    CurrentDirFdScope(const CurrentDirFdScope&) = delete;
    CurrentDirFdScope& operator=(const CurrentDirFdScope&) = delete;

private:
    int FSaved;
};
