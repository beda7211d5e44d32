/*
 * Checks that WriteFileSafely replaces a file whole or not at all: after a refused or half-done
 * write, a kill, or a folder renamed mid-write, the folder holds only what it held before, and an
 * earlier file keeps its bytes. Failures come from a directory or missing parent, mode bits, an
 * over-long name, a lowered RLIMIT_FSIZE and seccomp filters from Make. Checks that change process
 * state or must die run in forked children, and signal handlers reach their data through globals.
 */
#include "platform/os/SafeFile.h"

#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/rtl/Exception.h"
#include "tests/support/RunInChild.h"
#include "tests/support/RunUnprivileged.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Counts only direct entries; an unchanged count after a write means no temporary name was left
// beside the file.
int EntryCount(const fs::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// What this process's system does with files without a name (O_TMPFILE):
// what it usually does; refuse them, as some file systems do (the kernel
// answers EOPNOTSUPP); or make them but not link them, as without /proc.
enum class UnnamedFiles { Usual, Refused, NotLinked };

// Meant to run in a child as RunForked's preparation, since the filter stays with the process and
// the children it forks later. False from either prctl makes RunForked report -1.
bool Make(UnnamedFiles what)
{
    if (what == UnnamedFiles::Usual)
        return true;
    // O_TMPFILE includes the O_DIRECTORY bit, which is masked off here so that plain directory
    // opens are not refused too.
    constexpr unsigned tmpfile = O_TMPFILE & ~O_DIRECTORY;
    // Loads the system call number; when a branch below does not match, it jumps to the final
    // allow.
    std::vector<sock_filter> filter {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    // For openat with any O_TMPFILE bit in its flags argument, the call fails with EOPNOTSUPP.
    if (what == UnnamedFiles::Refused)
        filter.insert(filter.end(), {
                                        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
                                        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
                                        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpfile, 0, 1),
                                        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
                                    });
    else
        filter.insert(filter.end(), {
                                        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_linkat, 0, 1),
                                        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOENT),
                                    });
    // In NotLinked every linkat fails with ENOENT, so unnamed files can be made but never given a
    // name.
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program {static_cast<unsigned short>(filter.size()), filter.data()};
    // The kernel accepts a filter from an unprivileged process only after PR_SET_NO_NEW_PRIVS is
    // set.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Raises RLIMIT_FSIZE's signal once limit bytes of a file are written, and
// makes handler run then (in this process).
void (*OnLimit)() = nullptr;
// Handlers cannot capture, so handler travels through the global OnLimit. Only the soft limit is
// lowered, and it is never restored, so the tests call this only inside forked children. With
// limit 0 the first byte triggers the signal; once the handler returns, the write that crosses the
// limit comes back short or fails with EFBIG.
void AtFileSizeLimit(std::size_t limit, void (*handler)())
{
    OnLimit = handler;
    struct sigaction action {};
    action.sa_handler = [](int) { OnLimit(); };
    sigaction(SIGXFSZ, &action, nullptr);
    struct rlimit small {};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
}

// Read by captureless signal handlers and set before forking, so each child reads its own copy;
// RenameFrom and RenameTo serve the rename test.
int KillWith = 0;
std::string RenameFrom, RenameTo;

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
    // The directory is the one entry, so a count of 1 means the failed write added nothing.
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
    // Runs in the test process itself: SIGXFSZ is ignored, so crossing the 1000-byte limit fails
    // the write with EFBIG instead of ending the process, and the old limit is restored before the
    // checks.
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
    // Root passes the kernel's permission checks, so under root the kept bytes show that
    // WriteFileSafely heeds the read-only mode itself.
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
    // 0777 lets the other user make and rename names in the folder, so only each file's own mode
    // decides whether it may be replaced.
    ASSERT_EQ(chmod(dir.Str().c_str(), 0777), 0);
    std::string guarded = dir / "guarded.jpg", shared = dir / "shared.jpg";
    WriteFileSafely(guarded, "root's");
    WriteFileSafely(shared, "anyone's");
    ASSERT_EQ(chmod(guarded.c_str(), 0644), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
    // The check is true only if the guarded file was refused with the expected message; a negative
    // status means the runner could not switch users.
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

TEST(SafeFileTest, ANameThatFitsIsWrittenWhateverItsLength)
{
    // 255 bytes is the longest name; 245 and more left no room for a
    // temporary name made from it.
    TempDir dir;
    // Each name is exactly length bytes, length - 4 letters plus ".jpg". It is removed afterwards
    // so the folder ends empty.
    for (std::size_t length : {245u, 255u}) {
        const std::string path = dir / std::string(length - 4, 'n').append(".jpg");
        WriteFileSafely(path, "first");
        WriteFileSafely(path, "second");
        EXPECT_EQ(ReadFileBytes(path), "second") << length;
        fs::remove(path);
    }
    // 252 + 4 = 256 bytes, one over the longest name.
    const std::string tooLong = dir / std::string(252, 'n').append(".jpg");
    EXPECT_THROW(WriteFileSafely(tooLong, "x"), EFCreateError);
    EXPECT_EQ(EntryCount(dir.Path()), 0);
}

TEST(SafeFileTest, AProcessKilledWhileWritingLeavesTheFolderAsItWas)
{
    // The writer is killed after the first byte or half-way through a
    // sheet-sized file, by a signal that cannot be caught and by Ctrl-C's.
    const std::string sheet(4 << 20, 's');
    // Eight runs: two signals, stopping at the first byte (limit 0) or 2 MiB into the 4 MiB sheet,
    // for a new file or a replacement.
    for (int signal : {SIGKILL, SIGINT})
        for (std::size_t limit : {std::size_t {0}, sheet.size() / 2})
            for (bool replacing : {false, true}) {
                const std::string where = std::string(strsignal(signal)) + " at byte " + std::to_string(limit) +
                                          (replacing ? ", replacing" : ", new");
                TempDir dir;
                const std::string path = dir / "sheet.jpg";
                dir.WriteFile("other.bmp", "other");
                if (replacing)
                    WriteFileSafely(path, "old sheet");
                const auto before = Names(dir.Path());
                KillWith = signal;
                // Gives the raw wait status, so death by the signal can be checked; return false
                // is reached only if no signal fires.
                const int status = ChildWaitStatus([&] {
                    AtFileSizeLimit(limit, [] {
                        // Restoring the default action makes the raised signal end the child even
                        // if a handler for it had been installed.
                        std::signal(KillWith, SIG_DFL);
                        raise(KillWith);
                    });
                    WriteFileSafely(path, sheet);
                    return false;
                });
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << where << ": " << status;
                // No cleanup can run after SIGKILL, so an unchanged listing shows that no name
                // existed for the partial file.
                EXPECT_EQ(Names(dir.Path()), before) << where;
                if (replacing) {
                    EXPECT_EQ(ReadFileBytes(path), "old sheet") << where;
                }
            }
}

TEST(SafeFileTest, WithOrWithoutUnnamedFilesNothingStaysBehind)
{
    // Also where the file system has no unnamed files, or the system cannot
    // name them: every name the folder takes is written, and a failure
    // leaves only what was there, even in a folder renamed while the file
    // was being written.
    for (UnnamedFiles unnamedFiles : {UnnamedFiles::Usual, UnnamedFiles::Refused, UnnamedFiles::NotLinked}) {
        const std::string where = "unnamed files " + std::to_string(static_cast<int>(unnamedFiles));
        TempDir dir;
        // 251 + 4 = 255 bytes, the longest name allowed.
        const std::string longName = dir / std::string(251, 'n').append(".jpg");
        const std::string failing = dir / "failing.jpg";
        const auto make = [unnamedFiles] { return Make(unnamedFiles); };
        // make runs in the child before the check; when the filter cannot be installed, RunForked
        // returns -1 and the whole test is skipped, including modes not yet run.
        int status = RunForked(make, [&] {
            WriteFileSafely(longName, "new");
            WriteFileSafely(longName, "replaced");
            WriteFileSafely(failing, "old");
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit small {};
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 1000;
            setrlimit(RLIMIT_FSIZE, &small);
            try {
                WriteFileSafely(failing, std::string(5000, 'n'));
            } catch (const EFCreateError& e) {
                return e.Message() == "ファイル " + failing + " を作成できません";
            }
            return false;
        });
        if (status == -1)
            GTEST_SKIP() << "cannot change how the system treats unnamed files here";
        EXPECT_EQ(status, 0) << where;
        EXPECT_EQ(ReadFileBytes(longName), "replaced") << where;
        EXPECT_EQ(ReadFileBytes(failing), "old") << where;
        // Two entries, the long name and failing.jpg, so the failed write left no temporary name.
        EXPECT_EQ(EntryCount(dir.Path()), 2) << where;

        // The folder is renamed once the first bytes are written; the write
        // then fails.
        for (bool replacing : {false, true}) {
            const std::string folder = dir.MakeDir("before");
            const std::string path = folder + "/sheet.jpg";
            if (replacing)
                WriteFileSafely(path, "old sheet");
            RenameFrom = folder;
            RenameTo = dir / "after";
            // The handler renames the folder once 1000 bytes are written, and the write then fails
            // on the size limit; the checks below show that nothing was left under the folder's
            // new name.
            status = RunForked(make, [&] {
                AtFileSizeLimit(1000, [] { rename(RenameFrom.c_str(), RenameTo.c_str()); });
                try {
                    WriteFileSafely(path, std::string(5000, 'n'));
                } catch (const EFCreateError& e) {
                    return e.Message() == "ファイル " + path + " を作成できません";
                }
                return false;
            });
            EXPECT_EQ(status, 0) << where;
            EXPECT_FALSE(fs::exists(folder)) << where;
            EXPECT_EQ(Names(RenameTo), replacing ? std::set<std::string> {"sheet.jpg"} : std::set<std::string> {})
                << where;
            if (replacing) {
                EXPECT_EQ(ReadFileBytes(RenameTo + "/sheet.jpg"), "old sheet") << where;
            }
            // Removing the renamed folder lets the next round create "before" again.
            fs::remove_all(RenameTo);
        }
    }
}

}
