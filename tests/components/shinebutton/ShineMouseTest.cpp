// The shine button under the mouse, driven through the application's loop:
// lighting, the hover timer, presses, drags, double clicks and capture.

#include <gtest/gtest.h>

#include "components/shinebutton/CurrentShiftState.h"
#include "platform/controls/SystemCalls.h"
#include "tests/components/shinebutton/ShineLoopFixture.h"

namespace {

using ShineMouse = ShineLoop;

// Idle lets the loop see where the cursor is. (20,20) lies over the button added at (10,10), so
// the button fires enter, takes the lit sbsActiveUp look and starts the hover timer. The two 200
// ms waits show that a tick with the cursor still inside leaves both the log and the look alone.
TEST_F(ShineMouse, EnteringLightsAndStartsTheTimerLeavingEndsBoth)
{
    TLoggedButton* a = Add("a", 10, 10);
    PutCursor(20, 20);
    Idle();
    EXPECT_EQ(Take(), (EventLog{"a enter"}));
    EXPECT_EQ(a->State(), sbsActiveUp);
    EXPECT_TRUE(a->MouseInside());
    EXPECT_TRUE(a->TimerOn());
    Wait(200); // a tick with the cursor inside changes nothing
    Wait(200);
    EXPECT_EQ(Take(), EventLog{});
    EXPECT_EQ(a->State(), sbsActiveUp);

    PutCursor(150, 100);
    Idle();
    EXPECT_EQ(Take(), (EventLog{"a leave"}));
    EXPECT_EQ(a->State(), sbsUp);
    EXPECT_FALSE(a->MouseInside());
    EXPECT_FALSE(a->TimerOn());
}

TEST_F(ShineMouse, ALeaveTheLoopMissedIsCaughtByTheNextTick)
{
    TLoggedButton* a = Add("a", 10, 10);
    PutCursor(20, 20);
    Idle();
    Take();
    PutCursor(150, 100); // no idle step: nobody tells the button
    // The cursor left without an idle step, so only the hover timer can notice. 199 ms is one
    // short of its 200 ms tick and nothing happens. The last 1 ms reaches the tick, which fires
    // leave, drops the lit look and stops the timer.
    Wait(199);
    EXPECT_EQ(Take(), EventLog{});
    EXPECT_EQ(a->State(), sbsActiveUp);
    Wait(1);
    EXPECT_EQ(Take(), (EventLog{"a leave"}));
    EXPECT_EQ(a->State(), sbsUp);
    EXPECT_FALSE(a->TimerOn());
    // The late notice fires the event again and changes nothing.
    Idle();
    EXPECT_EQ(Take(), (EventLog{"a leave"}));
    EXPECT_EQ(a->State(), sbsUp);
    EXPECT_FALSE(a->MouseInside());
}

TEST_F(ShineMouse, ADownButtonLightsAsActiveDown)
{
    TLoggedButton* a = Add("a", 10, 10);
    // The button joins group 1 before SetDown. Unlit it shows sbsDown, lit it shows sbsActiveDown,
    // and leaving returns it to sbsDown rather than sbsUp.
    a->SetGroupIndex(1);
    a->SetDown(true);
    EXPECT_EQ(a->State(), sbsDown);
    PutCursor(20, 20);
    Idle();
    EXPECT_EQ(a->State(), sbsActiveDown);
    PutCursor(150, 100);
    Idle();
    EXPECT_EQ(a->State(), sbsDown);
}

TEST_F(ShineMouse, AClickWithoutGroupFiresInOrderAndEndsLitAndUp)
{
    TLoggedButton* a = Add("a", 10, 10);
    PutCursor(20, 20);
    Idle();
    Take();
    Press(20, 20);
    EXPECT_EQ(a->State(), sbsActiveDown);
    EXPECT_TRUE(a->MousePressed());
    Release(21, 20);
    // The release at (21,20) is still over the button, so click fires after up, and an enter
    // follows that lights it again. The button ends lit, not Down and no longer pressed, with its
    // timer running.
    EXPECT_EQ(Take(), (EventLog{"a down", "a up", "a click", "a enter"}));
    EXPECT_EQ(a->State(), sbsActiveUp);
    EXPECT_FALSE(a->Down());
    EXPECT_FALSE(a->MousePressed());
    EXPECT_TRUE(a->MouseInside());
    EXPECT_TRUE(a->TimerOn());

    // A Down button that has left its group pops up when clicked.
    a->SetGroupIndex(1);
    a->SetDown(true);
    a->SetGroupIndex(0);
    EXPECT_TRUE(a->Down());
    Press(20, 20);
    Release(20, 20);
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), sbsActiveUp);
}

TEST_F(ShineMouse, TheLookFollowsADragAndAReleaseOutsideDoesNotClick)
{
    TLoggedButton* a = Add("a", 10, 10);
    PutCursor(20, 20);
    Idle();
    Take();
    Press(20, 20);
    const struct {
        int x, y;
        TShineButtonState look;
    } path[] = {{60, 20, sbsUp}, {49, 39, sbsActiveDown}, {50, 20, sbsUp}, {20, 40, sbsUp}, {10, 10, sbsActiveDown}};
    for (const auto& p : path) {
        PutCursor(p.x, p.y);
        scope.Fake->Push(TInputKind::MouseMove, window, p.x, p.y);
        Application->ProcessMessages(); // the captured button gets every move
        EXPECT_EQ(a->State(), p.look) << p.x << "," << p.y;
    }
    // Released at (80,80), outside the button, up fires without click, and the leave that follows
    // ends the lit look, the timer and the control capture.
    Release(80, 80);
    EXPECT_EQ(Take(), (EventLog{"a down", "a up", "a leave"}));
    EXPECT_EQ(a->State(), sbsUp);
    EXPECT_FALSE(a->MouseInside());
    EXPECT_FALSE(a->TimerOn());
    EXPECT_EQ(CaptureControl(), nullptr);
}

TEST_F(ShineMouse, APressedDownGroupMemberShowsDownWhenDraggedOff)
{
    TLoggedButton* a = Add("a", 10, 10);
    a->SetGroupIndex(1);
    a->SetDown(true);
    MoveTo(20, 20);
    Press(20, 20);
    EXPECT_EQ(a->State(), sbsActiveDown);
    // Dragged off, a pressed button that is Down in its group shows sbsDown, where the ungrouped
    // drag above showed sbsUp.
    MoveTo(90, 20);
    EXPECT_EQ(a->State(), sbsDown);
    Take();
    Release(90, 20); // outside, in a group: the lit look until the tracking settles it
    EXPECT_EQ(Take(), (EventLog{"a up", "a leave"}));
    EXPECT_EQ(a->State(), sbsDown);
    EXPECT_TRUE(a->Down());
}

TEST_F(ShineMouse, OnlyADownButtonReportsADoubleClick)
{
    TLoggedButton* up = Add("up", 10, 10);
    TLoggedButton* down = Add("down", 100, 10);
    down->SetGroupIndex(1);
    down->SetDown(true);
    for (int x : {20, 110}) {
        Press(x, 20);
        Release(x, 20);
        Press(x, 20);
        Release(x, 20);
    }
    // The second press of each pair arrives as a double click. The up button logs only double
    // where a press would log down, while the grouped Down button also fires dblclick. Every
    // release over a button still gives up, click and enter.
    EXPECT_EQ(Take(),
        (EventLog{"up down", "up up", "up click", "up enter", "up double", "up up", "up click", "up enter", "down down",
            "down up", "down click", "down enter", "down double", "down dblclick", "down up", "down click",
            "down enter"}));
    EXPECT_FALSE(up->Down());
    EXPECT_TRUE(down->Down()); // no AllowAllUp: clicking the Down member keeps it Down
}

TEST_F(ShineMouse, ClickDownHookShowsThePressedLookDuringOnClick)
{
    TLoggedButton* a = Add("a", 10, 10);
    a->SetClickDownHook(true);
    std::vector<TShineButtonState> seen;
    a->OnClick = TNotifyEvent::FromFunction([&](TObject*) { seen.push_back(a->State()); });
    // With the hook set, OnClick sees sbsActiveDown while Click runs, and the look is back to
    // sbsUp after it. With the hook cleared, OnClick sees sbsUp.
    a->Click();
    EXPECT_EQ(a->State(), sbsUp);
    a->SetClickDownHook(false);
    a->Click();
    EXPECT_EQ(seen, (std::vector<TShineButtonState>{sbsActiveDown, sbsUp}));
}

TEST_F(ShineMouse, AutomaticDragModeFiresEnterAndLeaveButNeverLights)
{
    TLoggedButton* a = Add("a", 10, 10);
    a->SetDragMode(dmAutomatic);
    // In automatic drag mode the pointer still fires enter and leave, but the look stays sbsUp and
    // the timer never starts.
    PutCursor(20, 20);
    Idle();
    EXPECT_EQ(a->State(), sbsUp);
    EXPECT_FALSE(a->TimerOn());
    PutCursor(150, 100);
    Idle();
    EXPECT_EQ(Take(), (EventLog{"a enter", "a leave"}));
    EXPECT_EQ(a->State(), sbsUp);
}

TEST_F(ShineMouse, NothingLightsWhileAnotherControlHoldsTheCapture)
{
    TLoggedButton* a = Add("a", 10, 10);
    TLoggedButton* b = Add("b", 100, 10);
    MoveTo(110, 20);
    Press(110, 20);
    EXPECT_EQ(GetCapture(), window);
    Take();
    PutCursor(20, 20); // b holds the capture and stays lit while pressed
    Idle();
    // Enter and leave both fire while b holds the capture, yet only the log changes. b keeps its
    // pressed, inside state, and a neither lights nor starts its timer.
    EXPECT_EQ(Take(), (EventLog{"b leave", "a enter"}));
    EXPECT_EQ(b->State(), sbsActiveDown);
    EXPECT_TRUE(b->MouseInside());
    EXPECT_EQ(a->State(), sbsUp);
    EXPECT_FALSE(a->MouseInside());
    EXPECT_FALSE(a->TimerOn());
    Release(20, 20);
    EXPECT_EQ(Take(), (EventLog{"b up", "b leave"}));
    EXPECT_FALSE(b->MouseInside());
    // The first move over the dark button lights it.
    MoveTo(21, 20);
    EXPECT_EQ(a->State(), sbsActiveUp);
    EXPECT_TRUE(a->TimerOn());
}

TEST_F(ShineMouse, ReleasingTheRightButtonEndsALeftPress)
{
    TLoggedButton* a = Add("a", 10, 10);
    MoveTo(20, 20);
    Take();
    Press(20, 20);
    // Button 3 logs as downR and upR. Its release already fires click and enter, so the later left
    // release logs only up.
    Press(20, 20, 3);
    Release(20, 20, 3);
    EXPECT_FALSE(a->MousePressed());
    EXPECT_EQ(a->State(), sbsUp); // the left button still holds the capture
    Release(20, 20);
    EXPECT_EQ(Take(), (EventLog{"a down", "a downR", "a upR", "a click", "a enter", "a up"}));
    EXPECT_EQ(a->State(), sbsUp);
}

// The Down member of a group without AllowAllUp stays Down when the right
// button ends the press; the left button still holds the capture, so the
// button cannot light up again, and it shows the dark Down look at once.
TEST_F(ShineMouse, ARightReleaseOnTheDownMemberLeavesNoLitLookBehind)
{
    TLoggedButton* a = Add("a", 10, 10);
    a->SetGroupIndex(1);
    a->SetDown(true);
    MoveTo(20, 20);
    Take();
    Press(20, 20);
    Press(20, 20, 3);
    Release(20, 20, 3);
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(a->MousePressed());
    EXPECT_FALSE(a->MouseInside());
    EXPECT_EQ(a->State(), sbsDown);
    Release(20, 20);
    MoveTo(150, 100);
    Wait(200);
    EXPECT_EQ(Take(), (EventLog{"a down", "a downR", "a upR", "a click", "a enter", "a up", "a leave"}));
    EXPECT_EQ(a->State(), sbsDown);
    EXPECT_FALSE(a->TimerOn());
    MoveTo(21, 20); // and the pointer coming back lights it as before
    EXPECT_EQ(a->State(), sbsActiveDown);
    EXPECT_TRUE(a->TimerOn());
}

TEST_F(ShineMouse, DisablingEndsDownAndTheLitLookEnablingLightsUnderTheCursor)
{
    TLoggedButton* a = Add("a", 10, 10);
    a->SetGroupIndex(1);
    a->SetDown(true);
    MoveTo(20, 20);
    Take();
    // Disabling a grouped Down button clears Down and shows sbsDisabled at once, but its running
    // timer stops only at its own next tick.
    a->SetEnabled(false);
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), sbsDisabled);
    Wait(200); // the timer stops at its next tick
    EXPECT_FALSE(a->TimerOn());
    Press(20, 20); // a disabled button gets no presses
    Release(20, 20);
    EXPECT_EQ(a->State(), sbsDisabled);
    a->SetEnabled(true);
    EXPECT_EQ(a->State(), sbsActiveUp);
    EXPECT_TRUE(a->TimerOn());
    EXPECT_EQ(Take(), (EventLog{"a enter"}));

    PutCursor(150, 100);
    Idle();
    // With the cursor away, a disable and enable cycle ends in plain sbsUp. Enabling lights the
    // button only when the cursor is over it.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->State(), sbsUp);
}

TEST_F(ShineMouse, CurrentShiftStateReadsTheKeysAndButtonsHeldNow)
{
    TLoggedButton* a = Add("a", 10, 10);
    TShiftState entered = 0;
    a->OnMouseEnter = TMouseMoveEvent::FromFunction([&](TObject*, TShiftState s, int, int) { entered = s; });
    EXPECT_EQ(CurrentShiftState(), 0u);
    TInputEvent key;
    key.Kind = TInputKind::KeyDown;
    key.Window = window;
    for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        key.Key = static_cast<unsigned>(vk);
        scope.Fake->Input.push_back(key);
    }
    Application->ProcessMessages();
    EXPECT_EQ(CurrentShiftState(), ssShift | ssCtrl | ssAlt);
    // Button 3 reports as ssRight and button 2 as ssMiddle. The middle press carries only ssShift
    // in its own Shift field, and afterwards ctrl and alt are gone while shift stays, so the keys
    // follow the latest event's field.
    scope.Fake->Push(TInputKind::MouseDown, window, 150, 100, 3);
    TInputEvent middle;
    middle.Kind = TInputKind::MouseDown;
    middle.Window = window;
    middle.X = 150;
    middle.Y = 100;
    middle.Button = 2;
    middle.Shift = ssShift;
    scope.Fake->Input.push_back(middle);
    Application->ProcessMessages();
    EXPECT_EQ(CurrentShiftState(), ssShift | ssRight | ssMiddle);
    PutCursor(20, 20);
    Idle();
    // PutCursor with Idle queues no input event, yet OnMouseEnter still receives the state that
    // CurrentShiftState reports.
    EXPECT_EQ(entered, ssShift | ssRight | ssMiddle);
}

}
