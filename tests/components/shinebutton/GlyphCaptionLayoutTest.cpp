/*
 * Checks the function that places a button's glyph and caption inside its client area. A table of
 * sizes, layouts, margins and spacings is compared against exact expected points, including the
 * wrapped results at the integer limits. A probe shine button's CalcDrawPosition must then give
 * the same places as calling that function with the caption's measured text extent.
 */
#include "components/shinebutton/GlyphCaptionLayout.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/graphics/TextDrawing.h"
#include "tests/components/shinebutton/ProbeButton.h"

namespace {

// Each row gives the expected glyph top-left and caption rectangle. In the worked example the
// glyph, gap and caption span 16 + 4 + 40 = 60, so the glyph starts at (100 - 60) / 2 = 20 and the
// caption at 20 + 16 + 4 = 40. The glyph top is (25 - 16) / 2 = 4, and the caption top of 5 is 4 +
// (16 - 13) / 2, centring the caption on the glyph.
TEST(GlyphCaptionLayout, PlacesGlyphAndCaption)
{
    struct Case {
        const char* name;
        TSize client, glyph, caption;
        bool hasCaption;
        TButtonLayout layout;
        int margin, spacing;
        TPoint glyphAt;
        TRect captionAt;
    };
    const TSize c100x25{100, 25}, g16{16, 16}, t40x13{40, 13}, none{};
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    // A margin of 2 measures from the edge: glyph right gives 100 - 2 - 16 = 82, with the caption
    // ending 4 before it at 78. Margin -5 expects the same places as -1, so a negative margin
    // centres. With no caption, the caption rectangle is empty and sits at the glyph edge on the
    // caption's side. A 25-wide client holding 32 of content starts at (25 - 32) / 2, and the
    // expected -3 shows rounding toward zero. An unknown layout with margin -1 puts both at the
    // centre (50, 12).
    const Case cases[] = {
        {"worked example", c100x25, g16, t40x13, true, blGlyphLeft, -1, 4, {20, 4}, {40, 5, 80, 18}},
        {"glyph right", c100x25, g16, t40x13, true, blGlyphRight, -1, 4, {64, 4}, {20, 5, 60, 18}},
        {"glyph right, margin 2", c100x25, g16, t40x13, true, blGlyphRight, 2, 4, {82, 4}, {38, 5, 78, 18}},
        {"glyph left, margin 2", c100x25, g16, t40x13, true, blGlyphLeft, 2, 4, {2, 4}, {22, 5, 62, 18}},
        {"margin -5 centres", c100x25, g16, t40x13, true, blGlyphLeft, -5, 4, {20, 4}, {40, 5, 80, 18}},
        {"glyph top, margin 3", {100, 50}, g16, t40x13, true, blGlyphTop, 3, 4, {42, 3}, {30, 23, 70, 36}},
        {"glyph bottom, margin 3", {100, 50}, g16, t40x13, true, blGlyphBottom, 3, 4, {42, 31}, {30, 14, 70, 27}},
        {"glyph only, left", c100x25, g16, none, false, blGlyphLeft, -1, 4, {42, 4}, {58, 4, 58, 4}},
        {"glyph only, right", c100x25, g16, none, false, blGlyphRight, -1, 4, {42, 4}, {42, 4, 42, 4}},
        {"glyph only, top", c100x25, g16, none, false, blGlyphTop, -1, 4, {42, 4}, {42, 20, 42, 20}},
        {"glyph only, bottom", c100x25, g16, none, false, blGlyphBottom, -1, 4, {42, 4}, {42, 4, 42, 4}},
        {"caption only, left", c100x25, none, t40x13, true, blGlyphLeft, -1, 4, {30, 6}, {30, 6, 70, 19}},
        {"caption only, right", c100x25, none, t40x13, true, blGlyphRight, -1, 4, {70, 6}, {30, 6, 70, 19}},
        {"caption only, top: gap kept", c100x25, none, t40x13, true, blGlyphTop, -1, 4, {30, 4}, {30, 8, 70, 21}},
        {"caption only, bottom", c100x25, none, t40x13, true, blGlyphBottom, -1, 4, {30, 19}, {30, 6, 70, 19}},
        {"wider than the client", {25, 25}, g16, {12, 13}, true, blGlyphLeft, -1, 4, {-3, 4}, {17, 5, 29, 18}},
        {"spacing -2 overlaps", c100x25, g16, t40x13, true, blGlyphLeft, -1, -2, {23, 4}, {37, 5, 77, 18}},
        {"caption taller than glyph", c100x25, {8, 8}, t40x13, true, blGlyphLeft, -1, 4, {24, 8}, {36, 6, 76, 19}},
        {"glyph taller than caption", {100, 40}, {10, 30}, t40x13, true, blGlyphRight, -1, 4, {67, 5},
            {23, 13, 63, 26}},
        {"unknown layout, margin 2", c100x25, g16, t40x13, true, static_cast<TButtonLayout>(7), 2, 4, {0, 0},
            {0, 0, 40, 13}},
        {"unknown layout, centred", c100x25, g16, t40x13, true, static_cast<TButtonLayout>(7), -1, 4, {50, 12},
            {50, 12, 90, 25}},
        // At the integer limits the sums wrap around in 32 bits.
        {"spacing max", c100x25, g16, t40x13, true, blGlyphLeft, -1, Max, {-1073741801, 4},
            {1073741862, 5, 1073741902, 18}},
        {"spacing max, top", c100x25, g16, t40x13, true, blGlyphTop, -1, Max, {42, 1073741822},
            {30, -1073741811, 70, -1073741798}},
        {"spacing min", c100x25, g16, t40x13, true, blGlyphLeft, -1, Min, {-1073741802, 4},
            {1073741862, 5, 1073741902, 18}},
        {"spacing min, bottom, margin 2", c100x25, g16, t40x13, true, blGlyphBottom, 2, Min, {42, 7},
            {30, 2147483642, 70, -2147483641}},
        {"spacing min, caption only, top", c100x25, none, t40x13, true, blGlyphTop, -1, Min, {30, -1073741818},
            {30, 1073741830, 70, 1073741843}},
        {"margin max, glyph only, left", c100x25, g16, none, false, blGlyphLeft, Max, 4, {Max, 4},
            {-2147483633, 4, -2147483633, 4}},
        {"margin max, glyph only, right", c100x25, g16, none, false, blGlyphRight, Max, 4, {-2147483563, 4},
            {-2147483563, 4, -2147483563, 4}},
        {"margin max, glyph only, bottom", c100x25, g16, none, false, blGlyphBottom, Max, 4, {42, -2147483638},
            {42, -2147483638, 42, -2147483638}},
        {"margin and spacing max, right", c100x25, g16, t40x13, true, blGlyphRight, Max, Max, {-2147483563, 4},
            {46, 5, 86, 18}},
    };
    // Every row runs even after another fails, and its name tags the failure.
    for (const Case& c : cases) {
        const TGlyphCaptionPlaces p = LayoutGlyphAndCaption(
            c.client, c.glyph, c.caption, c.hasCaption, c.layout, c.margin, c.spacing);
        EXPECT_EQ(p.Glyph, c.glyphAt) << c.name;
        EXPECT_EQ(p.Caption, c.captionAt) << c.name;
    }
}

TEST(GlyphCaptionLayout, ButtonMeasuresItsCaptionWithTheTextEngine)
{
    TProbeButton b;
    // The size 100 x 25 and the 16 x 16 glyph match the sizes passed to the layout function below,
    // together with blGlyphLeft, margin -1 and spacing 4 as the button's own settings.
    b.SetBounds(0, 0, 100, 25);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    b.SetGlyph(&glyph);
    TCanvas canvas;
    canvas.Font()->SetHeight(-12);
    for (const char* caption : {"&Open", "Two\nlines", "A&&B", ""}) {
        b.SetCaption(caption);
        // Filled with -99 so that a CalcDrawPosition which skips either output cannot match.
        TPoint glyphAt{-99, -99};
        TRect captionAt{-99, -99, -99, -99};
        b.CalcDrawPosition(&canvas, glyphAt, captionAt);
        // The button must measure with this same routine. Because the check after the loop needs
        // '&Open' to have the width of 'Open', this routine must treat the ampersand as a prefix.
        const TSize extent = TextExtent(&canvas, caption);
        const TGlyphCaptionPlaces expected = LayoutGlyphAndCaption(
            {100, 25}, {16, 16}, extent, *caption != 0, blGlyphLeft, -1, 4);
        EXPECT_EQ(glyphAt, expected.Glyph) << caption;
        EXPECT_EQ(captionAt, expected.Caption) << caption;
    }
    b.SetCaption("&Open");
    TPoint glyphAt;
    TRect captionAt;
    b.CalcDrawPosition(&canvas, glyphAt, captionAt);
    EXPECT_EQ(captionAt.Width(), TextExtent(&canvas, "Open").cx); // the prefix takes no room
    // The caption begins right after the 16-wide glyph and the spacing of 4.
    EXPECT_EQ(captionAt.Left, glyphAt.X + 16 + 4);
    // Guards against a zero or tiny extent, which would let the comparisons above pass without
    // real text being measured.
    EXPECT_GT(captionAt.Width(), 10);
}

}
