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

// Workers take the costliest load first, yet every picture comes out in the
// order it was submitted, a failure at its own turn, whatever the costs, and
// loads forgotten by Clear are never handed out.
TEST(LoadAheadTest, CostliestFirstStillHandsOutInOrder)
{
    TempDir dir;
    struct Case {
        std::string Name;
        std::int64_t Cost;
        bool Fails;
    };
    const std::vector<Case> cases = {{dir.WriteFile("small.bmp", SolidBmp({10, 20, 30}, 8, 8)), 1, false},
                                     {dir.WriteFile("large.jpg", StripedGreyJpeg(640, 480)), 900, false},
                                     {dir.WriteFile("broken.bmp", "BM not a bitmap"), 500, true},
                                     {dir.WriteFile("middle.jpg", SolidJpeg({200, 100, 50}, 320, 240)), 300, false},
                                     {dir.WriteFile("none.bmp", SolidBmp({1, 2, 3})), 0, false}};
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        LoadAhead loader(threads);
        for (int round = 0; round < 2; ++round)
            for (const Case& c : cases)
                loader.Submit(c.Name, {100, 100}, c.Cost);
        for (int round = 0; round < 2; ++round)
            for (const Case& c : cases) {
                ASSERT_GT(loader.Pending(), 0u);
                LoadAhead::Loaded loaded = loader.TakeOldest();
                EXPECT_EQ(loaded.FileName, c.Name);
                EXPECT_EQ(bool(loaded.Failure), c.Fails);
                EXPECT_EQ(bool(loaded.Graphic), !c.Fails);
            }
        EXPECT_EQ(loader.Pending(), 0u);
        loader.Submit(cases[1].Name, {100, 100}, cases[1].Cost);
        loader.Submit(cases[0].Name, {100, 100}, cases[0].Cost);
        loader.Clear();
        loader.Submit(cases[3].Name, {100, 100}, cases[3].Cost);
        ASSERT_EQ(loader.Pending(), 1u);
        EXPECT_EQ(loader.TakeOldest().FileName, cases[3].Name);
    }
}

}
