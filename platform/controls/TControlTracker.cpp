#include "platform/controls/TControlTracker.h"

#include <algorithm>
#include <vector>

namespace {

// The trackers alive now, the newest last (they live on the stack, so they
// end in the reverse order of their start).
std::vector<TControlTracker*>& LiveTrackers()
{
    static std::vector<TControlTracker*> trackers;
    return trackers;
}

}

TControlTracker::TControlTracker(TControl* control) : FControl(control)
{
    LiveTrackers().push_back(this);
}

TControlTracker::~TControlTracker()
{
    auto& trackers = LiveTrackers();
    auto it = std::find(trackers.rbegin(), trackers.rend(), this);
    if (it != trackers.rend())
        trackers.erase(std::next(it).base());
}

void TControlTracker::ControlDestroyed(TControl* control)
{
    for (TControlTracker* tracker : LiveTrackers())
        if (tracker->FControl == control)
            tracker->FControl = nullptr;
}
