/*
 * Draws a button caption with the given font and clear brush, then puts the canvas's font and
 * brush style back. An empty caption returns before the canvas is touched.
 */
#include "platform/controls/ButtonCaption.h"

#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/graphics/TextDrawing.h"

void DrawButtonCaption(TCanvas& canvas, TFont* font, const std::string& caption, const TRect& rect, bool enabled)
{
    if (caption.empty())
        return;
    // The current font is copied into a local TFont because the canvas's own font object is
    // overwritten by Assign below.
    TFont saved;
    saved.Assign(canvas.Font());
    const TBrushStyle brushStyle = canvas.Brush()->Style();
    canvas.Font()->Assign(font);
    if (!enabled)
        canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->SetStyle(bsClear);
    TRect r = rect;
    DrawTextA(&canvas, caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    canvas.Brush()->SetStyle(brushStyle);
    canvas.Font()->Assign(&saved);
}
