#pragma once
// The pixel effects that make a button's state glyphs, on 32-bit bitmaps.
//
// image is the copy being changed, source the unchanged glyph it was copied
// from; both are pf32bit or pfDevice (one 0x00RRGGBB word per pixel) and of
// the same size (the functions do nothing otherwise). key is the
// transparent colour as a pixel word: a pixel whose bits 0..23 equal it is
// a key pixel, every other one a glyph pixel. Words written have bits
// 24..31 zero; pixels not written keep theirs. Rows are visited top to
// bottom, pixels left to right.
//
//   ApplyColorEffect  every glyph pixel's channels are recomputed from
//                     themselves and color's channels (key pixels stay):
//                     Xor c^k, Half (k+c)/2, Quarter (3k+c)/4, Add min(k+c, 255),
//                     Grayscale (R+G+B)/3 in every channel (color unused).
//   ApplyHalo         key pixels next to the glyph (left, right, above, below)
//                     become shine; with twoSteps also the key pixels next to
//                     those, i.e. every key pixel within two steps. Tests read
//                     source only, so painted pixels never count as glyph.
//   ApplyMask         every other glyph pixel (a counter over all pixels, one
//                     more after each row when the height is even) becomes
//                     replacement: a checkerboard, or the odd columns when
//                     one side is even and the other odd.
//   MakeEdgeMask      image becomes a 1-bit black/white mask of source's
//                     edges: (x, y) is white where a diagonal of the 2 x 2
//                     block at (x, y) differs; the last row and column are black.

#include <cstdint>

#include "platform/rtl/Export.h"

class TBitmap;

enum class TColorEffect { Xor, Half, Quarter, Add, Grayscale };

RUPINAKO_API void ApplyColorEffect(TBitmap& image, std::uint32_t key, TColorEffect effect, std::uint32_t color);
RUPINAKO_API void ApplyHalo(
    TBitmap& image, const TBitmap& source, std::uint32_t key, std::uint32_t shine, bool twoSteps);
RUPINAKO_API void ApplyMask(TBitmap& image, std::uint32_t key, std::uint32_t replacement);
RUPINAKO_API void MakeEdgeMask(TBitmap& image, const TBitmap& source);
