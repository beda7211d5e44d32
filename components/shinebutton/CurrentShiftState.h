#pragma once
// CurrentShiftState: the mouse buttons and modifier keys held right now, as
// GetKeyState reports them (the left, right and middle buttons, Shift, Ctrl
// and Alt), for notices that carry no state of their own. Never raises.

#include "platform/controls/ControlTypes.h"
#include "platform/rtl/Export.h"

RUPINAKO_API TShiftState CurrentShiftState();
