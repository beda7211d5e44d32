#pragma once
// The class library's rules for speed buttons, shared by TSpeedButton and by
// speed buttons of other kinds that join the same groups.
//
// Groups: a member announces itself by broadcasting CM_BUTTONPRESSED to its
// parent's controls, WParam its group index, LParam a TSpeedButton that
// carries its GroupIndex, Down and AllowAllUp (the button itself, or a
// stand-in for a button of another kind). A member hearing an announcement
// of its own group is released when both it and the carrier are Down, and
// takes the carrier's AllowAllUp in every case.
// Double click: the second press of a double click is a press; only a
// button that is Down after it reports the double click.
// Hot key: the caption's hot key reaches a button that is enabled, visible
// and on a showing parent.
// None of these fail; no handler is guarded here beyond what each says.

#include <functional>

#include "platform/controls/TMessage.h"
#include "platform/rtl/Export.h"

class TControl;
class TSpeedButton;
class TWinControl;

// Broadcasts carrier's announcement for groupIndex to parent's controls.
// Callers send none for group 0.
RUPINAKO_API void AnnounceToGroup(TWinControl& parent, int groupIndex, TSpeedButton& carrier);

// A member's reception of CM_BUTTONPRESSED: nothing happens (false) when the
// member has no group (groupIndex 0), the announcement is for another group,
// LParam holds no TSpeedButton, or the carrier is ownCarrier (the member's
// own announcement). Otherwise down becomes false when the carrier and the
// member are both Down, allowAllUp becomes the carrier's, and the result is
// true when down was released, so that the member repaints.
RUPINAKO_API bool HearGroupAnnouncement(
    const TMessage& m, int groupIndex, const TSpeedButton* ownCarrier, bool& down, bool& allowAllUp);

// True when m (CM_DIALOGCHAR) carries the hot key of button's caption and
// the button can take it: enabled, visible, with a parent that is showing.
RUPINAKO_API bool IsHotKeyOf(const TControl& button, const TMessage& m);

// A double click on a speed button: pressAgain runs the inherited handling
// of the message (a press with ssDouble); then, unless a handler of that
// press freed the button, isDown is asked and a Down button's DblClick fires.
RUPINAKO_API void DoubleClickSpeedButton(
    TControl& button, const std::function<void()>& pressAgain, const std::function<bool()>& isDown);
