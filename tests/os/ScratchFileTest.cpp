#include "platform/os/ScratchFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/RunInChild.h"
#include "tests/support/TempDir.h"

namespace {

// Sets TMPDIR for the life of the object.
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::string& folder)
    {
        if (const char* old = std::getenv("TMPDIR"))
            FOld = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting()
    {
        if (FOld)
            ::setenv("TMPDIR", FOld->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> FOld;
};

// The file reads as zeros until written, keeps what is written where it is
// written, and leaves nothing behind in the folder, not even while open.
TEST(ScratchFileTest, ReadsZerosKeepsWritesAndLeavesNoNameBehind)
{
    TempDir dir;
    TemporaryFolderSetting setting(dir.Str());
    const std::uint64_t size = 3 * 1024 * 1024;
    std::unique_ptr<ScratchFile> file = ScratchFile::Create(size);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    std::vector<char> block(4096, 'x');
    ASSERT_TRUE(file->ReadAt(size - block.size(), block.data(), block.size()));
    EXPECT_EQ(block, std::vector<char>(4096, '\0'));

    const std::string text = "coefficients";
    ASSERT_TRUE(file->WriteAt(1000000, text.data(), text.size()));
    std::string back(text.size(), '\0');
    ASSERT_TRUE(file->ReadAt(1000000, back.data(), back.size()));
    EXPECT_EQ(back, text);
    // Past the end there is nothing to read.
    EXPECT_FALSE(file->ReadAt(size, back.data(), 1));
    file.reset();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ScratchFileTest, NoFileWithoutAWritableFolder)
{
    TempDir dir;
    TemporaryFolderSetting setting(dir / "missing");
    EXPECT_EQ(ScratchFile::Create(4096), nullptr);
}

// No file where its space is not there (a small or full file system, a limit
// on file sizes), rather than one whose writes fail later; a file that fits
// is still made.
TEST(ScratchFileTest, NoFileWhereItsSpaceIsNotThere)
{
    TempDir dir;
    constexpr std::uint64_t limit = 1024 * 1024;
    auto onlyWhatFits = [&](const std::string& folder) {
        TemporaryFolderSetting setting(folder);
        const bool large = ScratchFile::Create(4 * limit) != nullptr;
        const bool small = ScratchFile::Create(limit / 4) != nullptr;
        if (large || !small)
            std::fprintf(stderr, "large file %d, small file %d\n", large, small);
        return !large && small;
    };
    EXPECT_EQ(RunInChild([&] { return LimitFileSizes(limit) && onlyWhatFits(dir.Str()); }), 0);
    const std::string folder = dir.MakeDir("small");
    const int status = RunWithTinyFileSystem(folder, limit, [&] { return onlyWhatFits(folder); });
    if (status < 0)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(status, 0);
}

}   // namespace
