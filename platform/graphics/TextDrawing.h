#pragma once
// Measuring and drawing text on a canvas, with the platform's DrawTextA
// meaning. Text is Pango on cairo; fonts come from the canvas's Font
// (family through ResolveFontFamily, Height, Style, Color).
//
//   TRect r{0, 0, 100, 0};
//   DrawTextA(canvas, "&File", r, DT_CALCRECT);   // r becomes the text's extent
//   DrawTextA(canvas, "&File", r, 0);             // draws into r
//
// Text is UTF-8 (invalid bytes are drawn as replacement characters).
// Font height: a negative Height is the character (em) height in pixels, a
// positive one the cell height (ascent + descent); 0 is the default, -12.
// Formatting flags:
//   Lines: CR, LF and CR LF break lines; nothing wraps. DT_SINGLELINE keeps
//     everything on one line (line breaks are left out).
//   Prefix: "&x" draws x underlined (the accelerator), "&&" draws one "&",
//     and a lone "&" at the end draws nothing; DT_NOPREFIX draws "&" as it is.
//   DT_CALCRECT: nothing is drawn; rect keeps its left and top, and its right
//     and bottom become left + width and top + height of the text (0 x 0 for
//     an empty text). Drawing the same text with the same font into that
//     rectangle fills it: every pixel drawn lies inside it.
//   Horizontal: DT_LEFT (0), DT_CENTER, DT_RIGHT place each line in rect.
//   Vertical: top by default; DT_VCENTER and DT_BOTTOM only take effect
//     together with DT_SINGLELINE, as on the platform.
//   Clipping: drawing stays inside rect (and the canvas's clip) unless
//     DT_NOCLIP is given.
// Colours: the glyphs take the canvas font's colour; glyph edges are
// anti-aliased over what lies below. With a solid brush the text's extent
// (clipped as above) is first filled with the brush colour; with bsClear no
// background is drawn.
// Returns the height of the text in pixels. Drawing fires the canvas's
// OnChange (a bitmap's canvas tells its bitmap). Never raises; a canvas
// without a surface measures but draws nothing.

#include <string_view>

#include "platform/graphics/Types.h"
#include "platform/rtl/Export.h"

class TCanvas;

constexpr unsigned DT_TOP = 0x0000;
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

RUPINAKO_API int DrawTextA(TCanvas* canvas, std::string_view text, TRect& rect, unsigned format);

// The extent of text in the canvas's font as DT_CALCRECT measures it.
RUPINAKO_API TSize TextExtent(TCanvas* canvas, std::string_view text, unsigned format = 0);
