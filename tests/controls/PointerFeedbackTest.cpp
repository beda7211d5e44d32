// What the pointer shows over a form: the answer the display back ends ask for.

#include <gtest/gtest.h>

#include "platform/controls/PointerFeedback.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TSpeedButton.h"
#include "tests/controls/FakeDisplay.h"

namespace {

TEST(PointerFeedback, HintsShowTheirShortPartWhereShowHintHoldsAndCursorsComeFromTheControl)
{
    ControlsTestScope scope;
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(100);
    auto* hinted = new TSpeedButton(&form);
    hinted->SetParent(&form);
    hinted->SetBounds(10, 10, 50, 20);
    hinted->SetHint("Short|Long part|more");
    hinted->SetCursor(crHandPoint);
    auto* plain = new TSpeedButton(&form);
    plain->SetParent(&form);
    plain->SetBounds(100, 10, 50, 20);
    form.Show();
    const TWindowId window = form.Handle();

    TPointerFeedback f;
    ASSERT_TRUE(PointerFeedbackAt(window, {20, 15}, f));
    EXPECT_EQ(f.Hint, "");   // nobody shows hints yet
    EXPECT_EQ(f.Cursor, crHandPoint);
    form.SetShowHint(true);
    ASSERT_TRUE(PointerFeedbackAt(window, {20, 15}, f));
    EXPECT_EQ(f.Hint, "Short");
    EXPECT_EQ(f.HintArea, Bounds(10, 10, 50, 20));

    // A control without a hint shows its parent's, over the parent.
    ASSERT_TRUE(PointerFeedbackAt(window, {120, 15}, f));
    EXPECT_EQ(f.Hint, "");
    EXPECT_EQ(f.Cursor, crDefault);
    form.SetHint("Form hint");
    form.SetCursor(crCross);
    ASSERT_TRUE(PointerFeedbackAt(window, {120, 15}, f));
    EXPECT_EQ(f.Hint, "Form hint");
    EXPECT_EQ(f.HintArea, form.ClientRect());
    EXPECT_EQ(f.Cursor, crCross);

    // Its own ShowHint off: its hint is not shown, nor its parent's.
    hinted->SetShowHint(false);
    hinted->SetEnabled(false);   // disabled controls still have their hints and cursors
    ASSERT_TRUE(PointerFeedbackAt(window, {20, 15}, f));
    EXPECT_EQ(f.Hint, "");
    EXPECT_EQ(f.Cursor, crHandPoint);
    EXPECT_FALSE(PointerFeedbackAt(window + 100, {20, 15}, f));
}

}
