#pragma once
// The pointer's feedback over a GTK form window: its cursor and its hints.
//
//   AttachPointerFeedback(area, id, &query);   // once, when the window is made
//
// Cursor: at every pointer motion over the drawing area the query names the
// cursor there, and the area's GDK window takes the matching named cursor
// (CursorName; crDefault: the desktop's default pointer, crNone: hidden).
// Hints go through GTK's tooltip machinery: GTK asks (query-tooltip) when
// the pointer has rested, and the hint's short text shows in a tooltip
// window over the hint's area, styled by the desktop theme as GTK's own
// tooltips; GTK hides it when the pointer leaves that area or the window, or
// a button is pressed. The tooltip window carries the text as its title too,
// so that tools looking at the X windows can read what it shows.
// The query must outlive the area. GUI thread only.

#include <gtk/gtk.h>

#include "platform/controls/DisplayBackEnd.h"
#include "platform/rtl/Export.h"

RUPINAKO_API void AttachPointerFeedback(GtkWidget* area, TWindowId window, const TPointerFeedbackQuery* query);

// The GDK (CSS) cursor name of a cursor number; null for crDefault.
RUPINAKO_API const char* CursorName(TCursor cursor);
