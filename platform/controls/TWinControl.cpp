/*
 * Holds child controls in two lists, windowless ones in FControls and windowed ones in
 * FWinControls. Indexes run through FControls first and then FWinControls; that order is the order
 * of broadcasting and painting, while hit testing goes in reverse and tries windowed children
 * first. Painting goes down the tree through PaintOnSurface, each child getting its origin and a
 * clip intersected with its parent's, while invalidation and immediate painting go up through the
 * parents, shifted into each parent's coordinates. CM_DIALOGCHAR, CM_DIALOGKEY and
 * CM_SYSCOLORCHANGE are passed on to the children.
 */
#include "platform/controls/TWinControl.h"

#include <algorithm>

#include "platform/controls/TControlTracker.h"
#include "platform/graphics/TCanvas.h"

const TClassInfo& TWinControl::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TWinControl>("TWinControl", TControl::StaticClassInfo()).Build();
    return info;
}

const TMessageMap& TWinControl::StaticMessageMap()
{
    // Broadcast hands each of these to the children in index order, stopping at the first child
    // that sets a non-zero Result.
    static const TMessageMap map = TMessageMapBuilder<TWinControl>(TControl::StaticMessageMap())
                                       .On(CM_DIALOGCHAR, &TWinControl::CMBroadcastToChildren)
                                       .On(CM_DIALOGKEY, &TWinControl::CMBroadcastToChildren)
                                       .On(CM_SYSCOLORCHANGE, &TWinControl::CMBroadcastToChildren)
                                       .Build();
    return map;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // Marked first so that RemoveControl skips Realign, and InvalidateArea and PaintAreaNow on
    // this control do nothing, while the children are deleted.
    MarkDestroying();
    // Topmost first; each child leaves these lists in its own destructor.
    while (!FWinControls.empty())
        delete FWinControls.back();
    while (!FControls.empty())
        delete FControls.back();
}

TControl* TWinControl::Controls(int index) const
{
    // Throws EListError outside 0 to ControlCount()-1. Example: with 2 windowless and 3 windowed
    // children, index 3 is FWinControls[1].
    if (index < 0 || index >= ControlCount())
        throw EListError("control index out of range");
    const auto i = static_cast<std::size_t>(index);
    return i < FControls.size() ? FControls[i] : FWinControls[i - FControls.size()];
}

void TWinControl::InsertControl(TControl* control)
{
    // A null control, this control itself, or a control that is already a child is ignored, so no
    // list holds a control twice.
    if (!control || control == this || control->FParent == this)
        return;
    // A control with another parent leaves that parent first.
    if (control->FParent)
        control->FParent->RemoveControl(control);
    (dynamic_cast<TWinControl*>(control) ? FWinControls : FControls).push_back(control);
    control->FParent = this;
    // The anchor origin is taken once the control is in its new parent.
    control->RememberAnchorOrigin();
    control->Invalidate();
    if (control->Align() != alNone)
        Realign(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    if (!control || control->FParent != this)
        return;
    // The control is invalidated while it is still a child, so the area it covered here gets
    // repainted.
    control->Invalidate();
    for (auto* list : {&FControls, &FWinControls})
        list->erase(std::remove(list->begin(), list->end(), control), list->end());
    control->FParent = nullptr;
    // Only an aligned control triggers Realign, and never during destruction.
    if (control->Align() != alNone && !Destroying())
        Realign();
}

void TWinControl::Broadcast(TMessage& message)
{
    // The children as they are now: a handler may insert, remove or free
    // controls while this runs, and each is looked up again before its turn.
    std::vector<TControl*> receivers(FControls);
    // Receivers are in index order: windowless children first, then windowed ones.
    receivers.insert(receivers.end(), FWinControls.begin(), FWinControls.end());
    // Tracks this container too, since a handler may delete it; the remaining receivers are then
    // skipped.
    TControlTracker alive(this);
    for (TControl* control : receivers) {
        if (alive.Deleted() || !HoldsControl(control))
            continue;
        control->Dispatch(message);
        if (message.Result != 0)
            return;
    }
}

bool TWinControl::HoldsControl(const TControl* control) const
{
    return std::find(FControls.begin(), FControls.end(), control) != FControls.end() ||
           std::find(FWinControls.begin(), FWinControls.end(), control) != FWinControls.end();
}

void TWinControl::CMBroadcastToChildren(TMessage& m)
{
    Broadcast(m);
}

bool TWinControl::Showing() const
{
    // Requires the whole chain of parents to be showing; a visible control under a hidden parent
    // is not showing.
    return Visible() && Parent() && Parent()->Showing();
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls) const
{
    auto hit = [&](TControl* c) {
        return c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(point);
    };
    // Windowed children are tried first, each list from its last entry back, so the most recently
    // inserted child wins where children overlap.
    if (allowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it))
                return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it))
            return *it;
    return nullptr;
}

void TWinControl::PaintOnSurface(const TPixelSurface& surface, TPoint origin, const TRect& clip)
{
    const TRect client = ClientRect();
    // Example: origin (10,20), client 100 by 50 and clip (0,0,60,40) give the area
    // (10,20)-(60,40).
    TRect area = IntersectRects(clip, Bounds(origin.X, origin.Y, client.Width(), client.Height()));
    if (area.IsEmpty())
        return;
    {
        // The braces end the canvas's life before the children draw on the same surface.
        TCanvas canvas;
        canvas.SetSurface(surface);
        canvas.SetOrigin(origin);
        // The clip is set in local coordinates, since the canvas origin already shifts the drawing
        // to origin.
        TRect local = area;
        OffsetRect(local, -origin.X, -origin.Y);
        canvas.SetClipRect(local);
        PaintWindow(canvas);
    }
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible())
            continue;
        const TPoint childOrigin{origin.X + c->Left(), origin.Y + c->Top()};
        // A child is painted only where it overlaps this control's painted area, so it can never
        // draw outside its parent.
        const TRect childClip = IntersectRects(area, Bounds(childOrigin.X, childOrigin.Y, c->Width(), c->Height()));
        if (!childClip.IsEmpty())
            c->PaintOnSurface(surface, childOrigin, childClip);
    }
}

void TWinControl::PaintWindow(TCanvas& canvas)
{
    canvas.Brush()->SetColor(Color());
    // The whole client is filled with Color; the canvas clip keeps the fill inside the area being
    // painted.
    canvas.FillRect(ClientRect());
}

void TWinControl::InvalidateArea(const TRect& area)
{
    if (Parent() && !Destroying()) {
        TRect r = area;
        // The area is moved into the parent's coordinates, then cut to this control's bounds.
        // Example: area (0,0)-(500,500) on a control at (10,10) of size 100 by 100 becomes
        // (10,10)-(110,110).
        OffsetRect(r, Left(), Top());
        Parent()->InvalidateArea(IntersectRects(r, BoundsRect()));
    }
}

void TWinControl::PaintAreaNow(const TRect& area)
{
    // The same shifting and cutting as InvalidateArea, but the parent paints at once.
    if (Parent() && !Destroying()) {
        TRect r = area;
        OffsetRect(r, Left(), Top());
        Parent()->PaintAreaNow(IntersectRects(r, BoundsRect()));
    }
}

bool TWinControl::ClientSurface(TPixelSurface& surface, TPoint& origin) const
{
    // Fails without a parent or when the parent has no surface; on success, origin has accumulated
    // each control's Left and Top along the chain.
    if (!Parent() || !Parent()->ClientSurface(surface, origin))
        return false;
    origin.X += Left();
    origin.Y += Top();
    return true;
}
