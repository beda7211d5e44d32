#pragma once
// LoadAhead: loads the pictures that come next on worker threads while the
// current one is placed, and hands them out strictly in the order they were
// asked for.
//
// Submit(fileName, fitSize, cost) queues a load (TPicture::LoadGraphic, or the
// load function given to the constructor, on a worker thread; at most `threads`
// loads run at once: fewer when the system lets fewer workers start, and when
// none starts, TakeOldest() loads in place). A free worker takes the costliest
// load waiting (the file's size in bytes tells about how long it decodes), the
// oldest among equals: the long decodes start early, and the last loads of a
// run, the short ones, end on every worker at about the same time instead of
// one long decode finishing alone. TakeOldest() waits for the oldest queued
// load and returns it with its file name: the loaded graphic, which then
// belongs to the caller, or the failure that the load raised, kept to be raised
// by the caller where a load in place would have raised it. With nothing queued
// (Pending() == 0) it raises std::logic_error: there is nothing it could wait
// for. Clear() forgets every queued load; loads already running finish on their
// thread and are thrown away, so nothing loaded ahead is ever handed out after
// it. The destructor clears, lets the running loads finish and joins every
// worker: once it returns, no thread of the loader runs. Its owner destroys it
// before the program ends, so that no worker still decodes while the process
// exits. All members are called from one thread (the GUI thread); a load
// function given to the constructor is called on several workers at once.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/Types.h"

class TGraphic;

class LoadAhead {
public:
    struct Loaded {
        std::string FileName;
        std::unique_ptr<TGraphic> Graphic;
        std::exception_ptr Failure;
    };

    using LoadFunction = std::function<std::unique_ptr<TGraphic>(const std::string& fileName, TSize fitSize)>;

    // load: what a queued load runs; none: TPicture::LoadGraphic.
    explicit LoadAhead(int threads, LoadFunction load = nullptr);
    ~LoadAhead();
    LoadAhead(const LoadAhead&) = delete;
    LoadAhead& operator=(const LoadAhead&) = delete;

    void Submit(const std::string& fileName, TSize fitSize, std::int64_t cost = 0);
    std::size_t Pending() const { return FQueue.size(); }
    // Raises std::logic_error when Pending() == 0.
    Loaded TakeOldest();
    void Clear();

private:
    struct Job;

    void Work();
    Loaded Load(const std::string& fileName, TSize fitSize) const;

    LoadFunction FLoad;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<std::shared_ptr<Job>> FQueue;   // oldest first; touched under FLock
    bool FStopping = false;
    std::vector<std::thread> FThreads;
};
