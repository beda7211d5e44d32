// Trackers of controls: which ones a control's destruction marks, nested or
// not, and that a tracker once gone is never touched again.

#include "platform/controls/TControlTracker.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/TControl.h"
#include "tests/controls/FakeDisplay.h"

namespace {

// Every tracker of the control destroyed is marked, however deeply nested;
// those of another control keep it. A new control, even one made where the
// old one lay, leaves the marked trackers marked.
TEST(TControlTracker, DestructionMarksEveryTrackerOfThatControlOnly)
{
    ControlsTestScope scope;
    auto doomed = std::make_unique<TControl>(nullptr);
    auto other = std::make_unique<TControl>(nullptr);
    TControl* const doomedAddress = doomed.get();
    TControlTracker outer(doomedAddress);
    TControlTracker watchingOther(other.get());
    {
        TControlTracker inner(doomedAddress);
        TControlTracker innermost(doomedAddress);
        EXPECT_FALSE(inner.Deleted());
        EXPECT_EQ(inner.Control(), doomedAddress);
        doomed.reset();
        EXPECT_TRUE(inner.Deleted());
        EXPECT_TRUE(innermost.Deleted());
        EXPECT_EQ(innermost.Control(), nullptr);
    }
    EXPECT_TRUE(outer.Deleted());
    EXPECT_FALSE(watchingOther.Deleted());
    EXPECT_EQ(watchingOther.Control(), other.get());
    auto next = std::make_unique<TControl>(nullptr);
    TControlTracker watchingNext(next.get());
    EXPECT_TRUE(outer.Deleted());
    EXPECT_FALSE(watchingNext.Deleted());
    other.reset();
    EXPECT_TRUE(watchingOther.Deleted());
    EXPECT_FALSE(watchingNext.Deleted());
}

// Trackers that end, in any order, are forgotten: destroying their control
// afterwards touches none of them (a sanitizer build sees any such touch)
// and still marks those alive.
TEST(TControlTracker, EndedTrackersAreForgottenInAnyOrder)
{
    ControlsTestScope scope;
    auto control = std::make_unique<TControl>(nullptr);
    auto first = std::make_unique<TControlTracker>(control.get());
    auto second = std::make_unique<TControlTracker>(control.get());
    auto third = std::make_unique<TControlTracker>(control.get());
    first.reset();    // the oldest ends first
    third.reset();
    control.reset();
    EXPECT_TRUE(second->Deleted());
}

}
