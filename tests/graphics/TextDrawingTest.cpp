/*
 * Checks DrawTextA with real installed fonts: measuring with DT_CALCRECT, prefix and line-break
 * handling, font height, boldness, clipping, horizontal and vertical placement, and drawing onto
 * bitmaps. Glyph shapes depend on the fonts present, so tests compare drawings with each other or
 * use tolerances instead of exact pixels. Buffer gives every test the same 16-pixel black font on
 * a clear brush, and Ink finds the box of changed pixels.
 */
#include "platform/graphics/TextDrawing.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/graphics/FontResolver.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFF, Red = 0xFF0000;

// A 32-bit buffer with a canvas over it, the font at 16 pixels, black.
struct Buffer {
    int Width, Height;
    std::vector<std::uint32_t> Pixels;
    TCanvas Canvas;

    Buffer(int w, int h, std::uint32_t fill = White)
        : Width(w), Height(h), Pixels(static_cast<std::size_t>(w * h), fill), Canvas(Pixels.data(), w, h)
    {
        Canvas.Font()->SetHeight(-16);
        Canvas.Font()->SetColor(clBlack);
        // A clear brush leaves the background alone, so Ink sees only glyph pixels.
        Canvas.Brush()->SetStyle(bsClear);
    }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    // The smallest rectangle holding every pixel that is not `background`.
    TRect Ink(std::uint32_t background = White) const
    {
        // The box starts inverted, so the first changed pixel sets all four sides. Right and
        // Bottom are exclusive, and no ink gives an empty rectangle.
        TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (At(x, y) != background)
                    r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
        return r.Left == INT_MAX ? TRect{} : r;
    }
};

TRect Measure(TCanvas& canvas, const std::string& text, unsigned format = 0)
{
    // A zero-height start at (5, 7) shows DT_CALCRECT keeping Left and Top and growing Right and
    // Bottom to fit the text.
    TRect r{5, 7, 200, 7};
    DrawTextA(&canvas, text, r, DT_CALCRECT | format);
    return r;
}

TEST(TextDrawing, WindowFontResolvesToAnInstalledJapaneseGothic)
{
    EXPECT_EQ(ResolveFontFamily("ＭＳ Ｐゴシック"), "IPAPGothic");
    // Names without a mapping come back as given, case and all.
    EXPECT_EQ(ResolveFontFamily("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(ResolveFontFamily("dejavu sans"), "dejavu sans"); // fontconfig folds case
}

TEST(TextDrawing, CalcRectMeasuresLinesAndPrefixes)
{
    Buffer b(1, 1);
    const TRect one = Measure(b.Canvas, "File");
    EXPECT_EQ(one.Left, 5);
    EXPECT_EQ(one.Top, 7);
    EXPECT_GT(one.Width(), 10);
    EXPECT_GE(one.Height(), 16);
    EXPECT_LE(one.Height(), 24);

    struct Case {
        const char* text;
        unsigned format;
        const char* same; // measures like this text with DT_NOPREFIX
        int lines;
    };
    // An ampersand marks the next character and is itself dropped, so "Fi&" loses its last
    // character, while "&&" shows one ampersand. CR LF, a lone CR and LF each end a line, giving
    // three lines in "File\r\nFi\rFile", while DT_SINGLELINE joins the two Files.
    const Case cases[] = {
        {"&File", 0, "File", 1},
        {"A&&B", 0, "A&B", 1},
        {"Fi&", 0, "Fi", 1},
        {"&File", DT_NOPREFIX, "&File", 1},
        {"File\nFile", 0, "File", 2},
        {"File\r\nFi\rFile", 0, "File", 3},
        {"File\nFile", DT_SINGLELINE, "FileFile", 1},
    };
    for (const Case& c : cases) {
        const TRect r = Measure(b.Canvas, c.text, c.format);
        EXPECT_EQ(r.Height(), one.Height() * c.lines) << c.text;
        if (c.same) {
            EXPECT_EQ(r.Width(), Measure(b.Canvas, c.same, DT_NOPREFIX).Width()) << c.text;
        }
        TRect again{5, 7, 200, 7};
        // The return value is the measured text height.
        EXPECT_EQ(DrawTextA(&b.Canvas, c.text, again, DT_CALCRECT | c.format), r.Height());
    }

    const TRect empty = Measure(b.Canvas, "");
    // Empty text measures as a zero-size rectangle at its start point.
    EXPECT_EQ(empty, (TRect{5, 7, 5, 7}));
    EXPECT_EQ(b.Pixels[0], White); // measuring draws nothing
}

TEST(TextDrawing, FontHeightRules)
{
    Buffer b(1, 1);
    const int small = Measure(b.Canvas, "A").Height();
    b.Canvas.Font()->SetHeight(-32);
    const int large = Measure(b.Canvas, "A").Height();
    // Doubling the pixel height doubles the line height, within 2 pixels.
    EXPECT_NEAR(large, 2 * small, 2);
    b.Canvas.Font()->SetHeight(30); // positive: the cell height
    EXPECT_NEAR(Measure(b.Canvas, "A").Height(), 30, 1);
}

// Pixels darker than mid-grey.
int DarkPixels(const std::vector<std::uint32_t>& pixels)
{
    int n = 0;
    for (std::uint32_t p : pixels)
        n += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x80;
    return n;
}

TEST(TextDrawing, BoldDrawsHeavier)
{
    Buffer normal(120, 30), bold(120, 30);
    bold.Canvas.Font()->SetStyle(FontStyleBit(fsBold));
    TRect r{0, 0, 120, 30};
    DrawTextA(&normal.Canvas, "WWWW", r, 0);
    DrawTextA(&bold.Canvas, "WWWW", r, 0);
    // Bold must darken over 10% more pixels than normal; * 11 / 10 keeps the margin in integers.
    EXPECT_GT(DarkPixels(bold.Pixels), DarkPixels(normal.Pixels) * 11 / 10);
}

TEST(TextDrawing, DrawnTextFillsTheMeasuredRectangle)
{
    for (const char* text : {"Agj|Q", "&File", "二行の\nテキスト", "W"}) {
        Buffer b(160, 80);
        TRect r = Measure(b.Canvas, text);
        // Measured at (5, 7), the rectangle is moved to (15, 17) and drawn unclipped. The ink must
        // lie inside it and come within 3 pixels of both sides.
        OffsetRect(r, 10, 10);
        DrawTextA(&b.Canvas, text, r, DT_NOCLIP);
        const TRect ink = b.Ink();
        ASSERT_FALSE(ink.IsEmpty()) << text;
        EXPECT_EQ(IntersectRects(ink, r), ink) << text;
        // The ink spans the rectangle: it starts near its left and ends near its right edge.
        EXPECT_LE(ink.Left - r.Left, 3) << text;
        EXPECT_LE(r.Right - ink.Right, 3) << text;
    }
}

TEST(TextDrawing, AcceleratorIsUnderlinedAndDoubleAmpersandIsOne)
{
    Buffer plain(40, 30), prefixed(40, 30);
    TRect r{2, 2, 38, 28};
    DrawTextA(&plain.Canvas, "F", r, 0);
    DrawTextA(&prefixed.Canvas, "&F", r, 0);
    const TRect glyph = plain.Ink();
    int extra = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (plain.At(x, y) != prefixed.At(x, y)) {
                ++extra;
                // Every pixel the prefix adds lies on or below the glyph's last row, which is what
                // an underline gives.
                EXPECT_GE(y, glyph.Bottom - 1) << "underline pixel above the baseline at " << x << "," << y;
                EXPECT_TRUE(r.Contains({x, y}));
            }
    EXPECT_GE(extra, 4); // a line under the character

    Buffer one(40, 30), two(40, 30);
    DrawTextA(&one.Canvas, "A&B", r, DT_NOPREFIX);
    DrawTextA(&two.Canvas, "A&&B", r, 0);
    // DT_NOPREFIX with one ampersand and the default with two draw the same pixels.
    EXPECT_EQ(one.Pixels, two.Pixels);
}

TEST(TextDrawing, ColourBrushAndClipping)
{
    Buffer b(60, 30, Red);
    b.Canvas.Font()->SetColor(clBlue);
    TRect r{0, 0, 60, 30};
    DrawTextA(&b.Canvas, "HH", r, 0);
    bool blue = false;
    for (std::uint32_t p : b.Pixels)
        blue = blue || p == 0x0000FF;
    EXPECT_TRUE(blue) << "solid glyph pixels take the font colour";
    const TRect extent = Measure(b.Canvas, "HH");
    // The text sits near the top left, so the far corner keeps the red fill.
    EXPECT_EQ(b.At(59, 29), Red) << "clear brush: no background";

    Buffer solid(60, 30, Red);
    solid.Canvas.Brush()->SetStyle(bsSolid);
    solid.Canvas.Brush()->SetColor(clWhite);
    DrawTextA(&solid.Canvas, "HH", r, 0);
    // A solid brush fills the whole text extent from (0, 0), and the pixel just to its right stays
    // red.
    for (int y = 0; y < extent.Height(); ++y)
        for (int x = 0; x < extent.Width(); ++x)
            EXPECT_NE(solid.At(x, y), Red) << x << "," << y;
    EXPECT_EQ(solid.At(extent.Width(), 0), Red);

    // Clipped to the rectangle: only its left half may change.
    Buffer clipped(60, 30);
    TRect half{0, 0, extent.Width() / 2, 30};
    DrawTextA(&clipped.Canvas, "HH", half, 0);
    // The rectangle is half the text's width: the ink stops at its right edge but is not empty.
    EXPECT_LE(clipped.Ink().Right, half.Right);
    EXPECT_FALSE(clipped.Ink().IsEmpty());

    // Centred: equal room on both sides, within rounding.
    Buffer centred(100, 30);
    TRect wide{0, 0, 100, 30};
    DrawTextA(&centred.Canvas, "HH", wide, DT_CENTER);
    const TRect ink = centred.Ink();
    // Centred ink leaves room on the left equal to the room on the right of the 100-wide buffer,
    // within 3 pixels.
    EXPECT_NEAR(ink.Left, 100 - ink.Right, 3);
}

TEST(TextDrawing, VerticalPlacementNeedsSingleLine)
{
    struct Case {
        unsigned format;
        int top; // where the text's rectangle starts; -1: centred
    };
    Buffer probe(1, 1);
    const int h = Measure(probe.Canvas, "H").Height();
    // In a 60-high rectangle, DT_VCENTER and DT_BOTTOM move the text only together with
    // DT_SINGLELINE. For example, a 20-high line would move down 20 when centred and 40 when
    // aligned to the bottom.
    const Case cases[] = {
        {0, 0},
        {DT_VCENTER, 0}, // ignored on its own, as on the platform
        {DT_BOTTOM, 0},
        {DT_VCENTER | DT_SINGLELINE, (60 - h) / 2},
        {DT_BOTTOM | DT_SINGLELINE, 60 - h},
    };
    Buffer reference(40, 60);
    TRect r{0, 0, 40, 60};
    DrawTextA(&reference.Canvas, "H", r, 0);
    const TRect inkAtTop = reference.Ink();
    for (const Case& c : cases) {
        Buffer b(40, 60);
        DrawTextA(&b.Canvas, "H", r, c.format);
        TRect expected = inkAtTop;
        // Each case's ink is the top-placed ink shifted down by the case's offset.
        OffsetRect(expected, 0, c.top);
        EXPECT_EQ(b.Ink(), expected) << c.format;
    }
}

TEST(TextDrawing, DrawsOnBitmapsAndTellsThem)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(30, 20);
    int changes = 0;
    bitmap.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
    TRect r{0, 0, 30, 20};
    DrawTextA(canvas, "H", r, 0);
    // One DrawTextA call fires one change on the bitmap.
    EXPECT_EQ(changes, 1);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            pixels.push_back(ColorToPixelWord(canvas->Pixels(x, y)));
    EXPECT_GT(DarkPixels(pixels), 5);

    TCanvas detached; // no surface: measures, draws nothing, never fails
    // Even without a surface, DrawTextA returns a positive text height.
    EXPECT_GT(DrawTextA(&detached, "H", r, 0), 0);
}

}
