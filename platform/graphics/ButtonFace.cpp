/*
 * Draws a bordered, filled and bevelled rectangle by shrinking a working rectangle one pixel per
 * layer and filling strips with the canvas brush, then returns the area left inside. TBrushKeeper
 * saves the brush's colour and style on entry and restores them in its destructor.
 */
#include "platform/graphics/ButtonFace.h"

#include "platform/graphics/TCanvas.h"

namespace {

// Puts the brush back as the caller had it, whatever way the drawing ends.
class TBrushKeeper {
public:
    explicit TBrushKeeper(TBrush& brush) : FBrush(brush), FColor(brush.Color()), FStyle(brush.Style()) {}
    ~TBrushKeeper()
    {
        FBrush.SetColor(FColor);
        FBrush.SetStyle(FStyle);
    }
    TBrushKeeper(const TBrushKeeper&) = delete;
    TBrushKeeper& operator=(const TBrushKeeper&) = delete;

private:
    TBrush& FBrush;
    TColor FColor;
    TBrushStyle FStyle;
};

void Fill(TCanvas& canvas, TColor color, const TRect& r)
{
    canvas.Brush()->SetColor(color);
    canvas.FillRect(r);
}

}

TRect DrawButtonFace(TCanvas& canvas, const TRect& rect, const TButtonFaceColors& colors, TButtonFaceFlags flags)
{
    if (rect.IsEmpty())
        return {};
    // Restores the brush on every return below, including the early empty ones.
    TBrushKeeper keep(*canvas.Brush());
    TRect r = rect;
    if (flags & bfDefaultRim) {
        canvas.Brush()->SetColor(colors.Rim);
        canvas.FrameRect(r);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        if (r.IsEmpty())
            return {};
    }
    if (!(flags & bfNoFill))
        Fill(canvas, colors.Face, r);
    if (r.Width() < 2 || r.Height() < 2)
        return r;
    const bool sunken = flags & bfSunken;
    const TColor light = sunken ? colors.Shadow : colors.Highlight;
    const TColor dark = sunken ? colors.Highlight : colors.Shadow;
    // For example, r {0,0,10,6} gives light on x 0–8 of row 0 and y 0–4 of column 0, dark on all
    // of row 5 and column 9, and returns {1,1,9,5}.
    Fill(canvas, light, {r.Left, r.Top, r.Right - 1, r.Top + 1});
    Fill(canvas, light, {r.Left, r.Top, r.Left + 1, r.Bottom - 1});
    Fill(canvas, dark, {r.Left, r.Bottom - 1, r.Right, r.Bottom});
    Fill(canvas, dark, {r.Right - 1, r.Top, r.Right, r.Bottom});
    return {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}
