#include "platform/os/ReadableFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/os/ReadWholeFile.h"
#include "platform/rtl/Exception.h"
#include "tests/support/DeepChain.h"
#include "tests/support/OpenWatch.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Entries that are not regular files fail at once, without waiting for a
// writer (a FIFO) or reading for ever (a device).
TEST(ReadableFileTest, AnythingButARegularFileFailsAtOnceWithTheFileName)
{
    struct Case {
        const char* Label;
        std::function<std::string(const TempDir&)> Make;
    };
    const Case cases[] = {
        {"FIFO without a writer",
         [](const TempDir& d) {
             std::string p = d / "y.jpg";
             EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
             return p;
         }},
        {"Unix socket",
         [](const TempDir& d) {
             std::string p = d / "s.jpg";
             EXPECT_EQ(::mknod(p.c_str(), S_IFSOCK | 0600, 0), 0);
             return p;
         }},
        {"link to a device",
         [](const TempDir& d) {
             std::string p = d / "zero.bmp";
             fs::create_symlink("/dev/zero", p);
             return p;
         }},
        {"folder", [](const TempDir& d) { return d.MakeDir("dir.jpg"); }},
        {"missing file", [](const TempDir& d) { return d / "none.jpg"; }},
        {"dangling link",
         [](const TempDir& d) {
             std::string p = d / "gone.jpg";
             fs::create_symlink(d / "nowhere", p);
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        std::string path = c.Make(dir);
        try {
            ReadableFile file(path);
            ADD_FAILURE() << "opened";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
        }
        std::string bytes = "untouched";
        EXPECT_THROW(ReadWholeFile(path, SIZE_MAX, bytes), EFOpenError);
        EXPECT_EQ(bytes, "untouched");
    }
}

void ExpectRefused(const std::string& path)
{
    try {
        ReadableFile file(path);
        ADD_FAILURE() << "opened";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
    }
}

// What is not a regular file is refused by what it is, before any open: a
// device's driver never runs, a FIFO's waiting writer is never woken. Links
// are followed to what they name. (The device cases need the right to make
// a device node, which root has.)
TEST(ReadableFileTest, EntriesThatAreNoFilesAreRefusedWithoutBeingOpened)
{
    TempDir dir;
    const std::string fifo = dir / "y.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "pipe.jpg");
    struct Case {
        std::string Name;      // what the reader is given
        std::string Watched;   // what it must not open
    };
    std::vector<Case> cases = {{fifo, fifo}, {dir / "pipe.jpg", fifo}};
    const std::string device = dir / "null.bmp";
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        fs::create_symlink(device, dir / "x.jpg");
        cases.push_back({device, device});
        cases.push_back({dir / "x.jpg", device});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenWatch watch(c.Watched);
        ExpectRefused(c.Name);
        std::string bytes;
        EXPECT_THROW(ReadWholeFile(c.Name, SIZE_MAX, bytes), EFOpenError);
        EXPECT_FALSE(watch.Opened());
    }
}

// A file whose whole path is PATH_MAX bytes or longer is read, and read
// again while unchanged, like any other; a change or an entry that is no
// file down there is refused with its full name.
TEST(ReadableFileTest, AFileDeeperThanThePathLimitIsReadAndReopened)
{
    TempDir dir;
    constexpr int levels = 22;
    DeepChain chain(dir.Str(), levels);
    const std::string path = chain.Path(levels) + "/" + DeepChain::File(levels);
    ASSERT_GE(path.size(), std::size_t{PATH_MAX});
    const int bottom = chain.Fd(levels);
    const std::string payload = "picture bytes at the bottom";
    const int fd = ::openat(bottom, DeepChain::File(levels).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, payload.data(), payload.size()), static_cast<ssize_t>(payload.size()));

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, SIZE_MAX, bytes));
    EXPECT_EQ(bytes, payload);
    const FileIdentity identity = ReadableFile(path).Identity();
    EXPECT_EQ(identity.Size, payload.size());
    EXPECT_EQ(ReadUnchangedFile(path, identity), payload);

    ASSERT_EQ(::write(fd, "!", 1), 1);
    ::close(fd);
    try {
        ReadUnchangedFile(path, identity);
        ADD_FAILURE() << "read a changed file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
    }

    ASSERT_EQ(::mkfifoat(bottom, "y.jpg", 0600), 0);
    ExpectRefused(chain.Path(levels) + "/y.jpg");
    ::unlinkat(bottom, "y.jpg", 0);
}

// Another program may shorten or lengthen the file between opening and
// reading: the reader returns what is there, never more than it allocated.
TEST(ReadableFileTest, AFileThatShrinksOrGrowsAfterOpeningIsReadAsItIsThen)
{
    TempDir dir;
    const std::string original(10000, 'a');
    std::string path = dir.WriteFile("p.bmp", original);

    ReadableFile shrinking(path);
    EXPECT_EQ(shrinking.SizeWhenOpened(), original.size());
    fs::resize_file(path, 4000);
    std::string bytes;
    ASSERT_TRUE(shrinking.ReadToEnd(SIZE_MAX, bytes));
    EXPECT_EQ(bytes, original.substr(0, 4000));
    char tail[16];
    EXPECT_EQ(shrinking.ReadAt(3990, tail, sizeof tail), 10u);
    EXPECT_EQ(shrinking.ReadAt(9000, tail, sizeof tail), 0u);

    ReadableFile growing(path);
    std::ofstream(path, std::ios::app) << std::string(50000, 'b');
    ASSERT_TRUE(growing.ReadToEnd(SIZE_MAX, bytes));
    EXPECT_EQ(bytes.size(), 54000u);
    EXPECT_EQ(bytes.substr(3998, 4), "aabb");

    // Growing past the caller's limit stops the read.
    ReadableFile limited(path);
    std::ofstream(path, std::ios::app) << std::string(50000, 'c');
    EXPECT_FALSE(limited.ReadToEnd(60000, bytes));
}

}
