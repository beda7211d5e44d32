// The searchfile tool, run as a real process on trees the tests make.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Status keeps -1 unless the child exited normally, so a crash or signal never passes as a 0 or 2
// exit; Out and Err hold what the child wrote to its redirected stdout and stderr.
struct ToolRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Forks a child that points fd 1 and fd 2 at files in a fresh TempDir and execs the tool with args
// after argv[0]; the parent waits, then reads both files back before the TempDir is removed on
// return.
ToolRun Searchfile(const std::vector<std::string>& args)
{
    const std::string exe = std::string(RUPINAKO_BINARY_DIR) + "/tools/searchfile/searchfile";
    TempDir io;
    const std::string out = io / "out", err = io / "err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Any failed open or dup2 ends the child with 127 before the tool runs, and the test then
        // sees status 127 with empty output.
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        // Set only in the child, so the times the tool prints are in UTC whatever zone the test
        // machine uses.
        setenv("TZ", "UTC0", 1);
        // execv takes char* const[], hence the casts; the strings stay alive until execv replaces
        // the process image.
        std::vector<char*> argv {const_cast<char*>(exe.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers copied
        // from the test process by fork.
        _exit(127);
    }
    ToolRun r;
    int status = 0;
    // If fork or waitpid fails, or the child dies from a signal, Status stays -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.Status = WEXITSTATUS(status);
    // Both files are read even after a failure, so a broken run still shows whatever it managed to
    // write.
    r.Out = ReadFileBytes(out);
    r.Err = ReadFileBytes(err);
    return r;
}

void SetTime(const std::string& path, std::time_t t)
{
    // Sets both the access time and the modification time to t; flags 0 means a symlink's target
    // is changed.
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class SearchfileToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each file holds its own path as its content, so the sizes are 5, 7, 10 and 7 bytes; the
        // expected lines below show 01:46:40 for this :41 time.
        for (const char* f : {"a.jpg", "A/b.jpg", "A/A1/c.jpg", "B/d.jpg"})
            SetTime(tmp.WriteFile(f, f), 1000000001);   // 2001-09-09 01:46:41 UTC
        // B/B1 is empty, so the walk lists a folder that holds no match.
        tmp.MakeDir("B/B1");
        b = tmp.Str();
    }
    TempDir tmp;
    std::string b;
};

TEST_F(SearchfileToolTest, RecursiveSearchPrintsTheWalkThenTheMatches)
{
    const ToolRun r = Searchfile({"--recursive", "--mask", "*.jpg", b});
    EXPECT_EQ(r.Status, 0);
    const std::string t = "\t----a\t2001-09-09 01:46:40\n";
    // All dir lines come first, one tree level after another (root, A, B, then A/A1, B/B1), then
    // the file lines in the same folder order, then the result line.
    EXPECT_EQ(r.Out, "dir\t" + b + "\ndir\t" + b + "/A\ndir\t" + b + "/B\ndir\t" + b + "/A/A1\ndir\t" + b +
                         "/B/B1\n"
                         "file\t" + b + "/a.jpg\t5" + t + "file\t" + b + "/A/b.jpg\t7" + t + "file\t" + b +
                         "/B/d.jpg\t7" + t + "file\t" + b + "/A/A1/c.jpg\t10" + t + "result\tTrue\n");
}

TEST_F(SearchfileToolTest, SkipIgnoreSubdirAndStopAfter)
{
    // --skip A drops A's own b.jpg but still walks into A/A1; --ignore-subdir B keeps B's d.jpg
    // but does not enter B/B1.
    ToolRun r = Searchfile({"--recursive", "--mask", "*.jpg", "--skip", b + "/A", "--ignore-subdir", b + "/B", b});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out.find("B/B1"), std::string::npos);
    EXPECT_EQ(r.Out.find("A/b.jpg"), std::string::npos);
    EXPECT_NE(r.Out.find("file\t" + b + "/A/A1/c.jpg\t"), std::string::npos);
    EXPECT_NE(r.Out.find("file\t" + b + "/B/d.jpg\t"), std::string::npos);

    // The first two matches in walk order are a.jpg and A/b.jpg, so d.jpg is never reached and the
    // result turns False.
    r = Searchfile({"--recursive", "--stop-after", "2", "--mask", "*.jpg", b});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("A/b.jpg\t7"), std::string::npos);
    EXPECT_EQ(r.Out.find("B/d.jpg"), std::string::npos);
    // "result\tFalse\n" is 13 characters: 6 + tab + 5 + newline.
    EXPECT_EQ(r.Out.substr(r.Out.size() - 13), "result\tFalse\n");
}

TEST_F(SearchfileToolTest, FlagsAndMissingTimes)
{
    const std::string ro = tmp.WriteFile(".ro", "");
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    // A time of 0 prints "-" in the time field; the leading dot and mode 0444 give the h and r
    // flags.
    SetTime(ro, 0);   // 1970: before the DOS epoch, so no time
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0644), 0);
    // Without --recursive, only the top-level entries are listed, folder A among them as a file
    // line with the d flag.
    const ToolRun r = Searchfile({b});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("file\t" + b + "/.ro\t0\t-rh-a\t-\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + b + "/pipe\t0\t---s-\t"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + b + "/A\t"), std::string::npos);
    EXPECT_NE(r.Out.find("\td----\t"), std::string::npos);
    EXPECT_EQ(r.Out.find("dir\t"), std::string::npos);   // not recursive: no walk
}

TEST(SearchfileToolUsageTest, BadUsageGivesStatus2)
{
    // Six bad argument sets: none at all, --mask without a value, --stop-after 0, a non-numeric
    // --stop-after, an unknown option, and two folders.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"--mask"},
             {"--stop-after", "0", "/tmp"}, {"--stop-after", "x", "/tmp"}, {"--bogus", "/tmp"}, {"/tmp", "/var"}}) {
        const ToolRun r = Searchfile(args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find("usage: searchfile"), std::string::npos);
        EXPECT_EQ(r.Out, "");
    }
    // A folder that does not exist is not a usage error: status 0 and only the result line.
    const ToolRun missing = Searchfile({"/nonexistent-folder-of-rupinako"});
    EXPECT_EQ(missing.Status, 0);
    EXPECT_EQ(missing.Out, "result\tTrue\n");
}

}

namespace {

TEST(SearchfileToolLinkTest, ExcludingALinkLosesNoDirectoryReachedAnotherWay)
{
    TempDir tmp;
    tmp.WriteFile("T/z/real/r.jpg", "r");
    tmp.WriteFile("T/z/real/sub/x.jpg", "x");
    // The link target is relative to T, so a_link resolves to T/z/real.
    ASSERT_EQ(symlink("z/real", (tmp / "T/a_link").c_str()), 0);
    const std::string t = tmp / "T";
    // Excluding a_link still walks z/real directly, yet its sub folder's x.jpg is expected under
    // the a_link path.
    ToolRun r = Searchfile({"--recursive", "--mask", "*.jpg", "--skip", t + "/a_link", t});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("dir\t" + t + "/z/real\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + t + "/z/real/r.jpg\t1\t"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + t + "/a_link/sub/x.jpg\t1\t"), std::string::npos) << r.Out;

    // Ignoring a_link's subfolders still reports its own r.jpg through the link, while sub is
    // reached through z/real.
    r = Searchfile({"--recursive", "--mask", "*.jpg", "--ignore-subdir", t + "/a_link", t});
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Out.find("file\t" + t + "/a_link/r.jpg\t1\t"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + t + "/z/real/sub/x.jpg\t1\t"), std::string::npos) << r.Out;
}

TEST(SearchfileToolEscapeTest, TabNewlineAndBackslashInNamesAreEscaped)
{
    TempDir tmp;
    tmp.WriteFile("a\tb.jpg", "");
    tmp.WriteFile("c\nd.jpg", "");
    tmp.WriteFile("e\\f.jpg", "");
    // The files are empty, so every file line below carries size 0.
    tmp.MakeDir("g\th");
    const std::string b = tmp.Str();
    const ToolRun r = Searchfile({"--recursive", "--mask", "*.jpg", b});
    EXPECT_EQ(r.Status, 0);
    // Everything before the first file line must be exactly the two dir lines, the tab in "g\th"
    // written as backslash-t.
    EXPECT_EQ(r.Out.substr(0, r.Out.find("file\t")), "dir\t" + b + "\ndir\t" + b + "/g\\th\n");
    EXPECT_NE(r.Out.find("file\t" + b + "/a\\tb.jpg\t0\t----a\t"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + b + "/c\\nd.jpg\t0\t----a\t"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("file\t" + b + "/e\\\\f.jpg\t0\t----a\t"), std::string::npos) << r.Out;
    // Every report is one line of fields.
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = r.Out.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    // 2 dir lines + 3 file lines + 1 result line: a raw newline from "c\nd.jpg" would add one
    // more.
    EXPECT_EQ(lines, 2u + 3u + 1u);
}

}
