#include "platform/os/ReadableFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/ReadWholeFile.h"
#include "platform/rtl/Exception.h"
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
