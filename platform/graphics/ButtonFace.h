#pragma once
// DrawButtonFace: the plain face of a push button or speed button, drawn by
// one stateless routine so that every button of the class library looks the
// same. The control decides the look (its state); this routine only draws.
//
// On rect (canvas coordinates) it draws, in this order:
//   bfDefaultRim  a one-pixel border of rect in colors.Rim, and the face
//                 continues one pixel inside it;
//   face          the face rectangle filled with colors.Face (left alone
//                 with bfNoFill);
//   bevel         one pixel wide on the face rectangle's edge: raised gives
//                 colors.Highlight on the top row (all but its last pixel)
//                 and the left column (all but its last pixel), then
//                 colors.Shadow on the whole bottom row and right column;
//                 bfSunken swaps the two colours. A face narrower or lower
//                 than 2 pixels has no bevel.
// It returns the rectangle inside the bevel, where a caption or glyph goes.
// The canvas's brush is left as it was; nothing outside rect is touched.

#include "platform/graphics/Colors.h"
#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TCanvas;

using TButtonFaceFlags = unsigned;
constexpr TButtonFaceFlags bfSunken = 0x1;
constexpr TButtonFaceFlags bfDefaultRim = 0x2;
constexpr TButtonFaceFlags bfNoFill = 0x4;

struct RUPINAKO_API TButtonFaceColors {
    TColor Face = clBtnFace;
    TColor Highlight = clBtnHighlight;
    TColor Shadow = clBtnShadow;
    TColor Rim = clWindowFrame;
};

RUPINAKO_API TRect DrawButtonFace(
    TCanvas& canvas, const TRect& rect, const TButtonFaceColors& colors, TButtonFaceFlags flags);
