#pragma once
// Running a check in a child process that has given up root, so that file
// permissions apply even when the tests run as root.
//
// The child is forked without exec: it runs code already in memory, so it
// does not matter whether the other user could reach the test executable or
// the checkout (a clone inside a folder of mode 700 works as well as any).
// It also leaves the caller's working folder for "/", which that user may
// not be able to enter; checks use full paths.

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The user that tests run as when they give up root ("nobody").
struct TUnprivilegedUser {
    uid_t Uid;
    gid_t Gid;
};

inline TUnprivilegedUser UnprivilegedUser()
{
    const passwd* nobody = getpwnam("nobody");
    return {nobody ? nobody->pw_uid : 65534, nobody ? nobody->pw_gid : 65534};
}

// Runs check in a child process that has given up root, so that permissions
// apply even when the tests run as root; its exit status (0: check held).
// -1 when privileges cannot be dropped here. A caller that is not root runs
// check itself.
inline int RunUnprivileged(const std::function<bool()>& check)
{
    if (geteuid() != 0)
        return check() ? 0 : 1;
    const TUnprivilegedUser user = UnprivilegedUser();
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(user.Gid, user.Gid, user.Gid) != 0 ||
            setresuid(user.Uid, user.Uid, user.Uid) != 0)
            _exit(3);
        if (chdir("/") != 0)
            _exit(3);
        bool ok = false;
        try {
            ok = check();
        } catch (...) {
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 2;
    return WEXITSTATUS(status) == 3 ? -1 : WEXITSTATUS(status);
}
