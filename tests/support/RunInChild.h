#pragma once
// Running a check in a child process whose surroundings the test changes
// without touching the test process: a file system of its own that is
// nearly full, or a limit on the size of the files it writes.
//
// The child is forked without exec and runs code already in memory; its
// exit status carries the outcome (0: the check held), and a check reports
// what went wrong on standard error. RunInChild runs check so; RunForked
// runs prepare in the child first, and returns -1 when prepare fails (the
// surroundings cannot be made so here, and the test is then skipped).
// ChildWaitStatus runs check as RunInChild does and hands back the child's
// wait status itself, for a check that expects the child to end by a signal.
// RunWithTinyFileSystem first mounts a tmpfs of the given size on folder, in
// a mount namespace private to the child (and a user namespace of its own
// when it is not root, so that any user can); it returns -1 where neither is
// allowed here (a container that forbids them), and the test is then
// skipped. LimitFileSizes, called in such a child, lowers RLIMIT_FSIZE and
// ignores SIGXFSZ, so that a write beyond the limit fails with EFBIG instead
// of ending the process.

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace RunInChildDetail {

constexpr int CannotPrepare = 77;

inline bool WriteText(const char* path, const std::string& text)
{
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

// Forks; the child runs prepare (CannotPrepare when it fails) and check.
// The child's wait status; -1 when there is no child, -2 when it cannot be
// waited for.
inline int ForkedStatus(const std::function<bool()>& prepare, const std::function<bool()>& check)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        bool ok = false;
        try {
            if (!prepare())
                _exit(CannotPrepare);
            ok = check();
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -2;
    return status;
}

}   // namespace RunInChildDetail

// The child's outcome as an exit code: 0 when check held, 1 when it did
// not, 2 when the child did not exit, -1 when prepare failed or there was no
// child.
inline int RunForked(const std::function<bool()>& prepare, const std::function<bool()>& check)
{
    const int status = RunInChildDetail::ForkedStatus(prepare, check);
    if (status == -1)
        return -1;
    if (status == -2 || !WIFEXITED(status))
        return 2;
    return WEXITSTATUS(status) == RunInChildDetail::CannotPrepare ? -1 : WEXITSTATUS(status);
}

inline int RunWithTinyFileSystem(const std::string& folder, std::size_t bytes, const std::function<bool()>& check)
{
    auto mount = [&] {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (uid == 0) {
            if (unshare(CLONE_NEWNS) != 0)
                return false;
        } else {
            // The same user inside, with the capabilities to mount.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                !RunInChildDetail::WriteText("/proc/self/setgroups", "deny") ||
                !RunInChildDetail::WriteText(
                    "/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                !RunInChildDetail::WriteText(
                    "/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                return false;
        }
        // Nothing mounted here reaches the test process's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=700";
        return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    };
    return RunForked(mount, check);
}

inline int RunInChild(const std::function<bool()>& check)
{
    return RunForked([] { return true; }, check);
}

inline int ChildWaitStatus(const std::function<bool()>& check)
{
    return RunInChildDetail::ForkedStatus([] { return true; }, check);
}

inline bool LimitFileSizes(std::uint64_t bytes)
{
    const rlimit limit{bytes, bytes};
    return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
}
