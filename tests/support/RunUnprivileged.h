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
#include <unistd.h>

#include <functional>

#include "tests/support/RunInChild.h"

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
    auto dropRoot = [&] {
        return setgroups(0, nullptr) == 0 && setresgid(user.Gid, user.Gid, user.Gid) == 0 &&
               setresuid(user.Uid, user.Uid, user.Uid) == 0 && chdir("/") == 0;
    };
    return RunForked(dropRoot, check);
}
