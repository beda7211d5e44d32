/*
 * Keeps a process-wide list of live timers, which each timer joins in its constructor and leaves
 * in its destructor; the static FireDueTimers and TimeToNextTimer walk this list for the
 * application's loop. Each timer holds an absolute due time in FDue, which Restart sets to the
 * application's clock plus Interval.
 */
#include "platform/controls/TTimer.h"

#include <algorithm>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/controls/TApplication.h"

namespace {

std::vector<TTimer*>& Timers()
{
    // A function-local static, so the list exists before the first timer registers; timers fire in
    // registration order.
    static std::vector<TTimer*> timers;
    return timers;
}

bool Alive(TTimer* timer)
{
    const auto& timers = Timers();
    // A linear search; a deleted timer is no longer in the list, so a pointer to it tests false.
    return std::find(timers.begin(), timers.end(), timer) != timers.end();
}

}

const TClassInfo& TTimer::StaticClassInfo()
{
    using T = TTimer;
    static const TClassInfo info = TClassBuilder<T>("TTimer", TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Bool(
                                           "Enabled", &T::Enabled, [](T& t, std::int64_t v) { t.SetEnabled(v != 0); },
                                           true)
                                       .Int(
                                           "Interval", &T::Interval,
                                           [](T& t, std::int64_t v) {
                                               // Negative streamed values become 0, which stops the
                                               // timer, since Running requires Interval above 0.
                                               t.SetInterval(static_cast<unsigned>(std::max<std::int64_t>(v, 0)));
                                           },
                                           1000)
                                       .Event("OnTimer", &T::OnTimer)
                                       .Build();
    return info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    Timers().push_back(this);
    // The first period counts from creation.
    Restart();
}

TTimer::~TTimer()
{
    auto& timers = Timers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Restart();
}

void TTimer::SetInterval(unsigned value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    Restart();
}

void TTimer::Restart()
{
    // Without an application the clock counts as 0. Example: Now 5000 and Interval 1000 give FDue
    // 6000.
    FDue = (Application ? Application->Now() : 0) + FInterval;
}

void TTimer::Timer()
{
    if (Assigned(OnTimer))
        OnTimer(this);
}

bool TTimer::FireDueTimers(std::int64_t now)
{
    bool fired = false;
    // A snapshot, checked before each firing: handlers may delete timers.
    const std::vector<TTimer*> snapshot = Timers();
    for (TTimer* t : snapshot) {
        if (!Alive(t) || !t->Running() || now < t->FDue || !Assigned(t->OnTimer))
            continue;
        // FDue is set before the handler runs, so a handler that re-times or restarts the timer
        // overrides it. Example: due at 6000, fired at 6400, the next due time is 7400.
        t->FDue = now + t->FInterval;
        fired = true;
        t->Timer();
    }
    return fired;
}

std::int64_t TTimer::TimeToNextTimer(std::int64_t now)
{
    std::int64_t best = -1;
    for (TTimer* t : Timers()) {
        if (!t->Running() || !Assigned(t->OnTimer))
            continue;
        // An overdue timer waits 0. Example: FDue 6000 at now 6400 gives 0, not -400.
        const std::int64_t wait = std::max<std::int64_t>(t->FDue - now, 0);
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}
