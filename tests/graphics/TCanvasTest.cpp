/*
 * Checks the software canvas by drawing into small 32-bit pixel buffers or TBitmaps and comparing
 * the resulting pixel words. Buffer owns a pixel vector and a canvas built over its data, so every
 * drawing call writes straight into Pixels, where At and Where read the outcome. The tests cover
 * line end points and stepping, dotted pens, very long lines, fills against frames, origin and
 * clipping, reads off the surface, equal, stretched and overlapping copies, transparency,
 * palettes, raster operations, monochrome masks and change notifications.
 */
#include "platform/graphics/TCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/graphics/TBitmap.h"

namespace {

// A small 32-bit buffer with a canvas over it, every pixel starting as fill.
struct Buffer {
    int Width, Height;
    std::vector<std::uint32_t> Pixels;
    TCanvas Canvas;

    // Members initialise in declaration order, so Pixels is already filled when the canvas takes
    // Pixels.data(). The canvas goes on writing through that pointer, so tests change pixel values
    // but never the vector's size.
    Buffer(int w, int h, std::uint32_t fill = 0x000000)
        : Width(w), Height(h), Pixels(static_cast<std::size_t>(w * h), fill), Canvas(Pixels.data(), w, h)
    {
    }
    // Row-major and unchecked: in a 6-wide buffer, (4, 2) is word 16.
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    // The pixels of one colour, as "x,y" points in row order.
    std::vector<TPoint> Where(std::uint32_t word) const
    {
        std::vector<TPoint> points;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (At(x, y) == word)
                    points.push_back({x, y});
        return points;
    }
};

constexpr std::uint32_t Red = 0xFF0000, White = 0xFFFFFF, Black = 0;

// Turns brace pairs into TPoints, so expectations compare directly with Where's result.
std::vector<TPoint> Points(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<TPoint> points;
    for (auto [x, y] : list)
        points.push_back({x, y});
    return points;
}

// The first LineTo paints x 1 to 3 of row 1 and leaves (4, 1) unpainted. The second starts there,
// painting (4, 1) and (4, 2) but not (4, 3), so five pixels in all, and PenPos follows each end
// point.
TEST(TCanvasTest, LinesPaintTheirStartButNotTheirEnd)
{
    Buffer b(6, 6);
    b.Canvas.Pen()->SetColor(clRed);
    b.Canvas.MoveTo(1, 1);
    b.Canvas.LineTo(4, 1);
    EXPECT_EQ(b.Canvas.PenPos(), Point(4, 1));
    b.Canvas.LineTo(4, 3);
    EXPECT_EQ(b.Where(Red), Points({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}));

    Buffer d(5, 5);
    d.Canvas.Pen()->SetColor(clRed);
    d.Canvas.MoveTo(4, 4);
    d.Canvas.LineTo(0, 0);   // diagonal, drawn backwards
    // Drawn from (4, 4), that start is painted and the end (0, 0) stays black.
    EXPECT_EQ(d.Where(Red), Points({{1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    Buffer c(5, 5);
    // A clear pen paints nothing, yet LineTo still moves the pen to its end point.
    c.Canvas.Pen()->SetStyle(psClear);
    c.Canvas.LineTo(4, 4);
    EXPECT_EQ(c.Canvas.PenPos(), Point(4, 4));
    EXPECT_EQ(c.Where(Black).size(), 25u);
}

TEST(TCanvasTest, AShallowLineStepsHalfWayAlong)
{
    Buffer b(8, 3);
    b.Canvas.Pen()->SetColor(clRed);
    b.Canvas.MoveTo(0, 0);
    // The exact y is x * 2 / 6 rounded to nearest: x = 1 gives 0.33, so 0; x = 2 gives 0.67, so 1;
    // x = 5 gives 1.67, so 2. The step thus falls inside each run of three rather than at its end,
    // and x = 6, the end, stays unpainted.
    b.Canvas.LineTo(6, 2);
    EXPECT_EQ(b.Where(Red), Points({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}));
}

TEST(TCanvasTest, DottedPensRepeatTheirPatternAlongTheLine)
{
    Buffer b(12, 1);
    b.Canvas.Pen()->SetColor(clRed);
    b.Canvas.Pen()->SetStyle(psDot);   // three on, three off
    b.Canvas.MoveTo(0, 0);
    // The line covers x 0 to 10: on for 0 to 2, off for 3 to 5, on for 6 to 8, off for 9 and 10.
    b.Canvas.LineTo(11, 0);
    EXPECT_EQ(b.Where(Red), Points({{0, 0}, {1, 0}, {2, 0}, {6, 0}, {7, 0}, {8, 0}}));
}

TEST(TCanvasTest, AHugeLineCostsOnlyItsVisiblePart)
{
    Buffer b(4, 4);
    b.Canvas.Pen()->SetColor(clRed);
    // The end points are 4,000,000,000 apart, more than an int holds, yet only the four pixels of
    // row 1 inside the 4 x 4 buffer may turn red.
    b.Canvas.MoveTo(-2000000000, 1);
    b.Canvas.LineTo(2000000000, 1);
    EXPECT_EQ(b.Where(Red), Points({{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(TCanvasTest, RectanglesFillsAndFrames)
{
    Buffer b(8, 6);
    b.Canvas.Brush()->SetColor(clWhite);
    b.Canvas.Pen()->SetColor(clRed);
    b.Canvas.Rectangle(1, 1, 5, 4);   // outline x 1..4, y 1..3
    EXPECT_EQ(b.Where(White), Points({{2, 2}, {3, 2}}));
    // This is the outline of a 4 x 3 box: 12 pixels less the 2 inside it gives 10. The right and
    // bottom coordinates (5, 4) lie outside it.
    EXPECT_EQ(b.Where(Red).size(), 10u);
    EXPECT_EQ(b.At(4, 3), Red);
    EXPECT_EQ(b.At(5, 4), Black);

    Buffer clearPen(6, 6);
    clearPen.Canvas.Pen()->SetStyle(psClear);
    clearPen.Canvas.Rectangle(0, 0, 3, 3);   // the brush alone, one pixel smaller
    // The brush colour is never set here, so the white shows a new brush's default.
    EXPECT_EQ(clearPen.Where(White), Points({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    Buffer f(5, 5);
    f.Canvas.Brush()->SetColor(clRed);
    f.Canvas.FrameRect(Rect(0, 0, 3, 3));
    // FrameRect paints a one-pixel border in the brush colour, not the pen's: the 3 x 3 square
    // less its centre gives 8.
    EXPECT_EQ(f.Where(Red).size(), 8u);
    EXPECT_EQ(f.At(1, 1), Black);
    f.Canvas.Brush()->SetStyle(bsClear);
    // A clear brush makes FillRect paint nothing, so the count stays 8.
    f.Canvas.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(f.Where(Red).size(), 8u);
    f.Canvas.Brush()->SetColor(clWhite);   // a colour makes a clear brush solid again
    f.Canvas.FillRect(Rect(3, 3, 5, 5));
    EXPECT_EQ(f.Where(White), Points({{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
}

TEST(TCanvasTest, OriginAndClipKeepDrawingInsideTheControl)
{
    Buffer form(20, 10, 0x111111);
    TCanvas control;
    control.SetSurface(form.Pixels.data(), 20, 10);
    // The origin moves control (0, 0) to form (10, 5), and the clip rectangle is in control
    // coordinates. The huge fill therefore lands only on form x 10 to 13, y 5 to 7: 4 x 3 = 12
    // pixels.
    control.SetOrigin({10, 5});
    control.SetClipRect(Rect(0, 0, 4, 3));
    control.Brush()->SetColor(clRed);
    control.FillRect(Rect(-100, -100, 100, 100));
    std::vector<TPoint> red = form.Where(Red);
    ASSERT_EQ(red.size(), 12u);
    EXPECT_EQ(red.front(), Point(10, 5));
    EXPECT_EQ(red.back(), Point(13, 7));
    EXPECT_EQ(control.ClipRect(), Rect(0, 0, 4, 3));
    EXPECT_EQ(control.Pixels(3, 2), clRed);
    // Reads outside the clip give CLR_INVALID. The writes below, one outside the clip and one far
    // off the surface, are dropped.
    EXPECT_EQ(control.Pixels(4, 2), CLR_INVALID);
    control.SetPixels(-1, 0, clWhite);
    control.SetPixels(100000, 100000, clWhite);
    EXPECT_TRUE(form.Where(White).empty());
    control.ResetClipRect();
    // With no clip the whole form is open, expressed relative to the origin: form (0, 0) is
    // control (-10, -5).
    EXPECT_EQ(control.ClipRect(), Rect(-10, -5, 10, 5));
}

TEST(TCanvasTest, PixelsOutsideTheSurfaceReadInvalid)
{
    TBitmap bitmap;
    // A bitmap with no size has no pixels to read. After SetSize a new bitmap reads white, and
    // each point just past an edge reads invalid.
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), CLR_INVALID);   // empty
    bitmap.SetSize(2, 2);
    EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clWhite);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_EQ(bitmap.Canvas()->Pixels(x, y), CLR_INVALID);
}

TEST(TCanvasTest, CopyRectOfEqualSizesCopiesExactly)
{
    // A fixed seed gives the same picture on every run, and the mask keeps each word to 24 colour
    // bits. The target starts as 0x123456, so any pixel left uncopied would show.
    std::mt19937 random(7);
    Buffer source(37, 23), target(37, 23, 0x123456);
    for (auto& p : source.Pixels)
        p = random() & 0xFFFFFF;
    target.Canvas.CopyRect(Rect(0, 0, 37, 23), &source.Canvas, Rect(0, 0, 37, 23));
    EXPECT_EQ(target.Pixels, source.Pixels);
}

TEST(TCanvasTest, CopyRectStretchesByRepeatingAndDroppingPixels)
{
    // 400 x 100 with a distinct colour per column, squeezed into 100 x 100.
    TBitmap wide;
    // Each word holds its column from bit 8 up and its row in the low byte, so a tile pixel names
    // the source pixel it came from.
    wide.SetPixelFormat(pf32bit);
    wide.SetSize(400, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            static_cast<std::uint32_t*>(wide.ScanLine(y))[x] = static_cast<std::uint32_t>(x << 8 | y);
    Buffer tile(100, 100);
    tile.Canvas.StretchDraw(Rect(0, 0, 100, 100), &wide);
    // Each destination pixel takes the source pixel under its centre. The column is (x + 0.5) * 4
    // = 4x + 2, so tile x = 0 shows column 2 and x = 99 shows column 398; rows map one to one.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(tile.At(x, y), static_cast<std::uint32_t>((4 * x + 2) << 8 | y)) << x << "," << y;

    // 2 x 2 enlarged to 5 x 3: no colour appears that the source lacks.
    Buffer small(2, 2), big(5, 3);
    small.Pixels = {1, 2, 3, 4};
    // By the same centre rule, columns (x + 0.5) * 2 / 5 = 0.2, 0.6, 1.0, 1.4, 1.8 give source
    // columns 0, 0, 1, 1, 1. Rows (y + 0.5) * 2 / 3 = 0.33, 1.0, 1.67 give source rows 0, 1, 1.
    big.Canvas.CopyRect(Rect(0, 0, 5, 3), &small.Canvas, Rect(0, 0, 2, 2));
    EXPECT_EQ(big.Pixels, (std::vector<std::uint32_t>{1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 3, 3, 4, 4, 4}));
}

TEST(TCanvasTest, CopyWithinOneCanvasReadsThePixelsAsTheyWere)
{
    Buffer b(4, 1);
    b.Pixels = {1, 2, 3, 4};
    // Columns 0 to 2 go onto columns 1 to 3 of the same row. Copying left to right over itself
    // would yield 1, 1, 1, 1; the expected 1, 1, 2, 3 shows the source read before any write.
    b.Canvas.CopyRect(Rect(1, 0, 4, 1), &b.Canvas, Rect(0, 0, 3, 1));
    EXPECT_EQ(b.Pixels, (std::vector<std::uint32_t>{1, 1, 2, 3}));
}

TEST(TCanvasTest, DrawSkipsTheTransparentColourOnlyWhenTransparent)
{
    TBitmap glyph;
    glyph.SetSize(3, 2);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect(Rect(0, 0, 3, 2));
    glyph.Canvas()->SetPixels(1, 0, clRed);
    glyph.SetTransparentColor(clOlive);

    Buffer opaque(5, 4, White);
    // The bitmap is not yet transparent, so all six glyph pixels land: five olive and one red.
    opaque.Canvas.Draw(1, 1, &glyph);
    EXPECT_EQ(opaque.Where(ColorToPixelWord(clOlive)).size(), 5u);

    glyph.SetTransparent(true);
    Buffer shown(5, 4, White);
    shown.Canvas.Draw(1, 1, &glyph);
    // Now olive is skipped, so only the red glyph pixel at (1, 0) + (1, 1) = (2, 1) changes the 20
    // white pixels, leaving 19.
    EXPECT_EQ(shown.Where(Red), Points({{2, 1}}));
    EXPECT_EQ(shown.Where(White).size(), 19u);
}

TEST(TCanvasTest, PaletteBitmapsDrawThroughTheirPalette)
{
    TBitmap b;
    b.SetPixelFormat(pf8bit);
    b.SetSize(2, 1);
    // Index 1 draws entry 1 and index 0 draws entry 0; the entries appear unchanged as pixel
    // words.
    b.SetPalette({0x0000FF, 0x00FF00});
    auto* row = static_cast<std::uint8_t*>(b.ScanLine(0));
    row[0] = 1;
    row[1] = 0;
    Buffer target(2, 1);
    target.Canvas.Draw(0, 0, &b);
    EXPECT_EQ(target.Pixels, (std::vector<std::uint32_t>{0x00FF00, 0x0000FF}));
}

TEST(TCanvasTest, RasterOperationsCombineSourceAndDestination)
{
    struct Case {
        TCopyMode Mode;
        std::uint32_t Expected;
    };
    const std::uint32_t s = 0x0F0F0F, d = 0x00FF33;
    // With s = 0x0F0F0F and d = 0x00FF33, AND gives 0x000F03, XOR 0x0FF03C and OR 0x0FFF3F. NOT s
    // is masked to 24 bits, giving 0xF0F0F0. MergeCopy ANDs the source with the blue brush
    // pattern, giving 0x00000F.
    for (Case c : {Case{cmSrcCopy, s}, {cmSrcAnd, s & d}, {cmSrcInvert, s ^ d}, {cmSrcPaint, s | d},
                   {cmNotSrcCopy, ~s & 0xFFFFFF}, {cmBlackness, 0}, {cmWhiteness, 0xFFFFFF},
                   {cmMergeCopy, s & 0x0000FF}}) {
        Buffer source(1, 1, s), target(1, 1, d);
        target.Canvas.Brush()->SetColor(clBlue);   // the pattern: pixel word 0x0000FF
        target.Canvas.SetCopyMode(c.Mode);
        target.Canvas.CopyRect(Rect(0, 0, 1, 1), &source.Canvas, Rect(0, 0, 1, 1));
        EXPECT_EQ(target.At(0, 0), c.Expected) << std::hex << c.Mode;
    }
}

TEST(TCanvasTest, MonochromeMaskPaintsItsSetBitsInTheBrushColour)
{
    // A 2 x 2 edge mask (set pixels at (0,0) and (1,1)) copied with
    // destination XOR (source AND (brush XOR destination)) to (1, 1) of a
    // 4 x 3 device bitmap, through the canvas colours that expand the mask.
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(2, 2);
    // Mask rows are read from the high bit, so 0b10000000 sets pixel (0, 0) and 0b01000000 sets
    // pixel (1, 1).
    static_cast<std::uint8_t*>(mask.ScanLine(0))[0] = 0b10000000;
    static_cast<std::uint8_t*>(mask.ScanLine(1))[0] = 0b01000000;
    const std::uint32_t d = 0x445566, b = 0xFF0000;   // destination; brush clRed
    struct Case {
        TColor Text, Bk;
        std::uint32_t Set, Clear;   // what set and clear mask pixels leave
    };
    // Set mask pixels expand to the background colour and clear ones to the text colour. Where the
    // expansion is all ones the brush shows; where it is all zeros d stays. In the third case,
    // clear pixels expand to clLime and take only green bits from the brush: (0x445566 &
    // ~0x00FF00) | 0x000000 = 0x440066.
    const Case cases[] = {
        {clBlack, clWhite, b, d},                                  // the relief: brush on set pixels only
        {clWhite, clBlack, d, b},                                  // reversed colours: brush on clear pixels
        {clLime, clWhite, b, (d & ~0x00FF00u) | (b & 0x00FF00u)},  // per bit: green bits from the brush
    };
    for (const Case& c : cases) {
        TBitmap target;
        target.SetSize(4, 3);
        // PixelWordToColor turns d into a TColor, so the fill leaves exactly word d.
        target.Canvas()->Brush()->SetColor(PixelWordToColor(d));
        target.Canvas()->FillRect(Rect(0, 0, 4, 3));
        target.Canvas()->Brush()->SetColor(clRed);
        target.Canvas()->SetTextColor(c.Text);
        target.Canvas()->SetBkColor(c.Bk);
        target.Canvas()->BitBlt(1, 1, 2, 2, mask.Canvas(), 0, 0, cmBrushOnSourceBits);
        auto at = [&](int x, int y) {
            return static_cast<std::uint32_t>(ColorToPixelWord(target.Canvas()->Pixels(x, y)));
        };
        EXPECT_EQ(at(1, 1), c.Set) << c.Text;
        EXPECT_EQ(at(2, 2), c.Set) << c.Text;
        EXPECT_EQ(at(2, 1), c.Clear) << c.Text;
        EXPECT_EQ(at(1, 2), c.Clear) << c.Text;
        // Pixels beside the 2 x 2 target area at (1, 1) keep d.
        for (TPoint outside : {Point(0, 0), Point(3, 1), Point(1, 0), Point(3, 2)})
            EXPECT_EQ(at(outside.X, outside.Y), d) << c.Text;
    }
}

TEST(TCanvasTest, DrawingOnABitmapsCanvasNotifiesTheBitmap)
{
    TBitmap b;
    b.SetSize(4, 4);
    int bitmapChanges = 0, canvasChanges = 0;
    b.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++bitmapChanges; });
    b.Canvas()->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++canvasChanges; });
    b.Canvas()->FillRect(Rect(0, 0, 2, 2));
    b.Canvas()->MoveTo(0, 3);
    b.Canvas()->LineTo(3, 3);
    // Of the three calls, only FillRect and LineTo draw, giving two changes on both the canvas and
    // the bitmap.
    EXPECT_EQ(bitmapChanges, 2);
    EXPECT_EQ(canvasChanges, 2);
    // The canvas follows the bitmap's buffer when it is resized.
    b.SetSize(64, 64);
    // Pixel (63, 63) exists only in the resized buffer, so reading red back shows the canvas
    // drawing there.
    b.Canvas()->SetPixels(63, 63, clRed);
    EXPECT_EQ(b.Canvas()->Pixels(63, 63), clRed);
}

}   // namespace
