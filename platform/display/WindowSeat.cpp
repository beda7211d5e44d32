/*
 * Checks the display, its default seat and the seat's capabilities in turn, answering null at the
 * first missing one.
 */
#include "platform/display/WindowSeat.h"

GdkDevice* SeatDevice(GdkDisplay* display, GdkSeatCapabilities which)
{
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    if (!seat || !(gdk_seat_get_capabilities(seat) & which))
        return nullptr;
    return which == GDK_SEAT_CAPABILITY_KEYBOARD ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat);
}
