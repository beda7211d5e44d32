// The memory gate on real threads: what the decodes holding it at the same
// time add up to, as observed inside their holds.

#include "platform/graphics/DecodeMemoryGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t Small = DecodeMemoryGate::SmallLimit;

// The working memory of the holds alive now, and the most seen at once.
class HeldMemory {
public:
    void Enter(std::uint64_t bytes)
    {
        std::lock_guard<std::mutex> lock(FLock);
        FTotal += bytes;
        FLargeNow += bytes > Small;
        FMostTotal = std::max(FMostTotal, FTotal);
        FMostLarge = std::max(FMostLarge, FLargeNow);
    }
    void Leave(std::uint64_t bytes)
    {
        std::lock_guard<std::mutex> lock(FLock);
        FTotal -= bytes;
        FLargeNow -= bytes > Small;
    }
    std::uint64_t MostTotal() const { return FMostTotal; }
    int MostLarge() const { return FMostLarge; }

private:
    std::mutex FLock;
    std::uint64_t FTotal = 0;
    int FLargeNow = 0;
    std::uint64_t FMostTotal = 0;
    int FMostLarge = 0;
};

// Six threads decode pictures of every kind many times over, each holding
// the gate for its figure and lingering in it: never more than one large
// decode at once, so the memory of all together stays below the largest
// plus SmallLimit for each of the others. The limit itself counts as small.
TEST(DecodeMemoryGate, DecodesTogetherStayWithinTheBound)
{
    const std::vector<std::uint64_t> figures = {0, Small / 2, Small, Small + 1, 3 * Small, 40 * Small};
    HeldMemory held;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < figures.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round) {
                const std::uint64_t bytes = figures[(t + static_cast<std::size_t>(round)) % figures.size()];
                DecodeMemoryGate::Hold hold(bytes);
                held.Enter(bytes);
                // Long enough for the others to come in meanwhile, were
                // nothing keeping them out.
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                held.Leave(bytes);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(held.MostLarge(), 1);
    const std::uint64_t largest = *std::max_element(figures.begin(), figures.end());
    EXPECT_LE(held.MostTotal(), largest + Small * (figures.size() - 1));
}

// A small decode is never kept waiting by a large one: it comes in while
// the large one holds the gate, and the large one waits for it to say so.
TEST(DecodeMemoryGate, SmallDecodesPassALargeOne)
{
    std::mutex lock;
    std::condition_variable changed;
    bool largeIn = false, smallIn = false, smallSeen = false;
    std::thread large([&] {
        DecodeMemoryGate::Hold hold(40 * Small);
        std::unique_lock<std::mutex> guard(lock);
        largeIn = true;
        changed.notify_all();
        // Bounded only so that a gate that keeps the small one out fails
        // the test instead of hanging it.
        smallSeen = changed.wait_for(guard, std::chrono::seconds(60), [&] { return smallIn; });
    });
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return largeIn; });
    }
    {
        DecodeMemoryGate::Hold hold(Small);
        std::lock_guard<std::mutex> guard(lock);
        smallIn = true;
        changed.notify_all();
    }
    large.join();
    EXPECT_TRUE(smallSeen);
}

}
