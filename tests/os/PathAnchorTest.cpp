// Paths of any length through the *at calls: the anchor's descriptor and
// rest name what the whole path names, and it owns only what it opened.

#include "platform/os/PathAnchor.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "tests/support/DeepChain.h"
#include "tests/support/OpenDescriptors.h"
#include "tests/support/TempDir.h"

namespace {

// The identity of what (fd, rest) names.
std::pair<dev_t, ino_t> Identity(int fd, const char* rest)
{
    struct stat st {};
    if (fstatat(fd, rest, &st, 0) != 0)
        return {0, 0};
    return {st.st_dev, st.st_ino};
}

// Short paths go to the kernel whole from the start descriptor; long ones,
// absolute or relative, at a "/" or ending in one, name the same file or
// folder as the descriptors of the tree do, each piece below the limit.
TEST(PathAnchor, NamesWhatTheWholePathNames)
{
    TempDir tmp;
    const DeepChain chain(tmp.Str(), 24);
    const int base = chain.Fd(0);
    std::string relative = DeepChain::Name(1);
    for (int k = 2; k <= 24; ++k)
        relative += "/" + DeepChain::Name(k);
    ASSERT_GT(chain.Path(24).size(), static_cast<std::size_t>(PATH_MAX));
    struct Case {
        std::string Path;
        int Start;
        std::pair<dev_t, ino_t> Names;
    };
    const Case cases[] = {
        {chain.Path(2), AT_FDCWD, Identity(chain.Fd(2), ".")},
        {DeepChain::Name(1) + "/" + DeepChain::File(1), base, Identity(chain.Fd(1), DeepChain::File(1).c_str())},
        {chain.Path(24), AT_FDCWD, Identity(chain.Fd(24), ".")},
        {chain.Path(24) + "/", AT_FDCWD, Identity(chain.Fd(24), ".")},
        {chain.Path(24) + std::string(PATH_MAX, '/'), AT_FDCWD, Identity(chain.Fd(24), ".")},
        {chain.Path(24) + "/" + DeepChain::File(24), AT_FDCWD, Identity(chain.Fd(24), DeepChain::File(24).c_str())},
        {relative + "/" + DeepChain::File(24), base, Identity(chain.Fd(24), DeepChain::File(24).c_str())},
        {relative + "/../" + DeepChain::File(23), base, Identity(chain.Fd(23), DeepChain::File(23).c_str())},
        {relative + "//" + DeepChain::File(24), base, Identity(chain.Fd(24), DeepChain::File(24).c_str())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.size());
        ASSERT_NE(c.Names.second, 0u);
        PathAnchor at;
        ASSERT_TRUE(at.Set(c.Path, c.Start));
        EXPECT_LT(std::string(at.Rest()).size(), static_cast<std::size_t>(PATH_MAX));
        if (c.Path.size() < PATH_MAX) {
            EXPECT_EQ(at.Fd(), c.Start);
            EXPECT_EQ(at.Rest(), c.Path);
        }
        EXPECT_EQ(Identity(at.Fd(), at.Rest()), c.Names);
    }
    // A doubled "/" just where the path is split: the extra one does not
    // make the rest an absolute path (nor does a long run of them above).
    int level = 1;
    while (level < 23 && chain.Path(level + 1).size() <= PATH_MAX - 2)
        ++level;
    std::string split = chain.Path(level);
    while (split.size() < PATH_MAX - 2)
        split += PATH_MAX - 2 - split.size() >= 2 ? "/." : "/";
    std::string below;
    for (int k = level + 1; k <= 24; ++k)
        below += "/" + DeepChain::Name(k);
    const std::string doubled = split + "/" + below + "/" + DeepChain::File(24);
    ASSERT_EQ(doubled.substr(PATH_MAX - 2, 2), "//");
    PathAnchor atSplit;
    ASSERT_TRUE(atSplit.Set(doubled));
    EXPECT_EQ(Identity(atSplit.Fd(), atSplit.Rest()), Identity(chain.Fd(24), DeepChain::File(24).c_str()));
}

// A folder on the way that is missing or no folder, or a single name past
// the limit, fails with the system's reason; nothing stays open.
TEST(PathAnchor, FailsWithTheReasonAndLeavesNothingOpen)
{
    TempDir tmp;
    const DeepChain chain(tmp.Str(), 24);
    const std::string deep = chain.Path(24);
    const std::string longName(PATH_MAX, 'x');
    struct Case {
        std::string Path;
        int Errno;
    };
    const Case cases[] = {
        {chain.Path(12) + "/missing/" + deep.substr(chain.Path(12).size() + 1), ENOENT},
        {chain.Path(1) + "/" + DeepChain::File(1) + "/" + deep.substr(chain.Path(1).size() + 1), ENOTDIR},
        {tmp.Str() + "/" + longName + "/x", ENAMETOOLONG},
        {chain.Path(3) + "/" + longName, ENAMETOOLONG},
    };
    const int before = OpenDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Errno);
        ASSERT_GE(c.Path.size(), static_cast<std::size_t>(PATH_MAX));
        PathAnchor at;
        errno = 0;
        EXPECT_FALSE(at.Set(c.Path));
        EXPECT_EQ(errno, c.Errno);
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

// Setting again closes the descriptor opened before; a start descriptor is
// the caller's and stays open; going away closes what it opened.
TEST(PathAnchor, OwnsOnlyTheDescriptorItOpened)
{
    TempDir tmp;
    const DeepChain chain(tmp.Str(), 24);
    const int before = OpenDescriptors();
    {
        PathAnchor at;
        ASSERT_TRUE(at.Set(chain.Path(24)));
        EXPECT_EQ(OpenDescriptors(), before + 1);
        ASSERT_TRUE(at.Set(chain.Path(23)));
        EXPECT_EQ(OpenDescriptors(), before + 1);
        ASSERT_TRUE(at.Set(DeepChain::Name(2), chain.Fd(1)));
        EXPECT_EQ(at.Fd(), chain.Fd(1));
        EXPECT_EQ(OpenDescriptors(), before);
    }
    EXPECT_EQ(OpenDescriptors(), before);
    struct stat st {};
    EXPECT_EQ(fstat(chain.Fd(1), &st), 0);
    {
        PathAnchor at;
        ASSERT_TRUE(at.Set(chain.Path(24)));
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// Opening a folder by a path of any length: one that can be read lists
// its entries; a file is no folder.
TEST(PathAnchor, OpenDirectoryAtReachesFoldersAtAnyDepth)
{
    TempDir tmp;
    const DeepChain chain(tmp.Str(), 24);
    const int fd = OpenDirectoryAt(AT_FDCWD, chain.Path(24));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Identity(fd, "."), Identity(chain.Fd(24), "."));
    DIR* listing = fdopendir(fd);
    ASSERT_NE(listing, nullptr);
    bool found = false;
    while (const dirent* entry = readdir(listing))
        found = found || DeepChain::File(24) == entry->d_name;
    closedir(listing);
    EXPECT_TRUE(found);
    errno = 0;
    EXPECT_EQ(OpenDirectoryAt(AT_FDCWD, chain.Path(24) + "/" + DeepChain::File(24)), -1);
    EXPECT_EQ(errno, ENOTDIR);
}

}
