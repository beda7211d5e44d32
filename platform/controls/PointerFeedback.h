#pragma once
// What the pointer shows over the forms: the answer that SetDisplayBackEnd
// gives every back end (DisplayBackEnd.h, TPointerFeedbackQuery).
//
// At a client point of a form's window: the deepest visible control there
// (disabled ones too), or the form itself. Cursor: that control's
// EffectiveCursor. Hint: the first Hint found from that control up through
// its parents; it shows when that control's effective ShowHint is true, as
// its short part (GetShortHint), over that control's rectangle in the form's
// client coordinates. False when no form has that window.

#include <string>

#include "platform/controls/DisplayBackEnd.h"
#include "platform/rtl/Export.h"

RUPINAKO_API bool PointerFeedbackAt(TWindowId window, TPoint client, TPointerFeedback& feedback);

// The text of a hint before its first "|" (all of it when there is none).
RUPINAKO_API std::string GetShortHint(const std::string& hint);
