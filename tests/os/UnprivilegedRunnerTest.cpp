// The runners that tests use to act as another user work wherever the
// checkout lies: here both are started from inside a folder of mode 700,
// with the program to run inside it too, as in a clone made by root in a
// private temporary folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/RunProcess.h"
#include "tests/support/RunUnprivileged.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Works from inside folder for the life of the object.
class TCurrentFolderScope {
public:
    explicit TCurrentFolderScope(const fs::path& folder) : FOld(fs::current_path()) { fs::current_path(folder); }
    ~TCurrentFolderScope() { fs::current_path(FOld); }

private:
    fs::path FOld;
};

class UnprivilegedRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root runs things as another user";
        ASSERT_EQ(chmod(FPrivate.Str().c_str(), 0700), 0);
        FPrivate.MakeDir("checkout/build");
    }

    TempDir FPrivate;   // mode 700, as mktemp -d makes it
};

TEST_F(UnprivilegedRunnerTest, ProgramInsideAClosedFolderRunsAsTheOtherUser)
{
    const std::string shell = FPrivate / "checkout/build/sh";
    fs::copy_file("/bin/sh", shell);
    TCurrentFolderScope here(FPrivate / "checkout/build");
    const TUnprivilegedUser nobody = UnprivilegedUser();
    ProcessResult r = RunProcess(shell, {"-c", "id -u; id -g; pwd; id -G"}, {}, {}, nullptr,
                                 static_cast<int>(nobody.Uid));
    ASSERT_EQ(r.ExitStatus, 0) << r.Err;
    const std::string uid = std::to_string(nobody.Uid), gid = std::to_string(nobody.Gid);
    EXPECT_EQ(r.Out, uid + "\n" + gid + "\n/\n" + gid + "\n");   // root's groups are gone

    // The same program run as root is the original, not a copy.
    ProcessResult own = RunProcess(shell, {"-c", "id -u; pwd"});
    EXPECT_EQ(own.Out, "0\n" + (FPrivate / "checkout/build") + "\n");
}

TEST_F(UnprivilegedRunnerTest, CheckRunsAsTheOtherUserFromInsideAClosedFolder)
{
    TempDir reachableFolder;
    ASSERT_EQ(chmod(reachableFolder.Str().c_str(), 0755), 0);
    const std::string shared = reachableFolder.WriteFile("shared.txt", "x");
    const std::string secret = FPrivate.WriteFile("checkout/secret.txt", "x");
    TCurrentFolderScope here(FPrivate / "checkout/build");
    const TUnprivilegedUser nobody = UnprivilegedUser();
    const int status = RunUnprivileged([&] {
        int reachable = open(shared.c_str(), O_RDONLY);
        int closed = open(secret.c_str(), O_RDONLY);
        bool ok = geteuid() == nobody.Uid && getegid() == nobody.Gid && reachable >= 0 && closed < 0 &&
                  fs::current_path() == "/";
        if (reachable >= 0)
            close(reachable);
        return ok;
    });
    EXPECT_EQ(status, 0);
}

}
