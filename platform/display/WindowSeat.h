#pragma once
// The pointer or the keyboard of a GDK display's default seat, asked for
// without GDK's warnings: a Wayland compositor may have no seat at all, or a
// seat without a pointer or a keyboard (weston's headless back end has none).
//
// SeatDevice answers null when the display is null, has no seat, or its
// seat lacks the capability; `which` is GDK_SEAT_CAPABILITY_POINTER or
// GDK_SEAT_CAPABILITY_KEYBOARD.

#include <gdk/gdk.h>

#include "platform/rtl/Export.h"

RUPINAKO_API GdkDevice* SeatDevice(GdkDisplay* display, GdkSeatCapabilities which);
