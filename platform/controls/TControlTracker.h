#pragma once
// TControlTracker: tells code that calls out to event handlers whether the
// control it works on still exists afterwards. A handler may free the
// control that fired it (an OnClick that deletes its sender or its form);
// the caller then must not touch the control again.
//
//   TControlTracker alive(this);
//   Click();
//   if (alive.Deleted())
//       return;
//
// A tracker lives on the stack for one call; trackers may nest. The
// control's destructor marks every tracker that watches it. GUI thread only.

#include "platform/rtl/Export.h"

class TControl;

class RUPINAKO_API TControlTracker {
public:
    explicit TControlTracker(TControl* control);
    ~TControlTracker();
    TControlTracker(const TControlTracker&) = delete;
    TControlTracker& operator=(const TControlTracker&) = delete;

    bool Deleted() const { return FControl == nullptr; }
    // The watched control, or null once it is gone.
    TControl* Control() const { return FControl; }

    // Called by TControl's destructor.
    static void ControlDestroyed(TControl* control);

private:
    TControl* FControl;
};
