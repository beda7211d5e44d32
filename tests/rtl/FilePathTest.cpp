/*
 * Checks the path helpers against tables of cases: splitting a path into folder, name and
 * extension, swapping the extension, and folding ".", ".." and repeated delimiters against a given
 * current folder. It also checks ExpandFileName's use of the real current folder, which the last
 * test changes with chdir and then puts back.
 */
#include "platform/rtl/FilePath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

TEST(FilePathTest, ExtractParts)
{
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        const char* withoutExt;
    } cases[] = {
        {"/a/b/c.jpg", "/a/b/", "c.jpg", ".jpg", "/a/b/c"},
        {"/a/b.d/c", "/a/b.d/", "c", "", "/a/b.d/c"},
        {"c.tar.gz", "", "c.tar.gz", ".gz", "c.tar"},
        {"/a/b/", "/a/b/", "", "", "/a/b/"},
        {"/", "/", "", "", "/"},
        {"", "", "", "", ""},
        {".hidden", "", ".hidden", ".hidden", ""},
        {"/写真/旅行.JPG", "/写真/", "旅行.JPG", ".JPG", "/写真/旅行"},
    };
    // The extension starts at the last dot of the name alone: a dot in the folder does not count,
    // ".hidden" is all extension, and ChangeFileExt appends even where there was no extension.
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.dir) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ""), c.withoutExt) << c.path;
        EXPECT_EQ(ChangeFileExt(c.path, ".bak"), std::string(c.withoutExt) + ".bak") << c.path;
    }
}

TEST(FilePathTest, FoldsDotsAndRepeatedDelimitersLexically)
{
    struct Case {
        const char* path;
        const char* folded;
    } cases[] = {
        {"/a/./b//c", "/a/b/c"},
        {"/a/b/../c/", "/a/c/"},
        {"/a/b/..", "/a"},
        {"/a/b/.", "/a/b"},
        {"/..", "/"},
        {"/../../x", "/x"},
        {"//", "/"},
        {"/", "/"},
        {"x", "/cwd/x"},
        {"./x/", "/cwd/x/"},
        {"..", "/"},
        {"../..//y", "/y"},
        {".", "/cwd"},
        {"", ""},
    };
    // ".." never climbs above "/", a trailing delimiter in the input is kept, and relative paths
    // are joined to "/cwd".
    for (const Case& c : cases)
        EXPECT_EQ(FoldPathName(c.path, "/cwd"), c.folded) << c.path;
    // With an empty or relative base, a relative path folds to empty.
    EXPECT_EQ(FoldPathName("x", ""), "");
    EXPECT_EQ(FoldPathName("x", "relative"), "");
}

TEST(FilePathTest, ExpandFileNameUsesTheCurrentDirectoryAndKeepsLinks)
{
    TempDir tmp;
    tmp.MakeDir("real/sub");
    ASSERT_EQ(symlink((tmp / "real/sub").c_str(), (tmp / "link").c_str()), 0);
    const std::string saved = GetCurrentDir();
    // Relative inputs below expand against tmp until the saved folder is restored at the end.
    ASSERT_EQ(chdir(tmp.Str().c_str()), 0);
    EXPECT_EQ(GetCurrentDir(), tmp.Str());
    EXPECT_EQ(ExpandFileName("real//sub/"), tmp.Str() + "/real/sub/");
    // ".." after a link folds the text, not the link's target.
    EXPECT_EQ(ExpandFileName("link/.."), tmp.Str());
    EXPECT_EQ(ExpandFileName(""), "");
    EXPECT_EQ(ExpandFileName("/abs/./x"), "/abs/x");
    ASSERT_EQ(chdir(saved.c_str()), 0);
}

}
