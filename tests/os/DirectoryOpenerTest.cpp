// Reaching directories at any depth: paths past the system's limit, the
// descriptor-relative enumeration and the walk's opener.
#include "platform/os/DirectoryOpener.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <vector>

#include "platform/os/FileAttributes.h"
#include "platform/os/FindFile.h"
#include "platform/os/ScopedFind.h"
#include "tests/support/DeepChain.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/RunInChild.h"
#include "tests/support/TempDir.h"

namespace {

bool SameInode(int fd, int dirFd, const std::string& relative)
{
    struct stat a {}, b {};
    return fstat(fd, &a) == 0 && fstatat(dirFd, relative.c_str(), &b, 0) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

TEST(DirectoryOpenerTest, PathsPastTheLimitAreExaminedAndListed)
{
    TempDir tmp;
    const DeepChain chain(tmp.Str(), 24);
    const std::string deep = chain.Path(24);
    ASSERT_GT(deep.size(), 4096u);
    EXPECT_EQ(GetFileAttributesA(deep.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((deep + "/").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((deep + "/f24.jpg").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributesA((deep + "/missing").c_str()), INVALID_FILE_ATTRIBUTES);
    std::uint64_t dev = 0, ino = 0;
    ASSERT_TRUE(GetFileIdentityA(deep.c_str(), &dev, &ino));
    struct stat st {};
    ASSERT_EQ(fstat(chain.Fd(24), &st), 0);
    EXPECT_EQ(ino, st.st_ino);

    std::vector<std::string> names;
    ScopedFind find;
    WIN32_FIND_DATAA e;
    for (bool ok = find.First(chain.Path(23) + "/*", e); ok; ok = find.Next(e))
        names.push_back(e.cFileName);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "f23.jpg", DeepChain::Name(24)}));
}

TEST(DirectoryOpenerTest, EnumerationRelativeToADescriptorWithFlags)
{
    TempDir tmp;
    tmp.MakeDir("dir/inner");
    tmp.WriteFile("file.txt", "");
    tmp.WriteFile("dir/x.txt", "12");
    ASSERT_EQ(mkfifo((tmp / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("dir", (tmp / "dirlink").c_str()), 0);
    ASSERT_EQ(symlink("file.txt", (tmp / "filelink").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (tmp / "broken").c_str()), 0);
    const int fd = open(tmp.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto names = [&](const std::string& pattern, DWORD flags) {
        std::vector<std::string> out;
        ScopedFind find;
        WIN32_FIND_DATAA e;
        for (bool ok = find.FirstAt(fd, pattern, flags, e); ok; ok = find.Next(e))
            out.push_back(e.cFileName);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names("*", 0), (Names{".", "..", "broken", "dir", "dirlink", "fifo", "file.txt", "filelink"}));
    EXPECT_EQ(names("*", FIND_NO_DOT_ENTRIES), (Names{"broken", "dir", "dirlink", "fifo", "file.txt", "filelink"}));
    // Links count as what they point to; a broken one is a file.
    EXPECT_EQ(names("*.*", FIND_DIRECTORIES_ONLY | FIND_NO_DOT_ENTRIES), (Names{"dir", "dirlink"}));
    EXPECT_EQ(names("*", FIND_DIRECTORIES_ONLY), (Names{".", "..", "dir", "dirlink"}));
    EXPECT_EQ(names("dir/*.TXT", 0), Names {"x.txt"});   // a folder part, taken from fd
    EXPECT_EQ(names("FILE.txt", FIND_NO_DOT_ENTRIES), Names {"file.txt"});
    EXPECT_EQ(names("file.txt", FIND_DIRECTORIES_ONLY), Names {});
    EXPECT_EQ(names("..", FIND_NO_DOT_ENTRIES), Names {});
    EXPECT_EQ(names("dir/", 0), Names {});
    // Listed again from its start: the enumeration does not move fd on.
    EXPECT_EQ(names("d*", FIND_NO_DOT_ENTRIES), (Names{"dir", "dirlink"}));
    close(fd);
}

TEST(DirectoryOpenerTest, AChainIsOpenedLevelByLevelWithinTheDescriptorCap)
{
    TempDir tmp;
    const int levels = 3 * static_cast<int>(DirectoryOpener::MaxKept);
    std::string rel = "d";
    for (int k = 1; k < levels; ++k)
        rel += "/d";
    tmp.MakeDir(rel);
    const int before = OpenDescriptors();
    {
        DirectoryOpener opener;
        DirectoryNodePtr node = DirectoryNode::Start();
        std::string path = tmp.Str();
        ASSERT_GE(opener.Open(node, path), 0);
        const int base = open(tmp.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::string relative = ".";
        for (int k = 1; k <= levels; ++k) {
            node = DirectoryNode::Child(node, "d");
            path += "/d";
            relative += "/d";
            const int fd = opener.Open(node, path);
            ASSERT_GE(fd, 0) << k;
            EXPECT_TRUE(SameInode(fd, base, relative)) << k;
            EXPECT_LE(OpenDescriptors(), before + static_cast<int>(DirectoryOpener::MaxKept) + 1) << k;
        }
        close(base);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(DirectoryOpenerTest, ADeepDirectoryIsReachedFromItsNearestOpenAncestor)
{
    TempDir tmp;
    const DeepChain chain(tmp.Str(), 24);
    std::vector<DirectoryNodePtr> nodes {DirectoryNode::Start()};
    for (int k = 1; k <= 24; ++k)
        nodes.push_back(DirectoryNode::Child(nodes.back(), DeepChain::Name(k)));
    // Nothing open yet: from the deepest level its path cannot be handed
    // over whole, so the opener climbs to a level it can reach.
    DirectoryOpener opener;
    int fd = opener.Open(nodes[24], chain.Path(24));
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(SameInode(fd, chain.Fd(24), "."));
    // A sibling path of a kept level, and a level above again.
    fd = opener.Open(nodes[20], chain.Path(20));
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(SameInode(fd, chain.Fd(20), "."));
    // The base path given with a trailing "/" still reaches its children.
    DirectoryOpener fresh;
    DirectoryNodePtr base = DirectoryNode::Start();
    fd = fresh.Open(DirectoryNode::Child(base, DeepChain::Name(1)), tmp.Str() + "/" + DeepChain::Name(1));
    EXPECT_TRUE(fd >= 0 && SameInode(fd, chain.Fd(1), "."));
    // A directory removed meanwhile cannot be opened.
    EXPECT_EQ(fresh.Open(DirectoryNode::Child(base, "gone"), tmp.Str() + "/gone"), -1);
}

// Lets this process open no descriptor beyond those it has (none below the
// lowest free one, which the limit makes the first refused).
void AllowNoMoreDescriptors()
{
    const int lowestFree = dup(0);
    close(lowestFree);
    struct rlimit limit {};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limit);
}

TEST(DirectoryOpenerTest, WhenDescriptorsRunOutTheKeptOnesMakeRoomAndTheFailureIsTold)
{
    TempDir tmp;
    std::string rel = "d";
    for (int k = 1; k < 12; ++k)
        rel += "/d";
    tmp.MakeDir(rel);
    const int status = RunInChild([&] {
        // Twelve levels kept; then no descriptor is left for the next one,
        // until the opener gives up those it keeps.
        DirectoryOpener opener;
        DirectoryNodePtr node = DirectoryNode::Start();
        std::string path = tmp.Str();
        bool held = opener.Open(node, path) >= 0;
        for (int k = 1; k < 12; ++k) {
            node = DirectoryNode::Child(node, "d");
            path += "/d";
            held = held && opener.Open(node, path) >= 0;
        }
        AllowNoMoreDescriptors();
        const DirectoryNodePtr last = DirectoryNode::Child(node, "d");
        held = held && opener.Open(last, path + "/d") >= 0 && opener.KeptLimit() < 12;
        // An opener with nothing to give up cannot open anything, and says
        // why; so does an enumeration that has to open its folder.
        AllowNoMoreDescriptors();
        DirectoryOpener fresh;
        held = held && fresh.Open(DirectoryNode::Start(), tmp.Str()) == -1 && OutOfResources(errno);
        WIN32_FIND_DATAA e;
        held = held && FindFirstFileAtA(AT_FDCWD, (tmp.Str() + "/*").c_str(), 0, &e) == INVALID_HANDLE_VALUE &&
               OutOfResources(errno);
        return held;
    });
    EXPECT_EQ(status, 0);
}

TEST(DirectoryOpenerTest, ListingTellsNothingMatchingFromRunningOutOfDescriptors)
{
    TempDir tmp;
    tmp.WriteFile("a.jpg", "");
    const int readable = open(tmp.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int reachOnly = open(tmp.Str().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(readable, 0);
    ASSERT_GE(reachOnly, 0);
    const int status = RunInChild([&] {
        AllowNoMoreDescriptors();
        WIN32_FIND_DATAA e;
        HANDLE h = FindFirstFileAtA(readable, "*.jpg", 0, &e);
        bool held = h != INVALID_HANDLE_VALUE && std::string(e.cFileName) == "a.jpg" && !FindNextFileA(h, &e) &&
                    errno == ENOENT;
        FindClose(h);
        held = held && FindFirstFileAtA(readable, "*.bmp", 0, &e) == INVALID_HANDLE_VALUE && errno == ENOENT;
        // A folder open only to reach what is in it needs a descriptor to be
        // listed: there is none, and that is no empty folder.
        held = held && FindFirstFileAtA(reachOnly, "*.jpg", 0, &e) == INVALID_HANDLE_VALUE && OutOfResources(errno);
        return held;
    });
    close(readable);
    close(reachOnly);
    EXPECT_EQ(status, 0);
}

}
