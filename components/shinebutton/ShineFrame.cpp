/*
 * Draws a shine button's frame as one-pixel pen runs on a canvas. TFramePen shifts every run by
 * the rectangle's top-left corner, so the drawing code counts from 0. TopLeft and BottomRight draw
 * the outer bevel the styles share, and DrawShineFrame chooses each style's colours and the order
 * of its runs, later runs painting over earlier ones where they meet.
 */
#include "components/shinebutton/ShineFrame.h"

#include <utility>

#include "platform/graphics/TCanvas.h"

namespace {

// Pen runs relative to the frame rectangle's corner.
class TFramePen {
public:
    TFramePen(TCanvas& canvas, const TRect& rect) : FCanvas(canvas), FX(rect.Left), FY(rect.Top) {}

    void Color(TColor color) { FCanvas.Pen()->SetColor(color); }
    // One pen line from (x0, y0) towards (x1, y1), the end pixel left out.
    void Run(int x0, int y0, int x1, int y1)
    {
        FCanvas.MoveTo(FX + x0, FY + y0);
        FCanvas.LineTo(FX + x1, FY + y1);
    }

private:
    TCanvas& FCanvas;
    int FX, FY;
};

// Top row 0..W-2 and left column 0..H-2.
void TopLeft(TFramePen& pen, int w, int h)
{
    pen.Run(0, 0, w - 1, 0);
    pen.Run(0, 0, 0, h - 1);
}

// Bottom row 1..W-1 and right column 1..H-1.
void BottomRight(TFramePen& pen, int w, int h)
{
    pen.Run(1, h - 1, w, h - 1);
    pen.Run(w - 1, 1, w - 1, h);
}

}

void DrawShineFrame(TCanvas& canvas, const TRect& rect, TFrameType style, const TShineFrameColors& colors, bool sunken)
{
    TPen* p = canvas.Pen();
    // Solid and width 1, so each Run is exactly one pixel thick.
    p->SetStyle(psSolid);
    p->SetWidth(1);
    TFramePen pen(canvas, rect);
    const int w = rect.Right - rect.Left;
    const int h = rect.Bottom - rect.Top;
    TColor light = colors.Highlight;
    TColor dark = colors.Shadow;
    // One swap serves the flat and enclosed styles; the normal style picks its colours itself for
    // each look.
    if (sunken)
        std::swap(light, dark);

    // A style outside these cases draws nothing, though the pen has already been set.
    switch (style) {
    case ftFlatFrame:
        pen.Color(light);
        TopLeft(pen, w, h);
        pen.Color(dark);
        BottomRight(pen, w, h);
        break;
    case ftNormalFrame:
        if (!sunken) {
            pen.Color(colors.Shadow);
            pen.Run(1, h - 2, w - 1, h - 2);
            pen.Run(w - 2, 1, w - 2, h - 1);
            pen.Color(colors.DarkShadow);
            BottomRight(pen, w, h);
            pen.Color(colors.Highlight);
            TopLeft(pen, w, h);
        } else {
            pen.Color(colors.Shadow);
            pen.Run(1, 1, w - 1, 1);
            pen.Run(1, 1, 1, h - 1);
            pen.Color(colors.DarkShadow);
            TopLeft(pen, w, h);
            pen.Color(colors.Highlight);
            BottomRight(pen, w, h);
        }
        break;
    case ftEnclosedFrame:
        pen.Color(light);
        pen.Run(1, 1, w - 2, 1);
        pen.Run(1, 1, 1, h - 2);
        pen.Color(dark);
        pen.Run(2, h - 2, w - 1, h - 2);
        pen.Run(w - 2, 2, w - 2, h - 1);
        // A border only: the inside keeps what was painted before.
        pen.Color(colors.Outline);
        // These runs end at w and h because the pen leaves out the end pixel, so every edge pixel
        // is painted.
        pen.Run(0, 0, w, 0);
        pen.Run(0, h - 1, w, h - 1);
        pen.Run(0, 0, 0, h);
        pen.Run(w - 1, 0, w - 1, h);
        break;
    }
}
