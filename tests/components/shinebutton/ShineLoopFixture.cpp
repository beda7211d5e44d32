/*
 * Implements the logging button and the loop fixture. TLoggedButton sets all six mouse and click
 * handlers to ones that append "label what" to the shared log. ShineLoop builds a shown form and
 * places the injected cursor relative to the form's client origin. It turns presses, releases and
 * moves into fake input, which Application->ProcessMessages then routes. Wait advances the
 * injected clock before processing messages, so timers that are due fire then.
 */
#include "tests/components/shinebutton/ShineLoopFixture.h"

#include "platform/rtl/Format.h"

TLoggedButton::TLoggedButton(TComponent* owner, const std::string& label, EventLog* log) : TShineSpeedButton(owner)
{
    SetName(label);
    auto put = [label, log](const std::string& what) { log->push_back(label + " " + what); };
    // The suffix is "R" for the right button, "M" for the middle one and empty for the left, as in
    // "a upR".
    auto side = [](TMouseButton b) { return std::string(b == mbRight ? "R" : b == mbMiddle ? "M" : ""); };
    OnMouseDown = TMouseEvent::FromFunction([put, side](TObject*, TMouseButton b, TShiftState s, int, int) {
        // A press carrying ssDouble is logged as "double" instead of "down", for example "a
        // doubleR".
        put((s & ssDouble ? "double" : "down") + side(b));
    });
    OnMouseUp = TMouseEvent::FromFunction(
        [put, side](TObject*, TMouseButton b, TShiftState, int, int) { put("up" + side(b)); });
    OnClick = TNotifyEvent::FromFunction([put](TObject*) { put("click"); });
    OnDblClick = TNotifyEvent::FromFunction([put](TObject*) { put("dblclick"); });
    OnMouseEnter = TMouseMoveEvent::FromFunction([put](TObject*, TShiftState, int, int) { put("enter"); });
    OnMouseLeave = TMouseMoveEvent::FromFunction([put](TObject*, TShiftState, int, int) { put("leave"); });
}

void ShineLoop::NewForm()
{
    // Replacing the pointer frees the previous form together with the buttons it owns.
    form = std::make_unique<TForm>(nullptr);
    scope.UseCursor();
    // The outer size is set to zero and then replaced by the client size of 200 x 120.
    form->SetBounds(100, 50, 0, 0);
    form->SetClientWidth(200);
    form->SetClientHeight(120);
    form->Show();
    window = form->Handle();
    // The origin is recorded once, after Show, so PutCursor still works after a handler has freed
    // the form.
    origin = form->ClientToScreen({0, 0});
    // The corner point (190, 110) lies outside any button that Add places at its default size, so
    // the first idle step notices no enter.
    PutCursor(190, 110); // over the bare form
    Idle();
}

TLoggedButton* ShineLoop::Add(const std::string& label, int left, int top, int width, int height, TWinControl* parent)
{
    // The form is always the owner, even when another parent is given, so resetting the form frees
    // the button too.
    auto* b = new TLoggedButton(form.get(), label, &log);
    b->SetParent(parent ? parent : form.get());
    b->SetBounds(left, top, width, height);
    return b;
}

void ShineLoop::MoveTo(int x, int y)
{
    // The cursor is placed before the event, so the idle step after the move sees the same point.
    PutCursor(x, y);
    scope.Fake->Push(TInputKind::MouseMove, window, x, y);
    Application->ProcessMessages();
    Idle();
}

void ShineLoop::Press(int x, int y, int button)
{
    PutCursor(x, y);
    scope.Fake->Push(TInputKind::MouseDown, window, x, y, button);
    Application->ProcessMessages();
}

void ShineLoop::Release(int x, int y, int button)
{
    PutCursor(x, y);
    scope.Fake->Push(TInputKind::MouseUp, window, x, y, button);
    Application->ProcessMessages();
}

void ShineLoop::Wait(int ms)
{
    scope.Now += ms;
    Application->ProcessMessages();
}

EventLog ShineLoop::Take()
{
    EventLog taken;
    // Swapping hands back everything logged so far and leaves the shared log empty.
    taken.swap(log);
    return taken;
}
