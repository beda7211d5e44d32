/*
 * Gives each form's drawing area a pointer cursor and a hint tooltip chosen by a query the caller
 * supplies. AttachPointerFeedback builds a per-area state holding its own tooltip window, and
 * hooks the motion and query-tooltip signals to that state. On motion, the query's cursor is
 * shown. On a tooltip query, its hint fills the label and its hint area bounds the tip. The state
 * lives as object data on the area and is freed, tooltip window included, with it.
 */
#include "platform/display/WindowPointer.h"

#include <string>

namespace {

// A tooltip window of our own carries the CSS node name "tooltip", so that
// the theme styles it as GTK's own tooltips.
using RupinakoTooltip = GtkWindow;
using RupinakoTooltipClass = GtkWindowClass;
G_DEFINE_TYPE(RupinakoTooltip, rupinako_tooltip, GTK_TYPE_WINDOW)

void rupinako_tooltip_class_init(RupinakoTooltipClass* klass)
{
    gtk_widget_class_set_css_name(GTK_WIDGET_CLASS(klass), "tooltip");
}

void rupinako_tooltip_init(RupinakoTooltip*) {}

struct TPointerFeedbackState {
    TWindowId Window = 0;
    const TPointerFeedbackQuery* Query = nullptr;
    GtkWidget* Tip = nullptr;     // the tooltip window
    GtkWidget* Label = nullptr;
    TCursor Shown = crDefault;
};

bool Ask(const TPointerFeedbackState* s, GtkWidget* area, double x, double y, TPointerFeedback& feedback)
{
    // With no query, or an empty one, nothing is asked and neither the cursor nor the tip changes.
    if (!s->Query || !*s->Query)
        return false;
    const int scale = gtk_widget_get_scale_factor(area);
    // GTK reports logical coordinates, and the scale factor turns them into the device pixels the
    // buffer uses, truncated: x 10.5 at scale 2 gives 21.
    const TPoint client{static_cast<int>(x * scale), static_cast<int>(y * scale)};
    return (*s->Query)(s->Window, client, feedback);
}

void ShowCursor(TPointerFeedbackState* s, GtkWidget* area, TCursor cursor)
{
    GdkWindow* window = gtk_widget_get_window(area);
    // Shown starts at crDefault, so a first request for the default sets nothing, and a repeat of
    // the shown cursor makes no new GdkCursor on every motion.
    if (!window || cursor == s->Shown)
        return;
    s->Shown = cursor;
    const char* name = CursorName(cursor);
    // A null name (crDefault) or a name the display lacks leaves gdkCursor null, which makes the
    // window use its parent's cursor.
    GdkCursor* gdkCursor = name ? gdk_cursor_new_from_name(gdk_window_get_display(window), name) : nullptr;
    gdk_window_set_cursor(window, gdkCursor);
    if (gdkCursor)
        g_object_unref(gdkCursor);
}

gboolean OnPointerMotion(GtkWidget* area, GdkEventMotion* event, gpointer data)
{
    auto* s = static_cast<TPointerFeedbackState*>(data);
    TPointerFeedback feedback;
    if (Ask(s, area, event->x, event->y, feedback))
        ShowCursor(s, area, feedback.Cursor);
    return FALSE;   // the window's own motion handling goes on
}

gboolean OnQueryTooltip(GtkWidget* area, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data)
{
    auto* s = static_cast<TPointerFeedbackState*>(data);
    TPointerFeedback feedback;
    // Keyboard-triggered tips, unanswered queries and empty hints return FALSE, so no tip shows.
    if (keyboard || !Ask(s, area, x, y, feedback) || feedback.Hint.empty())
        return FALSE;
    gtk_label_set_text(GTK_LABEL(s->Label), feedback.Hint.c_str());
    gtk_window_set_title(GTK_WINDOW(s->Tip), feedback.Hint.c_str());
    // The tip stays while the pointer stays over the control it belongs to.
    const int scale = gtk_widget_get_scale_factor(area);
    const TRect& r = feedback.HintArea;
    // The hint area goes back to logical pixels, with the corner rounded down and the size rounded
    // up, so a width of 5 at scale 2 becomes 3 and still covers the control.
    GdkRectangle area_rect{
        r.Left / scale, r.Top / scale, (r.Width() + scale - 1) / scale, (r.Height() + scale - 1) / scale};
    gtk_tooltip_set_tip_area(tooltip, &area_rect);
    return TRUE;
}

void FreeState(gpointer data)
{
    auto* s = static_cast<TPointerFeedbackState*>(data);
    if (s->Tip)
        gtk_widget_destroy(s->Tip);
    delete s;
}

}

// Maps each known cursor to a CSS cursor name; crSQLWait and crAppStart share "progress".
const char* CursorName(TCursor cursor)
{
    switch (cursor) {
    case crDefault: return nullptr;
    case crNone: return "none";
    case crArrow: return "default";
    case crCross: return "crosshair";
    case crIBeam: return "text";
    case crSizeNESW: return "nesw-resize";
    case crSizeNS: return "ns-resize";
    case crSizeNWSE: return "nwse-resize";
    case crSizeWE: return "ew-resize";
    case crUpArrow: return "n-resize";
    case crHourGlass: return "wait";
    case crDrag: return "alias";
    case crNoDrop: return "no-drop";
    case crHSplit: return "col-resize";
    case crVSplit: return "row-resize";
    case crMultiDrag: return "copy";
    case crSQLWait: return "progress";
    case crNo: return "not-allowed";
    case crAppStart: return "progress";
    case crHelp: return "help";
    case crHandPoint: return "pointer";
    case crSizeAll: return "move";
    default: return "default";   // a cursor of the program's own: none are loaded here
    }
}

void AttachPointerFeedback(GtkWidget* area, TWindowId window, const TPointerFeedbackQuery* query)
{
    auto* s = new TPointerFeedbackState;
    s->Window = window;
    s->Query = query;
    // A popup window with the tooltip hint and the background class, so together with the
    // "tooltip" CSS name the theme draws it as a GTK tooltip.
    s->Tip = GTK_WIDGET(g_object_new(rupinako_tooltip_get_type(), "type", GTK_WINDOW_POPUP, nullptr));
    gtk_window_set_type_hint(GTK_WINDOW(s->Tip), GDK_WINDOW_TYPE_HINT_TOOLTIP);
    gtk_style_context_add_class(gtk_widget_get_style_context(s->Tip), GTK_STYLE_CLASS_BACKGROUND);
    s->Label = gtk_label_new("");
    gtk_container_add(GTK_CONTAINER(s->Tip), s->Label);
    gtk_widget_show(s->Label);
    // The query pointer is stored as given, so what it points to must outlive the area.
    g_object_set_data_full(G_OBJECT(area), "rupinako-pointer-feedback", s, FreeState);

    // Without this mask the area gets no motion-notify events and the cursor never follows the
    // pointer.
    gtk_widget_add_events(area, GDK_POINTER_MOTION_MASK);
    gtk_widget_set_tooltip_window(area, GTK_WINDOW(s->Tip));
    gtk_widget_set_has_tooltip(area, TRUE);
    g_signal_connect(area, "query-tooltip", G_CALLBACK(OnQueryTooltip), s);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnPointerMotion), s);
}
