#pragma once
// A shown headless form for driving shine buttons through the application's
// loop with the injected cursor and clock, and a button that writes its
// events into a shared log ("a down", "a upR", "a click", "a enter", ...)
// and opens its state to the tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/shinebutton/TShineSpeedButton.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TTimer.h"
#include "tests/controls/FakeDisplay.h"

using EventLog = std::vector<std::string>;

class TLoggedButton : public TShineSpeedButton {
public:
    TLoggedButton(TComponent* owner, const std::string& label, EventLog* log);

    TShineButtonState State() const { return FState; }
    bool MouseInside() const { return FMouseInside; }
    bool MousePressed() const { return FMousePressed; }
    bool TimerOn() const { return FActiveButtonTimer->Enabled(); }
    TSpeedButton* GroupProxy() const { return FGroupProxy; }

    int Invalidations = 0;
    void Invalidate() override
    {
        ++Invalidations;
        TShineSpeedButton::Invalidate();
    }
};

class ShineLoop : public ::testing::Test {
public:
    ShineLoop() { NewForm(); }
    // Replaces the form with a new, empty, shown one; the cursor lies over it.
    void NewForm();

    // A logged button on the form (or on parent) at the given bounds.
    TLoggedButton* Add(
        const std::string& label, int left, int top, int width = 40, int height = 30, TWinControl* parent = nullptr);

    // The cursor to client point (x, y) of the form, with no event: only the
    // idle step and the timer can notice.
    // The form's place is remembered, so that this works after a handler freed the form.
    void PutCursor(int x, int y) { scope.Cursor = {origin.X + x, origin.Y + y}; }
    // One idle step: enter and leave notices, due timers, painting.
    void Idle() { Application->HandleMessage(); }
    // A real move: the cursor goes there, the move event is routed, then
    // the idle step runs.
    void MoveTo(int x, int y);
    // Presses and releases at client point (x, y) of the form; button 1 left, 3 right.
    void Press(int x, int y, int button = 1);
    void Release(int x, int y, int button = 1);
    // The clock goes on by ms and due timers fire.
    void Wait(int ms);
    // The log so far, emptied.
    EventLog Take();

    ControlsTestScope scope;
    std::unique_ptr<TForm> form;
    TWindowId window = 0;
    TPoint origin; // the form's client point (0, 0) on the screen
    EventLog log;
};
