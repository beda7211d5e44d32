#include "app/LoadAhead.h"

#include <algorithm>

#include "platform/graphics/TGraphic.h"
#include "platform/graphics/TPicture.h"

struct LoadAhead::Job {
    std::string FileName;
    TSize FitSize;
    bool Started = false;
    bool Done = false;
    Loaded Result;
};

LoadAhead::LoadAhead(int threads)
{
    // TakeOldest only waits: without a worker nothing would ever load.
    for (int i = 0; i < std::max(threads, 1); ++i)
        FThreads.emplace_back([this] { Work(); });
}

LoadAhead::~LoadAhead()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FQueue.clear();
        FStopping = true;
    }
    FChanged.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void LoadAhead::Submit(const std::string& fileName, TSize fitSize)
{
    auto job = std::make_shared<Job>();
    job->FileName = fileName;
    job->FitSize = fitSize;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FQueue.push_back(std::move(job));
    }
    FChanged.notify_all();
}

LoadAhead::Loaded LoadAhead::TakeOldest()
{
    std::unique_lock<std::mutex> lock(FLock);
    std::shared_ptr<Job> job = FQueue.front();
    // The workers take the oldest waiting load first; this thread only
    // waits, so that no more pictures decode at once than there are workers.
    FChanged.wait(lock, [&] { return job->Done; });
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
            for (const std::shared_ptr<Job>& queued : FQueue)
                if (!queued->Started) {
                    job = queued;
                    return true;
                }
            return false;
        });
        if (FStopping)
            return;
        job->Started = true;
        lock.unlock();
        Loaded result;
        result.FileName = job->FileName;
        try {
            result.Graphic = TPicture::LoadGraphic(job->FileName, job->FitSize);
        } catch (...) {
            result.Failure = std::current_exception();
        }
        lock.lock();
        job->Result = std::move(result);
        job->Done = true;
        FChanged.notify_all();
    }
}
