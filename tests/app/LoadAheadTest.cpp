// The look-ahead loader on real picture files.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>

#include "app/LoadAhead.h"
#include "platform/graphics/TGraphic.h"
#include "tests/app/SheetFiles.h"
#include "tests/support/RunUnprivileged.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Under a limit on the user's threads the loader starts the workers the
// system allows (fewer than asked, or none at all) and still hands out every
// picture in order, with its name, and a failure at its turn.
TEST(LoadAheadTest, UnderAThreadLimitEveryPictureStillLoadsInOrder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the limit binds only another user than root, and only root can become one";
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    const std::vector<std::string> names = {dir.WriteFile("a.bmp", SolidBmp({10, 20, 30})),
                                            dir.WriteFile("b.bmp", "BM not a bitmap"),
                                            dir.WriteFile("c.jpg", StripedGreyJpeg(64, 48))};
    for (auto& name : names)
        fs::permissions(name, fs::perms::others_read, fs::perm_options::add);
    // 1: no thread at all (the process itself counts); 2: one worker of four.
    for (rlim_t limit : {1, 2}) {
        SCOPED_TRACE(limit);
        const int status = RunUnprivileged([&] {
            const rlimit threads{limit, limit};
            if (setrlimit(RLIMIT_NPROC, &threads) != 0)
                return false;
            LoadAhead loader(4);
            for (const std::string& name : names)
                loader.Submit(name, {100, 100});
            bool ok = true;
            for (std::size_t i = 0; i < names.size(); ++i) {
                LoadAhead::Loaded loaded = loader.TakeOldest();
                const bool fails = i == 1;
                ok = ok && loaded.FileName == names[i] && bool(loaded.Failure) == fails &&
                     bool(loaded.Graphic) == !fails;
            }
            return ok && loader.Pending() == 0;
        });
        EXPECT_EQ(status, 0);
    }
}

}
