#pragma once
// TSpeedButton: a windowless push button that can latch down as a member of
// a group.
//
// Groups: buttons under one parent with the same non-zero GroupIndex keep at
// most one member Down.
//   Announcing: a button tells its group about itself by broadcasting
//     CM_BUTTONPRESSED to its parent's controls (WParam: its GroupIndex,
//     LParam: the button) when its GroupIndex or AllowAllUp is written with a
//     new value and when it becomes Down. Without a parent, or with group 0,
//     nothing is sent.
//   Receiving: an announcement for this button's group from another
//     TSpeedButton releases this button (Down false, no announcement of its
//     own) when both are Down, and in every case this button takes the
//     announcer's AllowAllUp, so the group shares one value. An announcement
//     of another group, without a sender, from a sender that is not a
//     TSpeedButton, or from the button itself changes nothing. Any control may
//     announce with a TSpeedButton as LParam; a control of another kind that
//     keeps a group reads the carrier's Down and AllowAllUp the same way.
//   Down: a button without a group never becomes Down; the Down member of a
//     group without AllowAllUp cannot be released by writing false (only by
//     another member becoming Down); with AllowAllUp it can.
// Mouse: a left press shows the button pushed in while the cursor stays on
// it (the look follows the cursor while the button is held); a release on it
// toggles Down in a group (within the rules above), then clicks (OnMouseUp
// first, then OnClick). A release elsewhere only ends the press. A double
// click acts as a second press and fires OnDblClick only when the button is
// Down at that moment.
// Keyboard: the hot key of the caption ("&Open": O) clicks the button when it
// is enabled, visible and its parent is showing, and answers Result 1;
// otherwise the character passes on to the other controls. The hot key does
// not change Down.
// Look: the plain face of DrawButtonFace (ButtonFace.h): raised when up,
// sunken while pushed in or Down; a Down button that is not being pushed
// shows the highlight colour as its face, with the caption centred on it in
// the control's Font (one pixel right and down while sunken, grey while
// disabled). Changes of the caption, the font,
// the enabled state and the system colours repaint it.

#include "platform/controls/TGraphicControl.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API TSpeedButton : public TGraphicControl {
    RUPINAKO_CLASS(TSpeedButton)
    RUPINAKO_MESSAGES(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* owner);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);

    // True while a left press that began on the button is held and the cursor is on it.
    bool PushedIn() const { return FPressed && FPressedInside; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void Announce();
    void CMButtonPressed(TMessage& m);
    void CMDialogChar(TMessage& m);
    void CMEnabledChanged(TMessage& m);
    void WMLButtonDblClk(TMessage& m);
    void CMRepaintOnChange(TMessage& m);

    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FPressed = false;
    bool FPressedInside = false;
};
