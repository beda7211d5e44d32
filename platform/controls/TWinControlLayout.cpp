// Alignment and anchors of a TWinControl's children (see TWinControl.h).

#include <algorithm>
#include <vector>

#include "platform/controls/TWinControl.h"
#include "platform/rtl/FlagScope.h"

namespace {

// The visible children of one alignment in placing order; of two at the
// same position, the one that just moved or was aligned comes first.
std::vector<TControl*> AlignedChildren(const TWinControl& parent, TAlign align, const TControl* moved)
{
    std::vector<TControl*> list;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (c->Align() == align && c->Visible())
            list.push_back(c);
    }
    // Stable: equal positions keep their z-order.
    auto position = [align](const TControl* c) {
        switch (align) {
        case alTop: return c->Top();
        case alBottom: return -c->Top();
        case alLeft: return c->Left();
        case alRight: return -c->Left();
        default: return 0;
        }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
        if (position(a) != position(b))
            return position(a) < position(b);
        // Among equal positions only the moved child is pulled ahead; with moved null this is
        // always false and the z-order stands.
        return a == moved && b != moved;
    });
    return list;
}

}

void TWinControl::Realign(const TControl* moved)
{
    // FAligning stops the nested Realign calls that the children's SetBounds below may set off;
    // during destruction or loading nothing is placed.
    if (FAligning || Destroying() || (ComponentState() & csLoading))
        return;
    FlagScope aligning(FAligning);
    // Worked example: take a client area of 200×100, an alTop child 20 high, an alBottom one 10
    // high and an alLeft one 30 wide. They land at (0,0,200,20), (0,90,200,10) and (0,20,30,70),
    // and an alClient child gets (30,20,170,70).
    TRect r = ClientRect();
    for (TControl* c : AlignedChildren(*this, alTop, moved)) {
        c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
        r.Top += c->Height();
    }
    for (TControl* c : AlignedChildren(*this, alBottom, moved)) {
        c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
        // Constraints may have made it another height than asked.
        c->SetBounds(r.Left, r.Bottom - c->Height(), c->Width(), c->Height());
        r.Bottom -= c->Height();
    }
    for (TControl* c : AlignedChildren(*this, alLeft, moved)) {
        // The height is clamped at 0 once the top and bottom children together overlap the client
        // area.
        c->SetBounds(r.Left, r.Top, c->Width(), std::max(r.Height(), 0));
        r.Left += c->Width();
    }
    for (TControl* c : AlignedChildren(*this, alRight, moved)) {
        c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), std::max(r.Height(), 0));
        // As for alBottom, the right edge is set again from the width that Constraints allowed.
        c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), c->Height());
        r.Right -= c->Width();
    }
    for (TControl* c : AlignedChildren(*this, alClient, moved))
        c->SetBounds(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

void TWinControl::AnchorChildren()
{
    FlagScope anchoring(FAnchoring);
    const int width = ClientWidth(), height = ClientHeight();
    // A shifted edge moves or stretches; with neither edge anchored the control keeps its centre in proportion.
    auto place = [](int start, int extent, bool near, bool far, int delta, int& newStart, int& newExtent) {
        newStart = start;
        newExtent = extent;
        if (near && far)
            newExtent = extent + delta;
        else if (far)
            newStart = start + delta;
        else if (!near)
            newStart = start + delta / 2;
    };
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Aligned children are left to Realign, which ClientResized runs right after this.
        if (c->Align() != alNone)
            continue;
        const TRect b = c->FAnchorBounds;
        const TAnchors a = c->Anchors();
        int left, w, top, h;
        place(
            b.Left, b.Width(), a & AnchorBit(akLeft), a & AnchorBit(akRight), width - c->FAnchorParentSize.cx, left, w);
        place(
            b.Top, b.Height(), a & AnchorBit(akTop), a & AnchorBit(akBottom), height - c->FAnchorParentSize.cy, top, h);
        c->SetBounds(left, top, w, h);
    }
}

void TWinControl::ClientResized(int oldClientWidth, int oldClientHeight)
{
    // An unchanged client size does nothing, so a move without a resize leaves the children where
    // they are.
    if (ClientWidth() == oldClientWidth && ClientHeight() == oldClientHeight)
        return;
    if (Destroying())
        return;
    AnchorChildren();
    Realign();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    Realign();
}
