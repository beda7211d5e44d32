/*
 * Implements the speed button's streaming, message handling, mouse press tracking and painting.
 * The press lives in FPressed and FPressedInside: MouseDown sets them, MouseMove updates the
 * inside flag, and MouseUp or a change of Enabled clears both; Paint reads them through PushedIn
 * together with FDown. Group state flows out through Announce and in through CMButtonPressed, with
 * the AnnounceToGroup and HearGroupAnnouncement helpers doing the broadcasting and the reading.
 * Each state change invalidates, so the look is always redrawn from the fields.
 */
#include "platform/controls/TSpeedButton.h"

#include "platform/controls/ButtonCaption.h"
#include "platform/controls/SpeedButtonRules.h"
#include "platform/controls/TControlTracker.h"
#include "platform/controls/TWinControl.h"
#include "platform/graphics/ButtonFace.h"
#include "platform/graphics/TCanvas.h"

const TClassInfo& TSpeedButton::StaticClassInfo()
{
    using S = TSpeedButton;
    // GroupIndex is listed before Down, which matters when Down is applied after it: SetDown
    // forces false while FGroupIndex is still 0.
    static const TClassInfo info =
        TClassBuilder<S>("TSpeedButton", TGraphicControl::StaticClassInfo())
            .Creatable()
            .Publish("Action", "Align")
            .Bool("AllowAllUp", &S::AllowAllUp, [](S& s, std::int64_t v) { s.SetAllowAllUp(v != 0); }, false)
            .Publish("Anchors", "BiDiMode", "Constraints")
            .Int("GroupIndex", &S::GroupIndex, [](S& s, std::int64_t v) { s.SetGroupIndex(static_cast<int>(v)); }, 0)
            .Bool("Down", &S::Down, [](S& s, std::int64_t v) { s.SetDown(v != 0); }, false)
            .Publish("Caption", "Enabled", "ParentShowHint", "ParentBiDiMode", "ShowHint", "Visible")
            .Publish("OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp")
            .Build();
    return info;
}

const TMessageMap& TSpeedButton::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TSpeedButton>(TGraphicControl::StaticMessageMap())
                                       .On(WM_LBUTTONDBLCLK, &TSpeedButton::WMLButtonDblClk)
                                       .On(CM_BUTTONPRESSED, &TSpeedButton::CMButtonPressed)
                                       .On(CM_DIALOGCHAR, &TSpeedButton::CMDialogChar)
                                       .On(CM_ENABLEDCHANGED, &TSpeedButton::CMEnabledChanged)
                                       .On(CM_TEXTCHANGED, &TSpeedButton::CMRepaintOnChange)
                                       .On(CM_FONTCHANGED, &TSpeedButton::CMRepaintOnChange)
                                       .On(CM_SYSCOLORCHANGE, &TSpeedButton::CMRepaintOnChange)
                                       .Build();
    return map;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner)
{
    // It clicks itself on release, so the generic click handling stays off.
    SetControlStyle(csCaptureMouse | csDoubleClicks);
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetGroupIndex(int value)
{
    if (value == FGroupIndex)
        return;
    FGroupIndex = value;
    // Announcing after the group changes lets the new group's members adjust; with group 0,
    // Announce sends nothing.
    Announce();
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    if (value == FAllowAllUp)
        return;
    FAllowAllUp = value;
    Announce();
}

void TSpeedButton::SetDown(bool value)
{
    // Example: with group 0, SetDown(true) becomes false, matches FDown and returns, so a button
    // without a group never latches.
    if (FGroupIndex == 0)
        value = false;
    // Returns when nothing changes, and also whenever the button is Down without AllowAllUp. In
    // that state SetDown(false) is ignored, and SetDown(true) equals FDown anyway.
    if (value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = value;
    Invalidate();
    // Only becoming Down is announced, so the other members release; a release is silent.
    if (value)
        Announce();
}

void TSpeedButton::Announce()
{
    if (FGroupIndex != 0 && Parent())
        AnnounceToGroup(*Parent(), FGroupIndex, *this);
}

void TSpeedButton::CMButtonPressed(TMessage& m)
{
    // The helper compares the announcement with this button's group and state; repainting happens
    // only when it reports true.
    if (HearGroupAnnouncement(m, FGroupIndex, this, FDown, FAllowAllUp))
        Invalidate();
}

void TSpeedButton::CMDialogChar(TMessage& m)
{
    // Result 1 makes TWinControl::Broadcast stop at this button, so no other control takes the
    // same character.
    if (IsHotKeyOf(*this, m)) {
        Click();
        m.Result = 1;
        return;
    }
    // Any other character goes to the inherited handling of CM_DIALOGCHAR.
    InheritedMessage(StaticMessageMap(), m);
}

void TSpeedButton::CMEnabledChanged(TMessage&)
{
    // A press that was going on when the button was disabled is over.
    FPressed = false;
    FPressedInside = false;
    Invalidate();
}

void TSpeedButton::WMLButtonDblClk(TMessage& m)
{
    // The helper receives the inherited double click handling and a reader of FDown as callbacks,
    // so it sees Down at the moment it decides.
    DoubleClickSpeedButton(
        *this, [&] { InheritedMessage(StaticMessageMap(), m); }, [this] { return FDown; });
}

void TSpeedButton::CMRepaintOnChange(TMessage&)
{
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The inherited MouseDown may run OnMouseDown, which can delete the button; the tracker is
    // checked before any field is touched.
    TControlTracker alive(this);
    TGraphicControl::MouseDown(button, shift, x, y);
    if (!alive.Deleted() && button == mbLeft && Enabled()) {
        FPressed = true;
        // A press can begin outside the client rectangle under mouse capture; the look then starts
        // out raised.
        FPressedInside = ClientRect().Contains({x, y});
        Invalidate();
    }
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TControlTracker alive(this);
    TGraphicControl::MouseMove(shift, x, y);
    if (alive.Deleted() || !FPressed)
        return;
    const bool inside = ClientRect().Contains({x, y});
    // Repaints only when the cursor crosses the edge, not on every move.
    if (inside != FPressedInside) {
        FPressedInside = inside;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TControlTracker alive(this);
    TGraphicControl::MouseUp(button, shift, x, y);
    if (alive.Deleted() || button != mbLeft || !FPressed)
        return;
    // The press is cleared before the early return, so a release elsewhere ends it without a
    // click.
    FPressed = false;
    FPressedInside = false;
    Invalidate();
    if (!ClientRect().Contains({x, y}))
        return;
    // SetDown applies the group rules: a Down member without AllowAllUp stays Down on a click, yet
    // Click still runs.
    if (FGroupIndex != 0)
        SetDown(!FDown);
    Click();
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = TGraphicControl::Canvas();
    const bool pushed = PushedIn();
    TButtonFaceColors colors;
    // The highlight face marks a latched button only while it is not being pushed; during a push
    // the plain sunken face shows.
    if (FDown && !pushed)
        colors.Face = clBtnHighlight;
    DrawButtonFace(*canvas, ClientRect(), colors, pushed || FDown ? bfSunken : 0);
    TRect text = ClientRect();
    // The caption moves one pixel right and down whenever the face is sunken.
    if (pushed || FDown)
        OffsetRect(text, 1, 1);
    DrawButtonCaption(*canvas, Font(), Caption(), text, Enabled());
}
