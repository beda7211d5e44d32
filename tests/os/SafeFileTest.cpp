#include "platform/os/SafeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/Exception.h"
#include "tests/support/RunUnprivileged.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

int EntryCount(const fs::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

TEST(SafeFileTest, WritesNewFileAndReplacesOldOne)
{
    TempDir dir;
    std::string path = dir / "sheet.jpg";
    WriteFileSafely(path, "first");
    EXPECT_EQ(ReadFileBytes(path), "first");
    WriteFileSafely(path, std::string(100000, 'x'));
    EXPECT_EQ(ReadFileBytes(path), std::string(100000, 'x'));
    EXPECT_EQ(EntryCount(dir.Path()), 1);
}

TEST(SafeFileTest, FailureLeavesNoTemporaryFileAndTheOldFileIntact)
{
    TempDir dir;
    std::string folder = dir.MakeDir("sheet.jpg");   // a folder where the file should go
    try {
        WriteFileSafely(folder, "data");
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + folder + " を作成できません");
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(EntryCount(dir.Path()), 1);

    EXPECT_THROW(WriteFileSafely(dir / "missing/sheet.jpg", "data"), EFCreateError);
    EXPECT_EQ(EntryCount(dir.Path()), 1);
}

TEST(SafeFileTest, WriteThatFailsHalfWayKeepsTheEarlierFile)
{
    // A write that stops half-way, as on a full disk: the file size limit
    // makes the kernel refuse the bytes past 1000.
    TempDir dir;
    std::string path = dir / "sheet.jpg";
    WriteFileSafely(path, "old sheet");
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(WriteFileSafely(path, std::string(5000, 'n')), EFCreateError);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(ReadFileBytes(path), "old sheet");
    EXPECT_EQ(EntryCount(dir.Path()), 1);
}

TEST(SafeFileTest, ReadOnlyFileIsNotReplacedEvenByRoot)
{
    TempDir dir;
    std::string path = dir / "sheet.jpg";
    WriteFileSafely(path, "kept");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    try {
        WriteFileSafely(path, "new");
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "ファイル " + path + " を作成できません");
    }
    EXPECT_EQ(ReadFileBytes(path), "kept");
    EXPECT_EQ(EntryCount(dir.Path()), 1);
}

TEST(SafeFileTest, SomeoneElsesFileIsReplacedOnlyWhenItGrantsWriting)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of another owner need root to make";
    // A folder everybody may write in, with two files of root's: one that
    // only root may write, one that everybody may.
    TempDir dir;
    ASSERT_EQ(chmod(dir.Str().c_str(), 0777), 0);
    std::string guarded = dir / "guarded.jpg", shared = dir / "shared.jpg";
    WriteFileSafely(guarded, "root's");
    WriteFileSafely(shared, "anyone's");
    ASSERT_EQ(chmod(guarded.c_str(), 0644), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
    const int status = RunUnprivileged([&] {
        bool refused = false;
        try {
            WriteFileSafely(guarded, "mine");
        } catch (const EFCreateError& e) {
            refused = e.Message() == "ファイル " + guarded + " を作成できません";
        }
        WriteFileSafely(shared, "mine");
        return refused;
    });
    ASSERT_GE(status, 0) << "cannot drop root privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFileBytes(guarded), "root's");
    EXPECT_EQ(ReadFileBytes(shared), "mine");
    EXPECT_EQ(EntryCount(dir.Path()), 2);
}

}
