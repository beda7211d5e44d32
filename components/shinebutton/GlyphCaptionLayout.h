#pragma once
// LayoutGlyphAndCaption: where a button's glyph and caption go.
//
// The glyph (glyphSize; empty when either side is 0) and the caption
// (captionSize, present when hasCaption) are stacked along the axis that
// layout chooses, with spacing between them (added only when both are
// present, except in blGlyphTop, which adds it whenever there is a
// caption), and each is centred across the axis on the larger of the two.
// The block is then centred in the client area when margin is negative, or
// put margin pixels from the edge on the glyph's side. Halving truncates
// toward zero, so a block larger than the client starts outside it.
// Results are in client coordinates: the glyph's top-left corner and the
// caption's rectangle (captionSize wide and high). A layout value outside
// the enumeration places both at the block's origin. All sums are 32-bit
// and wrap around at the integer limits, so any margin and spacing give a
// place (far outside the client for absurd values). Never fails.

#include "platform/controls/ButtonLayout.h"
#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

struct RUPINAKO_API TGlyphCaptionPlaces {
    TPoint Glyph;
    TRect Caption;
};

RUPINAKO_API TGlyphCaptionPlaces LayoutGlyphAndCaption(
    TSize client, TSize glyphSize, TSize captionSize, bool hasCaption, TButtonLayout layout, int margin, int spacing);
