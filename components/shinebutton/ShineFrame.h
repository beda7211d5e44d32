#pragma once
// DrawShineFrame: the frame of a shine button, drawn by one stateless
// routine from (canvas, rectangle, colours, style, look).
//
// The frame lies on the edge of rect (canvas coordinates; W and H its width
// and height, x and y counted from its top-left corner). Runs are one-pixel
// pen lines (start pixel painted, end pixel not), drawn in the order below,
// the later colour winning where two meet.
//   ftFlatFrame:     raised: Highlight on the top row (x 0..W-2) and left
//                    column (y 0..H-2), then Shadow on the bottom row
//                    (x 1..W-1) and right column (y 1..H-1); sunken swaps
//                    Highlight and Shadow.
//   ftNormalFrame:   raised: Shadow on row H-2 and column W-2 (1..W-2,
//                    1..H-2), DarkShadow on the bottom row and right column
//                    (1..W-1, 1..H-1), Highlight on the top row and left
//                    column (0..W-2, 0..H-2). Sunken: Shadow on row 1 and
//                    column 1, DarkShadow on the top row and left column,
//                    Highlight on the bottom row and right column.
//   ftEnclosedFrame: a bevel one pixel inside: raised Highlight on row 1
//                    (x 1..W-3) and column 1 (y 1..H-3), Shadow on row H-2
//                    (x 2..W-2) and column W-2 (y 2..H-2); sunken swaps the
//                    two; then the Outline colour on every edge pixel of rect.
// In every style the corners (W-1, 0) and (0, H-1) of the outer bevel stay
// as they were (the enclosed outline covers them). Pixels inside the frame
// are never touched. On a rectangle under 4 x 4 pixels the inner runs turn
// back on themselves, as pen lines do, and may reach past its edge: the
// canvas's clip keeps them in (the button draws on a buffer of its own size). Any other style draws nothing. The
// canvas's pen is set to solid and width 1 (its lines always copy), and left with the last colour.

#include "components/shinebutton/ShineTypes.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TCanvas;

struct RUPINAKO_API TShineFrameColors {
    TColor Highlight = clBtnHighlight;
    TColor Shadow = clBtnShadow;
    TColor DarkShadow = clWindowFrame;
    TColor Outline = clWindowFrame; // the enclosed style's outer border
};

RUPINAKO_API void DrawShineFrame(
    TCanvas& canvas, const TRect& rect, TFrameType style, const TShineFrameColors& colors, bool sunken);
