#pragma once
// TWinControl: a control that holds other controls and draws itself and them.
//
// Children: Controls(i) lists the windowless children first and the windowed
// ones after them, each group in z-order (later ones lie above earlier ones),
// which is also the order they are painted in. InsertControl puts a control
// on top of its group; RemoveControl takes it off without deleting it.
// A parent deletes the children it still holds when it is destroyed (before
// their owner would), so no child is ever left pointing at a dead parent.
//
// Broadcast sends a message to every child in Controls order and stops at the
// first one that answers a non-zero Result; handlers may insert or remove
// or free controls meanwhile (a child inserted during a broadcast does not get
// the message; one removed or freed before its turn does not; when the
// parent itself is freed the broadcast ends). CM_DIALOGCHAR,
// CM_DIALOGKEY and CM_SYSCOLORCHANGE arriving here are broadcast the same
// way, so an accelerator reaches the controls of a form, those inside
// contained controls included, and a change of the system colours reaches
// every control. A child that does not answer a character leaves Result 0,
// so the next child gets it.
//
// Layout (TWinControlLayout.cpp): Realign places the visible aligned
// children: alTop ones across the whole width, stacked down from the top in
// the order of their Top (of two at the same place, the one that changed
// goes first); alBottom ones stacked up from the bottom, the one
// with the largest Top lowest; alLeft and alRight ones in the height that is left, in the order of their
// Left; alClient ones take the rest; alCustom and alNone ones stay where
// they are. Each keeps its own height (top, bottom) or width (left, right)
// and passes its Constraints. It runs when the client size changes, and when
// a child's Align, Visible, position or size changes; not while the
// control is being read from a form (Loaded runs it once at the end).
// When the client size changes, every child with Align alNone first keeps
// its distance to each anchored edge: anchored at both edges of a
// direction it stretches, at neither it keeps its centre in proportion.
// Anchors work from where the child last stood by itself and the client
// size of that moment, so repeated resizes do not drift.
//
// Showing: visible, and the parent showing too (a form: its window is shown).
//
// Painting: PaintOnSurface paints the control's own face (PaintWindow: its
// Color by default), then every visible child over it, clipped to the
// control's client area. Paint requests travel up to the form that holds the
// pixels (InvalidateArea, PaintAreaNow, ClientSurface).

#include <vector>

#include "platform/controls/TControl.h"
#include "platform/rtl/Export.h"

class TCanvas;

class RUPINAKO_API TWinControl : public TControl {
    RUPINAKO_CLASS(TWinControl)
    RUPINAKO_MESSAGES(TWinControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
    // EListError for an index out of range.
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void Broadcast(TMessage& message);

    virtual bool Showing() const;

    // The topmost child that contains point (client coordinates) and is
    // visible (and enabled unless allowDisabled); null when none.
    TControl* ControlAtPos(TPoint point, bool allowDisabled, bool allowWinControls = true) const;

    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value) { FTabOrder = value; }

    void PaintOnSurface(const TPixelSurface& surface, TPoint origin, const TRect& clip) override;

    // moved: the child whose change asks for it; it goes first among equals.
    void Realign(const TControl* moved = nullptr);
    void Loaded() override;

    // Paint requests for an area of this control's client coordinates; they
    // go up to the form, which holds the pixels.
    virtual void InvalidateArea(const TRect& area);
    virtual void PaintAreaNow(const TRect& area);
    // The surface this control's client area lies on, and where its client
    // point (0, 0) is on it; false when no form holds it.
    virtual bool ClientSurface(TPixelSurface& surface, TPoint& origin) const;

protected:
    // Draws the control's own face; the default fills it with Color.
    virtual void PaintWindow(TCanvas& canvas);

private:
    friend class TControl;

    // Called by SetBounds when the control's size changed.
    void ClientResized(int oldClientWidth, int oldClientHeight);
    void AnchorChildren();
    void CMBroadcastToChildren(TMessage& m);
    bool HoldsControl(const TControl* control) const;

    std::vector<TControl*> FControls;      // windowless, bottom first
    std::vector<TControl*> FWinControls;   // windowed, bottom first
    int FTabOrder = -1;
    bool FAligning = false;    // Realign is placing children
    bool FAnchoring = false;   // AnchorChildren is placing children
};
