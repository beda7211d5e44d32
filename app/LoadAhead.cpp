/*
 * Runs queued picture loads on a pool of worker threads and returns their results in the order
 * they were submitted. Submit appends a shared Job to FQueue. Each worker picks an unstarted job
 * under FLock, loads it with the lock released, then stores the result and signals FChanged.
 * TakeOldest waits on that same signal for the front job.
 */
#include "app/LoadAhead.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/graphics/TGraphic.h"
#include "platform/graphics/TPicture.h"

struct LoadAhead::Job {
    std::string FileName;
    TSize FitSize;
    std::int64_t Cost = 0;
    // Started stops a second worker from taking the same job, and Done is what TakeOldest waits
    // for.
    bool Started = false;
    bool Done = false;
    Loaded Result;
};

LoadAhead::Loaded LoadAhead::Load(const std::string& fileName, TSize fitSize) const
{
    Loaded result;
    result.FileName = fileName;
    try {
        result.Graphic = FLoad(fileName, fitSize);
    } catch (...) {
        result.Failure = std::current_exception();
    }
    return result;
}

LoadAhead::LoadAhead(int threads, LoadFunction load)
    : FLoad(load ? std::move(load) : LoadFunction(&TPicture::LoadGraphic))
{
    // A worker that cannot be started (the system's limit on threads) leaves
    // the work to those that did; with none, TakeOldest loads in place.
    for (int i = 0; i < std::max(threads, 1); ++i) {
        try {
            FThreads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

LoadAhead::~LoadAhead()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FQueue.clear();
        FStopping = true;
    }
    // Idle workers wake, see FStopping and return. A busy worker first finishes its load, so join
    // waits for it.
    FChanged.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void LoadAhead::Submit(const std::string& fileName, TSize fitSize, std::int64_t cost)
{
    auto job = std::make_shared<Job>();
    job->FileName = fileName;
    job->FitSize = fitSize;
    job->Cost = cost;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FQueue.push_back(std::move(job));
    }
    FChanged.notify_all();
}

LoadAhead::Loaded LoadAhead::TakeOldest()
{
    std::unique_lock<std::mutex> lock(FLock);
    if (FQueue.empty())
        throw std::logic_error("LoadAhead::TakeOldest: no load is queued");
    std::shared_ptr<Job> job = FQueue.front();
    // With no worker at all, the load runs on the calling thread instead.
    if (FThreads.empty()) {
        FQueue.pop_front();
        lock.unlock();
        return Load(job->FileName, job->FitSize);
    }
    // The workers take the oldest waiting load first; this thread only
    // waits, so that no more pictures decode at once than there are workers.
    FChanged.wait(lock, [&] { return job->Done; });
    // The job leaves the queue only once it is done, so Pending() still counts it while it loads.
    FQueue.pop_front();
    return std::move(job->Result);
}

void LoadAhead::Clear()
{
    std::lock_guard<std::mutex> lock(FLock);
    FQueue.clear();
}

void LoadAhead::Work()
{
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        std::shared_ptr<Job> job;
        FChanged.wait(lock, [&] {
            if (FStopping)
                return true;
            // The strict comparison keeps the oldest among equal costs: with queued costs 5, 9 and
            // 9, the first 9 is taken.
            for (const std::shared_ptr<Job>& queued : FQueue)
                if (!queued->Started && (!job || queued->Cost > job->Cost))
                    job = queued;
            return job != nullptr;
        });
        if (FStopping)
            return;
        job->Started = true;
        // The lock is released during the load so that Submit, TakeOldest and other workers are
        // not held up.
        lock.unlock();
        Loaded result = Load(job->FileName, job->FitSize);
        lock.lock();
        // The job may already have been dropped from the queue by Clear. The shared_ptr keeps it
        // alive, and the result is simply discarded.
        job->Result = std::move(result);
        job->Done = true;
        FChanged.notify_all();
    }
}
