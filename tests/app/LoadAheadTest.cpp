// The look-ahead loader: on real picture files, and with loads the test
// holds and lets finish in the order it chooses.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

#include "app/LoadAhead.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TGraphic.h"
#include "tests/app/SheetFiles.h"
#include "tests/support/RunUnprivileged.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Loads that wait until the test releases them by name. A load of "n"
// (a number) gives a bitmap n pixels wide, a load named "bad..." fails. It
// records what started and finished, and the most loads running at once.
class HeldLoads {
public:
    LoadAhead::LoadFunction Function()
    {
        return [this](const std::string& name, TSize) { return Load(name); };
    }
    void Release(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(FLock);
        FReleased.insert(name);
        FChanged.notify_all();
    }
    void ReleaseAll()
    {
        std::lock_guard<std::mutex> lock(FLock);
        FAll = true;
        FChanged.notify_all();
    }
    // Waits until count loads have started / name has finished; false when
    // that does not come (a loader that lost the load).
    bool WaitStarted(std::size_t count)
    {
        return Wait([&] { return FStarted.size() >= count; });
    }
    bool WaitFinished(const std::string& name)
    {
        return Wait([&] { return std::find(FFinished.begin(), FFinished.end(), name) != FFinished.end(); });
    }
    std::vector<std::string> Started()
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FStarted;
    }
    std::vector<std::string> Finished()
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FFinished;
    }
    int Running()
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FRunning;
    }
    int MostRunning()
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FMostRunning;
    }

private:
    template <typename Condition>
    bool Wait(Condition done)
    {
        // Bounded only so that a broken loader fails the test instead of
        // hanging it; nothing is asserted on how long anything takes.
        std::unique_lock<std::mutex> lock(FLock);
        return FChanged.wait_for(lock, std::chrono::seconds(60), done);
    }

    std::unique_ptr<TGraphic> Load(const std::string& name)
    {
        {
            std::unique_lock<std::mutex> lock(FLock);
            FStarted.push_back(name);
            FMostRunning = std::max(FMostRunning, ++FRunning);
            FChanged.notify_all();
            FChanged.wait_for(lock, std::chrono::seconds(60), [&] { return FAll || FReleased.count(name) > 0; });
            --FRunning;
            FFinished.push_back(name);
            FChanged.notify_all();
        }
        if (name.starts_with("bad"))
            throw std::runtime_error("cannot load " + name);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(std::stoi(name), 1);
        return bitmap;
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    std::set<std::string> FReleased;
    bool FAll = false;
    std::vector<std::string> FStarted, FFinished;
    int FRunning = 0;
    int FMostRunning = 0;
};

std::string FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Two workers; the loads finish in the order 2, 3, 4, 1 and are still handed
// out 1, 2, 3, 4, each with its own graphic, never more than two at once.
// Among equal costs the oldest starts first; a costlier load overtakes the
// ones waiting before it, but not in the hand-out.
TEST(LoadAheadTest, HandsOutInSubmitOrderWhileLoadsFinishOutOfOrder)
{
    HeldLoads loads;
    LoadAhead loader(2, loads.Function());
    for (const char* name : {"1", "2", "3", "4"})
        loader.Submit(name, {100, 100});
    ASSERT_TRUE(loads.WaitStarted(2));
    for (const char* name : {"2", "3", "4"}) {
        loads.Release(name);
        ASSERT_TRUE(loads.WaitFinished(name)) << name;
    }
    loads.Release("1");
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(loader.Pending(), static_cast<std::size_t>(5 - i));
        LoadAhead::Loaded loaded = loader.TakeOldest();
        EXPECT_EQ(loaded.FileName, std::to_string(i));
        ASSERT_TRUE(loaded.Graphic);
        EXPECT_EQ(loaded.Graphic->Width(), i);
        EXPECT_FALSE(loaded.Failure);
    }
    // 1 and 2 start together, in either order; 3 and 4 as workers come free.
    std::vector<std::string> started = loads.Started();
    ASSERT_EQ(started.size(), 4u);
    std::sort(started.begin(), started.begin() + 2);
    EXPECT_EQ(started, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(loads.Finished(), (std::vector<std::string>{"2", "3", "4", "1"}));
    EXPECT_EQ(loads.MostRunning(), 2);

    // One worker, busy with 5: then 8 (the costliest, oldest of equals), 9, 6.
    HeldLoads costed;
    LoadAhead single(1, costed.Function());
    single.Submit("5", {100, 100}, 10);
    ASSERT_TRUE(costed.WaitStarted(1));
    single.Submit("6", {100, 100}, 1);
    single.Submit("8", {100, 100}, 90);
    single.Submit("9", {100, 100}, 90);
    costed.ReleaseAll();
    for (const char* name : {"5", "6", "8", "9"})
        EXPECT_EQ(single.TakeOldest().FileName, name);
    EXPECT_EQ(costed.Started(), (std::vector<std::string>{"5", "8", "9", "6"}));
}

// A failed load comes out at its own turn, after the loads before it; the
// caller raises it and clears the loader, and nothing queued after it is
// ever handed out, finished or not.
TEST(LoadAheadTest, AFailureComesAtItsTurnAndWhatFollowsIsDroppedUnseen)
{
    HeldLoads loads;
    LoadAhead loader(2, loads.Function());
    for (const char* name : {"1", "bad2", "3", "4"})
        loader.Submit(name, {100, 100});
    for (const char* name : {"bad2", "3"}) {
        loads.Release(name);
        ASSERT_TRUE(loads.WaitFinished(name)) << name;
    }
    loads.Release("1");
    LoadAhead::Loaded first = loader.TakeOldest();
    EXPECT_EQ(first.FileName, "1");
    EXPECT_FALSE(first.Failure);
    LoadAhead::Loaded failed = loader.TakeOldest();
    EXPECT_EQ(failed.FileName, "bad2");
    EXPECT_FALSE(failed.Graphic);
    ASSERT_TRUE(failed.Failure);
    EXPECT_EQ(FailureText(failed.Failure), "cannot load bad2");
    loader.Clear();   // as the program does when the failure is raised
    EXPECT_EQ(loader.Pending(), 0u);
    loader.Submit("7", {100, 100});
    loads.ReleaseAll();
    ASSERT_EQ(loader.Pending(), 1u);
    LoadAhead::Loaded next = loader.TakeOldest();
    EXPECT_EQ(next.FileName, "7");
    ASSERT_TRUE(next.Graphic);
    EXPECT_EQ(next.Graphic->Width(), 7);
}

// Clear while a load runs: the load finishes on its worker and is thrown
// away; what is submitted afterwards comes out, and only that.
TEST(LoadAheadTest, ClearWhileALoadRunsHandsOutOnlyWhatCameAfter)
{
    HeldLoads loads;
    LoadAhead loader(1, loads.Function());
    loader.Submit("1", {100, 100});
    loader.Submit("2", {100, 100});
    ASSERT_TRUE(loads.WaitStarted(1));
    loader.Clear();
    EXPECT_EQ(loader.Pending(), 0u);
    loader.Submit("3", {100, 100});
    loads.Release("1");
    ASSERT_TRUE(loads.WaitFinished("1"));
    loads.Release("3");
    LoadAhead::Loaded loaded = loader.TakeOldest();
    EXPECT_EQ(loaded.FileName, "3");
    ASSERT_TRUE(loaded.Graphic);
    EXPECT_EQ(loaded.Graphic->Width(), 3);
    EXPECT_EQ(loader.Pending(), 0u);
    // "2" was forgotten before a worker was free for it.
    EXPECT_EQ(loads.Started(), (std::vector<std::string>{"1", "3"}));
}

// Destroyed while loads run and more wait: the destructor returns only once
// every load it started has finished, and none runs after it.
TEST(LoadAheadTest, DestructionLetsRunningLoadsFinishAndJoinsTheWorkers)
{
    HeldLoads loads;
    auto loader = std::make_unique<LoadAhead>(2, loads.Function());
    for (const char* name : {"1", "2", "3", "4", "5"})
        loader->Submit(name, {100, 100});
    ASSERT_TRUE(loads.WaitStarted(2));
    int runningAfter = -1;
    std::size_t startedAfter = 0, finishedAfter = 0;
    std::thread destroyer([&] {
        loader.reset();
        runningAfter = loads.Running();
        startedAfter = loads.Started().size();
        finishedAfter = loads.Finished().size();
    });
    // The loads are let go a while later, so that a destructor that does
    // not wait for them returns first and is seen; one that waits passes
    // however the two threads are scheduled.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    loads.ReleaseAll();
    destroyer.join();
    EXPECT_EQ(runningAfter, 0);
    EXPECT_EQ(finishedAfter, startedAfter);
    EXPECT_EQ(loads.Started().size(), startedAfter);
}

// Taking from an empty loader is a caller's mistake: it raises, the loader
// stays usable, with one worker or more.
TEST(LoadAheadTest, TakingFromAnEmptyLoaderRaisesALogicError)
{
    HeldLoads loads;
    loads.ReleaseAll();
    for (int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        LoadAhead loader(threads, loads.Function());
        EXPECT_THROW(loader.TakeOldest(), std::logic_error);
        loader.Submit("1", {100, 100});
        EXPECT_EQ(loader.TakeOldest().FileName, "1");
        EXPECT_THROW(loader.TakeOldest(), std::logic_error);
        loader.Submit("2", {100, 100});
        loader.Clear();
        EXPECT_THROW(loader.TakeOldest(), std::logic_error);
    }
}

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
