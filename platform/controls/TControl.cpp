/*
 * Implements the base of every control: streaming registration, a message map, geometry, inherited
 * hint and bidi settings, action linking, and paint requests passed to the parent. Perform builds
 * a message and hands it to Dispatch, which walks the class's map and falls back to
 * DefaultHandler. The mouse handlers turn WM_ messages into MouseDown/MouseMove/MouseUp and Click.
 * Setters compare with the stored value and announce real changes through Perform with CM_
 * messages. One file-wide pointer records the control holding mouse capture, and destruction
 * clears it.
 */
#include "platform/controls/TControl.h"

#include <algorithm>

#include "platform/controls/ControlIdents.h"
#include "platform/controls/SystemCalls.h"
#include "platform/controls/TAction.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TControlTracker.h"
#include "platform/controls/TSizeConstraints.h"
#include "platform/controls/TWinControl.h"
#include "platform/graphics/TFont.h"
#include "platform/rtl/Messages.h"

namespace {

// Shared by all controls; null when none holds the capture.
TControl* gCaptureControl = nullptr;

// Builds the shift state from WParam's button and modifier bits; for example MK_LBUTTON|MK_SHIFT
// gives ssLeft|ssShift. Alt is not in WParam, so it is read from the keyboard state, where a
// negative result counts as down.
TShiftState ShiftOfMouseMessage(const TMessage& m)
{
    TShiftState shift = 0;
    if (m.WParam & MK_SHIFT)
        shift |= ssShift;
    if (m.WParam & MK_CONTROL)
        shift |= ssCtrl;
    if (m.WParam & MK_LBUTTON)
        shift |= ssLeft;
    if (m.WParam & MK_RBUTTON)
        shift |= ssRight;
    if (m.WParam & MK_MBUTTON)
        shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

}

TControl* CaptureControl()
{
    return gCaptureControl;
}

const TClassInfo& TControl::StaticClassInfo()
{
    using C = TControl;
    // Adapt bool and string setters to the writer shapes the builder takes; any nonzero integer
    // means true.
    auto flag = [](void (C::*set)(bool)) { return [set](C& c, std::int64_t v) { (c.*set)(v != 0); }; };
    auto text = [](void (C::*set)(const std::string&)) { return [set](C& c, const std::string& v) { (c.*set)(v); }; };
    // The Stored predicates decide whether a value is written out; Cursor is limited to the 16-bit
    // signed range.
    static const TClassInfo info =
        TClassBuilder<C>("TControl", TComponent::StaticClassInfo())
            .Int("Left", &C::Left, &C::SetLeft)
            .Int("Top", &C::Top, &C::SetTop)
            .Int("Width", &C::Width, &C::SetWidth)
            .Int("Height", &C::Height, &C::SetHeight)
            .Int("Cursor", &C::Cursor, [](C& c, std::int64_t v) { c.SetCursor(static_cast<TCursor>(v)); }, crDefault,
                 &CursorIdents())
            .Range(INT16_MIN, INT16_MAX)
            .Str("Hint", &C::Hint, text(&C::SetHint))
            .Stored(&C::IsHintStored)
            .Enum("HelpType", HelpTypeIdents(), &C::HelpType,
                  [](C& c, std::int64_t v) { c.SetHelpType(static_cast<THelpType>(v)); }, htContext)
            .Stored(&C::IsHelpStored)
            .Str("HelpKeyword", &C::HelpKeyword, text(&C::SetHelpKeyword))
            .Stored(&C::IsHelpStored)
            .Int("HelpContext", &C::HelpContext, [](C& c, std::int64_t v) { c.SetHelpContext(static_cast<int>(v)); }, 0)
            .Stored(&C::IsHelpStored)
            // Declared for the descendants, which publish what suits them.
            .Unpublished()
            .Reference<TAction>("Action", &C::Action, &C::SetAction)
            .Enum("Align", AlignIdents(), &C::Align, [](C& c, std::int64_t v) { c.SetAlign(static_cast<TAlign>(v)); },
                  alNone)
            .Set("Anchors", AnchorIdents(), &C::Anchors,
                 [](C& c, std::int64_t v) { c.SetAnchors(static_cast<TAnchors>(v)); }, DefaultAnchors)
            .Enum("BiDiMode", BiDiModeIdents(), &C::BiDiMode,
                  [](C& c, std::int64_t v) { c.SetBiDiMode(static_cast<TBiDiMode>(v)); })
            .Stored([](C& c) { return !c.ParentBiDiMode(); })
            .WStr("Caption", &C::Caption, text(&C::SetCaption))
            .Stored(&C::IsCaptionStored)
            .Int("Color", &C::Color, [](C& c, std::int64_t v) { c.SetColor(static_cast<TColor>(v)); }, clBtnFace,
                 &ColorIdents())
            .Object("Constraints", &C::Constraints)
            .Bool("Enabled", &C::Enabled, flag(&C::SetEnabled), true)
            .Stored(&C::IsEnabledStored)
            .Object("Font", &C::Font)
            .Bool("ParentBiDiMode", &C::ParentBiDiMode, flag(&C::SetParentBiDiMode), true)
            .Bool("ParentShowHint", &C::ParentShowHint, flag(&C::SetParentShowHint), true)
            .Bool("ShowHint", &C::ShowHint, flag(&C::SetShowHint))
            .Stored([](C& c) { return !c.ParentShowHint(); })
            .Bool("Visible", &C::Visible, flag(&C::SetVisible), true)
            .Stored(&C::IsVisibleStored)
            .Event<TNotifyEvent>("OnClick", &C::OnClick)
            .Event<TNotifyEvent>("OnDblClick", &C::OnDblClick)
            .Event<TMouseEvent>("OnMouseDown", &C::OnMouseDown)
            .Event<TMouseMoveEvent>("OnMouseMove", &C::OnMouseMove)
            .Event<TMouseEvent>("OnMouseUp", &C::OnMouseUp)
            .Build();
    return info;
}

const TMessageMap& TControl::StaticMessageMap()
{
    // A root map with no parent. Right and middle double clicks reuse the down handlers, which
    // check Msg to add ssDouble.
    static const TMessageMap map = TMessageMapBuilder<TControl>()
                                       .On(WM_MOUSEMOVE, &TControl::WMMouseMove)
                                       .On(WM_LBUTTONDOWN, &TControl::WMLButtonDown)
                                       .On(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk)
                                       .On(WM_LBUTTONUP, &TControl::WMLButtonUp)
                                       .On(WM_RBUTTONDOWN, &TControl::WMRButtonDown)
                                       .On(WM_RBUTTONDBLCLK, &TControl::WMRButtonDown)
                                       .On(WM_RBUTTONUP, &TControl::WMRButtonUp)
                                       .On(WM_MBUTTONDOWN, &TControl::WMMButtonDown)
                                       .On(WM_MBUTTONDBLCLK, &TControl::WMMButtonDown)
                                       .On(WM_MBUTTONUP, &TControl::WMMButtonUp)
                                       .On(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged)
                                       .On(CM_MOUSEENTER, &TControl::CMMouseEnterLeave)
                                       .On(CM_MOUSELEAVE, &TControl::CMMouseEnterLeave)
                                       .Build();
    return map;
}

// The control owns its font and constraints; their OnChange routes back here, so editing either
// one re-announces the font or re-applies the bounds.
TControl::TControl(TComponent* owner)
    : TComponent(owner), FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>())
{
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

TControl::~TControl()
{
    // Set first, so Invalidate requests no painting during teardown.
    FDestroying = true;
    // Unlinks from the action, so the action keeps no pointer to this control.
    SetAction(nullptr);
    // Lets a TControlTracker watching this control report Deleted(), which the click handlers
    // below check.
    TControlTracker::ControlDestroyed(this);
    if (gCaptureControl == this)
        gCaptureControl = nullptr;
    if (Application)
        Application->ControlDestroying(this);
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::ConstrainSize(int& width, int& height) const
{
    // Whatever the constraints return, a negative size ends as 0.
    width = std::max(FConstraints->ConstrainWidth(width), 0);
    height = std::max(FConstraints->ConstrainHeight(height), 0);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    ConstrainSize(width, height);
    // True while the parent is anchoring or aligning its children, so this move is the parent's
    // doing. Such a move neither resets the anchor origin nor starts another Realign.
    const bool placedByParent = FParent && (FParent->FAnchoring || FParent->FAligning);
    // Nothing to paint, but the anchor origin is refreshed, since the parent's client size may
    // have changed.
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) {
        if (!placedByParent)
            RememberAnchorOrigin();
        return;
    }
    // Read before the fields change, so ClientResized gets the old client size.
    const TRect oldClient = ClientRect();
    const bool resized = width != FWidth || height != FHeight;
    // Invalidating before and after the change repaints both the old and the new area.
    InvalidateOnParent();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    InvalidateOnParent();
    if (!placedByParent)
        RememberAnchorOrigin();
    // Only windowed controls are told, and only of a size change; a plain move is not reported.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && resized)
        self->ClientResized(oldClient.Width(), oldClient.Height());
    // An aligned control that moves or changes size may change its siblings' places.
    if (FParent && !placedByParent && FAlign != alNone)
        FParent->Realign(this);
}

void TControl::RememberAnchorOrigin()
{
    // Without a parent, the remembered parent size keeps its last value.
    FAnchorBounds = BoundsRect();
    if (FParent)
        FAnchorParentSize = {FParent->ClientWidth(), FParent->ClientHeight()};
}

void TControl::SetConstraints(TSizeConstraints* value)
{
    if (value)
        FConstraints->Assign(value);
}

void TControl::ConstraintsChanged(TObject*)
{
    // Re-applies the current bounds so they pass the new limits; SetBounds returns early if
    // nothing changes.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    // Without a parent the alignment is only stored.
    if (FParent)
        FParent->Realign(this);
}

void TControl::SetAnchors(TAnchors value)
{
    FAnchors = value;
    // Anchored distances are measured from where the control stands now.
    RememberAnchorOrigin();
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    FCursor = value;
}

TCursor TControl::EffectiveCursor() const
{
    // Walks up through the parents to the first cursor that is not crDefault, so a default-cursor
    // button inside a panel with its own cursor shows the panel's.
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FCursor != crDefault)
            return c->FCursor;
    return crDefault;
}

bool TControl::ShowHint() const
{
    // Parses as (FParentShowHint && FParent) ? ... : FShowHint, so a control without a parent uses
    // its own value.
    return FParentShowHint && FParent ? FParent->ShowHint() : FShowHint;
}

void TControl::SetShowHint(bool value)
{
    // Writing an explicit value detaches the control from the parent's.
    FShowHint = value;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool value)
{
    if (value == FParentShowHint)
        return;
    // Leaving the parent keeps the value shown until now.
    if (!value)
        FShowHint = ShowHint();
    // The flag flips after the copy above, while ShowHint() still reads the parent's value.
    FParentShowHint = value;
}

TBiDiMode TControl::BiDiMode() const
{
    return FParentBiDiMode && FParent ? FParent->BiDiMode() : FBiDiMode;
}

void TControl::SetBiDiMode(TBiDiMode value)
{
    FBiDiMode = value;
    FParentBiDiMode = false;
}

void TControl::SetParentBiDiMode(bool value)
{
    if (value == FParentBiDiMode)
        return;
    // The value is copied before the flag flips, so the control keeps the mode it showed.
    if (!value)
        FBiDiMode = BiDiMode();
    FParentBiDiMode = value;
}

void TControl::SetHelpKeyword(const std::string& value)
{
    FHelpKeyword = value;
    // While a form is being read, HelpType is read on its own, so it is left untouched here.
    if (!(ComponentState() & csReading))
        FHelpType = htKeyword;
}

void TControl::SetHelpContext(int value)
{
    FHelpContext = value;
    if (!(ComponentState() & csReading))
        FHelpType = htContext;
}

void TControl::SetAction(TAction* value)
{
    // Returning here keeps the control from being added as a client twice.
    if (value == FAction)
        return;
    if (FAction)
        FAction->RemoveClient(this);
    FAction = value;
    if (FAction) {
        FAction->AddClient(this);
        // While loading, only values still at their defaults are replaced.
        ActionChange((ComponentState() & csLoading) != 0);
    }
}

void TControl::ActionChange(bool checkDefaults)
{
    if (!FAction)
        return;
    const TAction& a = *FAction;
    // With checkDefaults, a caption "OK" read from the form stays, while an empty caption takes
    // the action's.
    if (!checkDefaults || FCaption.empty())
        SetCaption(a.Caption());
    // Enabled and Visible default to true, so with checkDefaults a control stored as disabled or
    // hidden keeps that.
    if (!checkDefaults || FEnabled)
        SetEnabled(a.Enabled());
    if (!checkDefaults || FVisible)
        SetVisible(a.Visible());
    if (!checkDefaults || FHint.empty())
        SetHint(a.Hint());
    // The three help values move together, and only when all three are still at their defaults.
    if (!checkDefaults || (FHelpType == htContext && FHelpKeyword.empty() && FHelpContext == 0)) {
        FHelpType = a.HelpType();
        FHelpKeyword = a.HelpKeyword();
        FHelpContext = a.HelpContext();
    }
}

// What comes from the linked action is the action's to store.
bool TControl::IsCaptionStored() const { return !FAction || FCaption != FAction->Caption(); }
bool TControl::IsEnabledStored() const { return !FAction || FEnabled != FAction->Enabled(); }
bool TControl::IsVisibleStored() const { return !FAction || FVisible != FAction->Visible(); }
bool TControl::IsHintStored() const { return !FAction || FHint != FAction->Hint(); }

bool TControl::IsHelpStored() const
{
    // All three help values are stored if any one differs from the action's.
    return !FAction || FHelpType != FAction->HelpType() || FHelpKeyword != FAction->HelpKeyword() ||
           FHelpContext != FAction->HelpContext();
}

TPoint TControl::ClientOrigin() const
{
    // Without a parent, Left and Top themselves are the origin.
    if (!FParent)
        return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    // For example, a parent origin of (100, 50) with Left 10 and Top 5 gives (110, 55).
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    TPoint o = ClientOrigin();
    return {point.X + o.X, point.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    TPoint o = ClientOrigin();
    return {point.X - o.X, point.Y - o.Y};
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    // WParam carries the new visibility as 1 or 0.
    Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
    // Hidden now or shown now: either way the area changes.
    InvalidateOnParent(true);
    // Aligned siblings may move into the freed space or make room.
    if (FParent && FAlign != alNone)
        FParent->Realign(this);
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    // Here CMEnabledChanged repaints; descendants may handle it differently.
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::IsShowing() const
{
    if (!FVisible)
        return false;
    // A windowed control asks its own Showing; a plain control is showing when it is visible and
    // its parent is showing.
    if (const auto* self = dynamic_cast<const TWinControl*>(this))
        return self->Showing();
    return FParent && FParent->Showing();
}

void TControl::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    // Only the message is sent; repainting is left to the classes that handle it.
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Perform(CM_COLORCHANGED, 0, 0);
    Invalidate();
}

void TControl::SetFont(TFont* value)
{
    if (value)
        FFont->Assign(value);
}

void TControl::FontChanged(TObject*)
{
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (parent == this)
        throw EInvalidOperation(SControlParentSelf);
    // This method never writes FParent; it only calls RemoveControl and InsertControl, removing
    // from the old parent before inserting into the new one.
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent component that is not a TWinControl is ignored.
    if (auto* p = dynamic_cast<TWinControl*>(parent))
        SetParent(p);
}

bool TControl::MouseCapture() const
{
    return gCaptureControl == this;
}

void TControl::SetMouseCapture(bool value)
{
    // Taking the capture takes it from any holder, but releasing clears it only when this control
    // holds it, so no control can drop another's capture.
    if (value)
        gCaptureControl = this;
    else if (gCaptureControl == this)
        gCaptureControl = nullptr;
}

bool TControl::RectOnForm(TRect& rect) const
{
    if (!FParent)
        return false;
    TPixelSurface surface;
    TPoint origin;
    if (!FParent->ClientSurface(surface, origin))
        return false;
    // In form client coordinates: the parent's client origin on the surface plus the control's own
    // Left and Top.
    rect = Bounds(origin.X + FLeft, origin.Y + FTop, FWidth, FHeight);
    return true;
}

bool TControl::DrawingSurface(TPixelSurface& surface, TPoint& origin) const
{
    if (!FParent || !FParent->ClientSurface(surface, origin))
        return false;
    // The parent's client origin, moved by the control's position.
    origin.X += FLeft;
    origin.Y += FTop;
    return true;
}

void TControl::InvalidateOnParent(bool evenHidden)
{
    // A hidden control leaves no pixels, so its changes need no painting.
    if (FParent && !FParent->FDestroying && (FVisible || evenHidden))
        FParent->InvalidateArea(BoundsRect());
}

void TControl::Invalidate()
{
    if (!FDestroying)
        InvalidateOnParent();
}

void TControl::Repaint()
{
    // Paints only a control that is showing and has a parent, and not one being destroyed.
    if (FDestroying || !FParent || !IsShowing())
        return;
    FParent->PaintAreaNow(BoundsRect());
}

std::intptr_t TControl::Perform(unsigned msg, std::uintptr_t wparam, std::intptr_t lparam)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = wparam;
    m.LParam = lparam;
    Dispatch(m);
    return m.Result;
}

void TControl::Dispatch(TMessage& message)
{
    // When no handler in the map chain takes the message, DefaultHandler gets it; here it does
    // nothing.
    if (!DispatchThroughMap(&MessageMap(), this, message))
        DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::InheritedMessage(const TMessageMap& ownMap, TMessage& message)
{
    // Starts from the map above ownMap, so a handler passing its own class's static map reaches
    // the ancestor's handling and never itself; passing MessageMap() instead would loop in a
    // descendant.
    if (!DispatchThroughMap(ownMap.Parent, this, message))
        DefaultHandler(message);
}

void TControl::Click()
{
    // A handler of its own wins over the action, unless it is the action's own handler.
    if (FAction && (!Assigned(OnClick) || OnClick.SameHandler(FAction->OnExecute)))
        FAction->Execute();
    else if (Assigned(OnClick))
        OnClick(this);
}

void TControl::DblClick()
{
    if (Assigned(OnDblClick))
        OnDblClick(this);
}

void TControl::PaintOnSurface(const TPixelSurface&, TPoint, const TRect&) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (Assigned(OnMouseDown))
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (Assigned(OnMouseMove))
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (Assigned(OnMouseUp))
        OnMouseUp(this, button, shift, x, y);
}

void TControl::WMMouseMove(TMessage& m)
{
    MouseMove(ShiftOfMouseMessage(m), MouseX(m), MouseY(m));
}

void TControl::WMLButtonDown(TMessage& m)
{
    // The capture keeps the release coming here even if the pointer leaves; FClicked records that
    // the press began on this control.
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    if (FControlStyle & csClickEvents)
        FClicked = true;
    MouseDown(mbLeft, ShiftOfMouseMessage(m), MouseX(m), MouseY(m));
}

void TControl::WMLButtonDblClk(TMessage& m)
{
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    if (FControlStyle & csClickEvents) {
        // DblClick may free the control, so members are touched again only if it survived.
        TControlTracker alive(this);
        DblClick();
        if (alive.Deleted())
            return;
    }
    MouseDown(mbLeft, ShiftOfMouseMessage(m) | ssDouble, MouseX(m), MouseY(m));
}

void TControl::WMLButtonUp(TMessage& m)
{
    // The capture is released before the click, so OnClick runs with no capture held.
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(false);
    const int x = MouseX(m), y = MouseY(m);
    // The press flag is cleared wherever the release happens. A release at (80, 10) on a 75-wide
    // control clicks nothing, but MouseUp still fires.
    if (FClicked) {
        FClicked = false;
        if (ClientRect().Contains({x, y})) {
            // OnClick may free this control.
            TControlTracker alive(this);
            Click();
            if (alive.Deleted())
                return;
        }
    }
    MouseUp(mbLeft, ShiftOfMouseMessage(m), x, y);
}

void TControl::WMRButtonDown(TMessage& m)
{
    // One handler serves both down and double-click messages, so ssDouble is added only for the
    // double click.
    MouseDown(mbRight, ShiftOfMouseMessage(m) | (m.Msg == WM_RBUTTONDBLCLK ? TShiftState{ssDouble} : 0u), MouseX(m),
        MouseY(m));
}

void TControl::WMRButtonUp(TMessage& m)
{
    MouseUp(mbRight, ShiftOfMouseMessage(m), MouseX(m), MouseY(m));
}

void TControl::WMMButtonDown(TMessage& m)
{
    MouseDown(mbMiddle, ShiftOfMouseMessage(m) | (m.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble} : 0u), MouseX(m),
        MouseY(m));
}

void TControl::WMMButtonUp(TMessage& m)
{
    MouseUp(mbMiddle, ShiftOfMouseMessage(m), MouseX(m), MouseY(m));
}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMMouseEnterLeave(TMessage& m)
{
    // The parent hears of it too, told which control the mouse entered or left.
    if (FParent)
        FParent->Perform(m.Msg, m.WParam, m.LParam ? m.LParam : reinterpret_cast<std::intptr_t>(this));
}
