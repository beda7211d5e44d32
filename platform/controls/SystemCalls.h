#pragma once
// The platform calls of sound, shell drop targets and input state, as the
// programs and components call them. They go through the display back end
// and the application object; none of them raises.
//
// MessageBeep(type): the desktop's beep (any type); true.
// DragAcceptFiles(window, accept): registers the window as a drop target for
//   files from the desktop (drops are then accepted by the cursor and ignored).
// GetCursorPos: the cursor in screen coordinates, now: an injected cursor
//   source, else the display back end's pointer (the window back end asks the
//   desktop), else, headless, where the last mouse event put it
//   (TApplication::CursorPos).
// GetCapture: the window of the form whose control holds the mouse capture;
//   0 when nobody holds it. Capture is the program's own: the desktop keeps
//   sending the window the pointer's events while a button is held (the
//   toolkit's implicit grab), which is all a captured press needs.
// GetKeyState(vk): negative (top bit set) while the key or mouse button is
//   down; buttons and modifiers as the back end sees them now, other keys as
//   the handled key events left them (TApplication::KeyState).
// FindDragTarget(pos, allowDisabled): the control under a screen point.
// SetSysColors(count, indices, values): changes entries of the system colour
//   table (StoreSysColors in Colors.h), then sends CM_SYSCOLORCHANGE to every
//   form, which passes it on to all its controls, and has every form painted
//   again; false, and nothing changed or sent, for an index outside the table.

#include "platform/controls/DisplayBackEnd.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TControl;

inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;

RUPINAKO_API bool MessageBeep(unsigned type);
RUPINAKO_API void DragAcceptFiles(TWindowId window, bool accept);
RUPINAKO_API bool GetCursorPos(TPoint& point);
RUPINAKO_API TWindowId GetCapture();
RUPINAKO_API short GetKeyState(int virtualKey);
RUPINAKO_API TControl* FindDragTarget(TPoint screen, bool allowDisabled);
RUPINAKO_API bool SetSysColors(int count, const int* indices, const TColor* values);
