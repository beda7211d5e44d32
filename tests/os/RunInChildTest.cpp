// The child runners that many tests lean on hand back how the check in the
// child ended: a runner that lost the outcome would let every check that
// runs through it pass, whatever it found.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <stdexcept>

#include "tests/support/RunInChild.h"
#include "tests/support/RunUnprivileged.h"

namespace {

bool Holds() { return true; }
bool Fails() { return false; }
bool Throws() { throw std::runtime_error("thrown in the child"); }
bool Killed()
{
    raise(SIGKILL);
    return true;
}

TEST(RunInChildTest, TellsHowTheCheckInTheChildEnded)
{
    const struct {
        const char* What;
        int Outcome;
        int Expected;
    } cases[] = {
        {"held", RunInChild(Holds), 0},
        {"failed", RunInChild(Fails), 1},
        {"threw", RunInChild(Throws), 1},
        {"killed", RunInChild(Killed), 2},
        {"not prepared", RunForked(Fails, Holds), -1},
        {"prepared, failed", RunForked(Holds, Fails), 1},
        {"unprivileged, held", RunUnprivileged(Holds), 0},
        {"unprivileged, failed", RunUnprivileged(Fails), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Outcome, c.Expected) << c.What;

    const int status = ChildWaitStatus(Killed);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const int failed = ChildWaitStatus(Fails);
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 1) << failed;

    // What the check changes stays in the child.
    int value = 1;
    EXPECT_EQ(RunInChild([&] {
                  value = 2;
                  return value == 2;
              }),
              0);
    EXPECT_EQ(value, 1);
}

}
