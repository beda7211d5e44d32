// The shine button towards the mouse, the hover timer, the accelerator key
// and the class library's notices.

#include "components/shinebutton/TShineSpeedButton.h"

#include "components/shinebutton/CurrentShiftState.h"
#include "platform/controls/SpeedButtonRules.h"
#include "platform/controls/SystemCalls.h"
#include "platform/controls/TControlTracker.h"
#include "platform/controls/TTimer.h"
#include "platform/controls/TWinControl.h"

// How the look (FState), the lit flag (FMouseInside), the press flag
// (FMousePressed) and the hover timer follow the mouse:
//
//   event                        condition             FState after              also
//   ---------------------------  --------------------  ------------------------  ---------------------------
//   construction                 -                     Up                        dark, not pressed, timer off
//   MouseEnter passes its tests  was Up / Down         ActiveUp / ActiveDown     lit, repaint, timer on
//                                (other looks stay)
//   MouseLeave passes its tests  was ActiveUp /        Up / Down                 timer off, dark, repaint
//                                ActiveDown (others
//                                stay)
//   left MouseDown, enabled      any                   ActiveDown                pressed
//   MouseMove while pressed      inside / outside      ActiveDown /              invalidate on change
//                                                      (Down ? Down : Up)
//   MouseUp ending a press       no group              Up                        Down false, dark
//                                group, inside         as the Down write         Down toggled
//                                group, outside        Down ? ActiveDown         repaint
//                                                      : ActiveUp
//                                afterwards            as UpdateTracking         not pressed; clicks when
//                                                      settles it                inside
//                                left dark by it       ActiveUp / ActiveDown     repaint
//                                                      become Up / Down
//   Click with ClickDownHook     during OnClick        ActiveDown, then back     repaint twice
//   Down written and accepted    AllowAllUp / not      (Down ? Down : Up) / Down repaint
//   released by an announcement  -                     Up                        Down false
//   CM_ENABLEDCHANGED            enabled / disabled    Up / Disabled             Down false, UpdateTracking
//   painting while disabled      -                     Disabled                  not pressed
//
// MouseEnter does not pass while the button is lit, disabled, dragged
// automatically or while a control holds the mouse capture; MouseLeave does
// not pass while it is dark, disabled or pressed. The hover timer runs from
// a MouseEnter that passes until a MouseLeave that passes, or a tick that
// finds the button dark, disabled or pressed; a tick with the cursor outside
// calls MouseLeave, which catches a leave the idle step never reported.
//
// Any event handler may free the button or its form: every step that fires
// one watches the button with a TControlTracker and stops when it is gone.

const TMessageMap& TShineSpeedButton::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TShineSpeedButton>(TGraphicControl::StaticMessageMap())
                                       .On(WM_LBUTTONDBLCLK, &TShineSpeedButton::WMLButtonDblClick)
                                       .On(CM_DIALOGCHAR, &TShineSpeedButton::CMDialogChar)
                                       .On(CM_ENABLEDCHANGED, &TShineSpeedButton::CMEnabledChanged)
                                       .On(CM_FONTCHANGED, &TShineSpeedButton::CMFontChanged)
                                       .On(CM_TEXTCHANGED, &TShineSpeedButton::CMTextChanged)
                                       .On(CM_MOUSEENTER, &TShineSpeedButton::CMMouseEnter)
                                       .On(CM_MOUSELEAVE, &TShineSpeedButton::CMMouseLeave)
                                       .On(CM_BUTTONPRESSED, &TShineSpeedButton::CMButtonPressed)
                                       .On(CM_SYSCOLORCHANGE, &TShineSpeedButton::CMSysColorChange)
                                       .Build();
    return map;
}

TPoint TShineSpeedButton::CursorInClient() const
{
    TPoint screen;
    GetCursorPos(screen);
    return ScreenToClient(screen);
}

bool TShineSpeedButton::ClientContains(int x, int y) const
{
    return ClientRect().Contains({x, y});
}

void TShineSpeedButton::MouseEnter(TShiftState shift, int x, int y)
{
    if (Assigned(OnMouseEnter)) {
        TControlTracker alive(this);
        OnMouseEnter(this, shift, x, y);
        if (alive.Deleted())
            return;
    }
    if (FMouseInside || !Enabled() || DragMode() == dmAutomatic || GetCapture() != 0)
        return;
    FMouseInside = true;
    if (FState == sbsUp)
        FState = sbsActiveUp;
    else if (FState == sbsDown)
        FState = sbsActiveDown;
    Repaint();
    FActiveButtonTimer->SetEnabled(true);
}

void TShineSpeedButton::MouseLeave(TShiftState shift, int x, int y)
{
    if (Assigned(OnMouseLeave)) {
        TControlTracker alive(this);
        OnMouseLeave(this, shift, x, y);
        if (alive.Deleted())
            return;
    }
    if (!FMouseInside || !Enabled() || FMousePressed)
        return;
    FActiveButtonTimer->SetEnabled(false);
    FMouseInside = false;
    if (FState == sbsActiveUp)
        FState = sbsUp;
    else if (FState == sbsActiveDown)
        FState = sbsDown;
    Repaint();
}

void TShineSpeedButton::ActiveButtonTimerOnTimer(TObject*)
{
    if (!FMouseInside || !Enabled() || FMousePressed) {
        FActiveButtonTimer->SetEnabled(false);
        return;
    }
    const TPoint p = CursorInClient();
    if (ClientContains(p.X, p.Y))
        return;
    MouseLeave(CurrentShiftState(), p.X, p.Y);
}

// The lit flag is first set against what the cursor says, so that the
// notice sent next passes its first test and settles flag, look and timer.
void TShineSpeedButton::UpdateTracking()
{
    if (!Enabled())
        return;
    TPoint screen;
    GetCursorPos(screen);
    const bool over = FindDragTarget(screen, true) == this;
    FMouseInside = !over;
    Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TShineSpeedButton::CMMouseEnter(TMessage&)
{
    const TShiftState shift = CurrentShiftState();
    const TPoint p = CursorInClient();
    MouseEnter(shift, p.X, p.Y);
}

void TShineSpeedButton::CMMouseLeave(TMessage&)
{
    const TShiftState shift = CurrentShiftState();
    const TPoint p = CursorInClient();
    MouseLeave(shift, p.X, p.Y);
}

void TShineSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TControlTracker alive(this);
    TGraphicControl::MouseDown(button, shift, x, y);
    if (alive.Deleted() || button != mbLeft || !Enabled())
        return;
    FState = sbsActiveDown;
    if (!FDown) // a Down button shows a down look already
        Invalidate();
    FMousePressed = true;
}

void TShineSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TControlTracker alive(this);
    TGraphicControl::MouseMove(shift, x, y);
    if (alive.Deleted())
        return;
    if (FMousePressed) {
        const TShineButtonState wanted = ClientContains(x, y) ? sbsActiveDown : FDown ? sbsDown : sbsUp;
        if (wanted != FState) {
            FState = wanted;
            Invalidate();
        }
    } else if (!FMouseInside) {
        // A move over a button that does not believe itself lit lights it.
        UpdateTracking();
    }
}

// A release of any mouse button ends a press that the left button began.
void TShineSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TControlTracker alive(this);
    TGraphicControl::MouseUp(button, shift, x, y);
    if (alive.Deleted() || !FMousePressed)
        return;
    const bool inside = ClientContains(x, y);
    if (FGroupIndex == 0) {
        FState = sbsUp;
        FMouseInside = false;
        FDown = false;
        if (inside)
            Repaint();
    } else if (inside) {
        SetDown(!FDown);
        if (FDown)
            Repaint();
    } else {
        FState = FDown ? sbsActiveDown : sbsActiveUp;
        Repaint();
    }
    FMousePressed = false;
    if (inside) {
        Click();
        if (alive.Deleted())
            return;
    }
    UpdateTracking();
    if (alive.Deleted())
        return;
    // The tracking cannot light the button while a control holds the mouse
    // capture (another mouse button still down) or while it is dragged
    // automatically. A button left dark by it shows the dark form of its
    // look, so that no lit look outlasts the press: nothing would end it,
    // as the notice that the pointer left finds the button dark already.
    if (!FMouseInside && (FState == sbsActiveUp || FState == sbsActiveDown)) {
        FState = FState == sbsActiveUp ? sbsUp : sbsDown;
        Repaint();
    }
}

void TShineSpeedButton::Click()
{
    const TShineButtonState before = FState;
    if (FClickDownHook) {
        FState = sbsActiveDown;
        Repaint();
    }
    TControlTracker alive(this);
    TGraphicControl::Click();
    if (alive.Deleted())
        return;
    if (FClickDownHook) {
        FState = before;
        Repaint();
    }
}

// The second press of a double click acts as a press (the inherited
// handling); only a button that is Down then reports the double click.
void TShineSpeedButton::WMLButtonDblClick(TMessage& m)
{
    DoubleClickSpeedButton(
        *this, [&] { InheritedMessage(StaticMessageMap(), m); }, [this] { return FDown; });
}

// The hot key may also toggle Down (AccelCharDown) before it clicks.
void TShineSpeedButton::CMDialogChar(TMessage& m)
{
    if (!IsHotKeyOf(*this, m)) {
        InheritedMessage(StaticMessageMap(), m);
        return;
    }
    if (FAccelCharDown)
        SetDown(!FDown);
    // The answer belongs to the message, which outlives a handler freeing the button.
    m.Result = 1;
    Click();
}

// Enabling or disabling ends a Down state without telling the group.
void TShineSpeedButton::CMEnabledChanged(TMessage&)
{
    FDown = false;
    FState = Enabled() ? sbsUp : sbsDisabled;
    TControlTracker alive(this);
    UpdateTracking();
    if (!alive.Deleted())
        Invalidate();
}

void TShineSpeedButton::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TShineSpeedButton::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TShineSpeedButton::CMSysColorChange(TMessage&)
{
    Invalidate();
}
