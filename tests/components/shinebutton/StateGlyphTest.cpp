/*
 * Builds the image a shine button draws for each state from a 32-bit glyph, and checks it pixel by
 * pixel. The unlit Up and Down looks are plain copies, the lit looks use colour effects and halos
 * in the shine colour, and the disabled look uses greys, blends, masks or an edge mask. SetGlyph
 * fills the glyph from row-major pixel words. Make sets the state, calls CreateStateGlyph and
 * takes ownership of the result. Read and Where turn the image back into words or coordinates. The
 * bottom-left glyph pixel gives the transparent colour, so most glyphs keep a Key pixel there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "tests/components/shinebutton/ProbeButton.h"

namespace {

constexpr std::uint32_t Key = 0xFF00FF; // magenta background, as pixel words
constexpr std::uint32_t Ink = 0x204060;

using Pixels = std::vector<std::uint32_t>; // rows top to bottom

// Gives the button a 32-bit glyph of w x h pixel words.
void SetGlyph(TProbeButton& b, int w, int h, const Pixels& words)
{
    // Writes the words row by row through ScanLine, with word y*w+x going to column x of row y, so
    // words must hold at least w*h entries.
    TBitmap glyph;
    glyph.SetPixelFormat(pf32bit);
    glyph.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<std::uint32_t*>(glyph.ScanLine(y))[x] = words[static_cast<std::size_t>(y * w + x)];
    b.SetGlyph(&glyph);
}

// A w x h glyph of key pixels with ink at the given points.
Pixels KeyWith(int w, int h, std::initializer_list<std::pair<int, int>> ink)
{
    Pixels p(static_cast<std::size_t>(w * h), Key);
    for (auto [x, y] : ink)
        p[static_cast<std::size_t>(y * w + x)] = Ink;
    return p;
}

Pixels Read(TBitmap& image)
{
    Pixels p;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            p.push_back(ColorToPixelWord(image.Canvas()->Pixels(x, y)));
    return p;
}

// The state is set first because CreateStateGlyph builds the image for the current state. The
// unique_ptr frees each image after its check.
std::unique_ptr<TBitmap> Make(TProbeButton& b, TShineButtonState state)
{
    b.SetState(state);
    return std::unique_ptr<TBitmap>(b.CreateStateGlyph());
}

std::set<std::pair<int, int>> Where(TBitmap& image, std::uint32_t word)
{
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (ColorToPixelWord(image.Canvas()->Pixels(x, y)) == word)
                points.insert({x, y});
    return points;
}

TEST(StateGlyph, EmptyGlyphGivesNoImage)
{
    TProbeButton b;
    for (TShineButtonState s : {sbsActiveDown, sbsDown, sbsActiveUp, sbsUp, sbsDisabled})
        EXPECT_EQ(Make(b, s), nullptr);
}

TEST(StateGlyph, NotLitLooksAreExactCopiesKeyedOnTheBottomLeftPixel)
{
    TProbeButton b;
    // In this 3x2 glyph the bottom-left pixel is index (2-1)*3 = 3, word 0x00FF00. The copies turn
    // pfDevice while the glyph stays pf32bit.
    const Pixels words = {0x010203, Key, 0xABCDEF, 0x00FF00, 0x123456, 0x000000};
    SetGlyph(b, 3, 2, words);
    for (TShineButtonState s : {sbsDown, sbsUp}) {
        auto image = Make(b, s);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Read(*image), words);
        EXPECT_EQ(image->PixelFormat(), pfDevice);
        EXPECT_TRUE(image->Transparent());
        EXPECT_EQ(image->TransparentColor(), PixelWordToColor(0x00FF00)); // bottom-left, not clOlive
    }
    EXPECT_EQ(Read(*b.Glyph()), words); // the glyph itself is untouched
    EXPECT_EQ(b.Glyph()->PixelFormat(), pf32bit);
    EXPECT_FALSE(b.Glyph()->Transparent());
}

TEST(StateGlyph, ColourEffectArithmetic)
{
    struct Case {
        const char* name;
        TShineButtonState state;
        std::function<void(TProbeButton&)> setUp;
        std::uint32_t before, after;
    };
    auto lit = [](TActiveImageType t, TColor shine) {
        return [=](TProbeButton& b) {
            b.SetActiveImage(t);
            b.SetShineColor(shine);
        };
    };
    auto disabled = [](TDisabledImageType t, TColor face) {
        return [=](TProbeButton& b) {
            b.SetDisabledImage(t);
            b.Colors()->SetColor(face);
        };
    };
    // Each case traces one pixel. Xor of 0x0000FF with yellow 0xFFFF00 is 0xFFFFFF. Half of yellow
    // on blue gives (255+0)/2 = 0x7F per channel. Three quarters of white on black is 191, 0xBF.
    // Adding 0xC80A00 to 0x641400 saturates red at 0xFF and makes green 0x14+0x0A = 0x1E. The grey
    // is (10+20+31)/3 = 20, 0x14. Halfway from (0,200,50) to the face (100,0,50) is (50,100,50),
    // and three quarters of the way is (75,50,50), 0x4B3232.
    const Case cases[] = {
        {"normal", sbsActiveUp, lit(aiNormal, clYellow), 0x123456, 0x123456},
        {"xor with black", sbsActiveUp, lit(aiXorLight, clBlack), 0x123456, 0x123456},
        {"xor", sbsActiveDown, lit(aiXorLight, clYellow), 0x0000FF, 0xFFFFFF},
        {"half of yellow on blue", sbsActiveUp, lit(aiHalfLight, clYellow), 0x0000FF, 0x7F7F7F},
        {"three quarters", sbsActiveUp, lit(aiQuaterLight, clWhite), 0x000000, 0xBFBFBF},
        {"add saturates", sbsActiveUp, lit(aiAddLight, RGB(200, 10, 0)), 0x641400, 0xFF1E00},
        {"grey of the mean", sbsDisabled, disabled(diGrayscale, clBtnFace), 0x0A141F, 0x141414},
        {"half to the face", sbsDisabled, disabled(diAlphaHalfTrans, RGB(100, 0, 50)), 0x00C832, 0x326432},
        {"three quarters to the face", sbsDisabled, disabled(diAlphaQuaterTrans, RGB(100, 0, 50)), 0x00C832, 0x4B3232},
    };
    for (const Case& c : cases) {
        TProbeButton b;
        c.setUp(b);
        SetGlyph(b, 2, 1, {Key, c.before | 0xAB000000}); // high bits are ignored and cleared
        auto image = Make(b, c.state);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(Read(*image), (Pixels{Key, c.after})) << c.name;
        EXPECT_EQ(image->TransparentColor(), PixelWordToColor(Key)) << c.name;
    }
}

TEST(StateGlyph, AnEffectThatMakesTheKeyColourTurnsTransparent)
{
    TProbeButton b;
    b.SetActiveImage(aiXorLight);
    b.SetShineColor(clYellow); // word 0xFFFF00
    // The second pixel is Key xor yellow, so the xor effect turns it back into 0xFF00FF, and both
    // pixels match the transparent colour.
    SetGlyph(b, 2, 1, {Key, Key ^ 0xFFFF00});
    auto image = Make(b, sbsActiveUp);
    EXPECT_EQ(Where(*image, Key).size(), 2u);
}

TEST(StateGlyph, HaloPaintsKeyPixelsByDirectNeighbours)
{
    TProbeButton b;
    b.SetShineColor(clYellow);
    SetGlyph(b, 5, 5, KeyWith(5, 5, {{2, 2}}));
    using Points = std::set<std::pair<int, int>>;
    b.SetActiveImage(aiFrameLight);
    auto one = Make(b, sbsActiveUp);
    // aiFrameLight paints in the shine colour only the four key pixels sharing a side with the
    // ink, and leaves the ink pixel as it was.
    EXPECT_EQ(Where(*one, 0xFFFF00), (Points{{1, 2}, {3, 2}, {2, 1}, {2, 3}}));
    EXPECT_EQ(Where(*one, Ink), (Points{{2, 2}}));
    b.SetActiveImage(aiFrameLight2);
    auto two = Make(b, sbsActiveDown);
    // aiFrameLight2 reaches every key pixel within two steps along rows and columns: the four
    // neighbours, the four pixels two straight out and the four diagonals, twelve in all.
    EXPECT_EQ(Where(*two, 0xFFFF00),
        (Points{{1, 2}, {3, 2}, {2, 1}, {2, 3}, {0, 2}, {4, 2}, {2, 0}, {2, 4}, {1, 1}, {3, 1}, {1, 3}, {3, 3}}));
    // Down with the mouse elsewhere: the plain glyph.
    EXPECT_EQ(Where(*Make(b, sbsDown), 0xFFFF00).size(), 0u);
}

TEST(StateGlyph, HaloReachingTheBottomLeftPixelKeepsTheKeyTransparent)
{
    TProbeButton b;
    b.SetShineColor(clYellow);
    b.SetActiveImage(aiFrameLight);
    SetGlyph(b, 3, 3, KeyWith(3, 3, {{0, 1}}));
    auto image = Make(b, sbsActiveUp);
    // Ink at (0,1) of a 3x3 glyph has the neighbours (0,0), (1,1) and (0,2), and (0,2) is the
    // bottom-left pixel.
    EXPECT_EQ(Where(*image, 0xFFFF00), (std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {0, 2}}));
    // The halo covers the bottom-left pixel, yet the background stays the
    // transparent colour: drawn, the halo shows and the background does not.
    EXPECT_EQ(ColorToPixelWord(image->TransparentColor()), Key);
    // Drawn onto a black screen, only the halo and the ink show, and the key pixels leave the
    // screen black.
    std::vector<std::uint32_t> screen(9, 0x000000);
    TCanvas canvas(screen.data(), 3, 3);
    canvas.Draw(0, 0, image.get());
    EXPECT_EQ(screen, (Pixels{0xFFFF00, 0, 0, Ink, 0xFFFF00, 0, 0xFFFF00, 0, 0}));
}

TEST(StateGlyph, MaskPatterns)
{
    struct Case {
        int w, h;
        std::function<bool(int x, int y)> hit;
    };
    // 16x16, 32x16 and 15x15 get a checkerboard of the pixels where x+y is odd, while 15x16 gets
    // every odd column. Hit pixels become the shine colour when lit and the key colour under
    // diMaskTrans.
    const Case cases[] = {
        {16, 16, [](int x, int y) { return (x + y) % 2 == 1; }},
        {32, 16, [](int x, int y) { return (x + y) % 2 == 1; }},
        {15, 16, [](int x, int) { return x % 2 == 1; }},
        {15, 15, [](int x, int y) { return (x + y) % 2 == 1; }},
    };
    for (const Case& c : cases) {
        Pixels ink(static_cast<std::size_t>(c.w * c.h), Ink);
        ink[static_cast<std::size_t>((c.h - 1) * c.w)] = Key; // only the bottom-left pixel is key
        for (bool light : {true, false}) {
            TProbeButton b;
            b.SetShineColor(clYellow);
            b.SetActiveImage(aiMaskLight);
            b.SetDisabledImage(diMaskTrans);
            SetGlyph(b, c.w, c.h, ink);
            auto image = Make(b, light ? sbsActiveUp : sbsDisabled);
            const std::uint32_t replaced = light ? 0xFFFF00 : Key;
            const Pixels got = Read(*image);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    // The bottom-left key pixel stays key even where the pattern would hit it. For
                    // example, (0,15) of 16x16 has 0+15 odd and still reads Key.
                    const bool key = x == 0 && y == c.h - 1;
                    const std::uint32_t want = key ? Key : c.hit(x, y) ? replaced : Ink;
                    ASSERT_EQ(got[static_cast<std::size_t>(y * c.w + x)], want)
                        << c.w << "x" << c.h << (light ? " light" : " trans") << " at " << x << "," << y;
                }
            EXPECT_EQ(ColorToPixelWord(image->TransparentColor()), Key);
        }
    }
}

TEST(StateGlyph, EdgeMaskMarksDiagonalDifferences)
{
    TProbeButton b;
    b.SetDisabledImage(diDefault);
    const std::uint32_t A = 0x112233, B = 0x445566;
    SetGlyph(b, 4, 3, {A, A, B, B, A, A, B, B, A, A, B, B});
    auto image = Make(b, sbsDisabled);
    EXPECT_TRUE(image->Monochrome());
    EXPECT_EQ(image->TransparentColor(), clBlack);
    // The marks fit a comparison of each pixel with its lower-right neighbour. In the columns A A
    // B B only (1,0) and (1,1) face a different colour there, and the last row and column have no
    // such neighbour. The result is monochrome, with black as its transparent colour.
    EXPECT_EQ(Where(*image, 0xFFFFFF), (std::set<std::pair<int, int>>{{1, 0}, {1, 1}}));

    SetGlyph(b, 4, 3, Pixels(12, A)); // one flat colour: no edge at all
    EXPECT_TRUE(Where(*Make(b, sbsDisabled), 0xFFFFFF).empty());
}

TEST(StateGlyph, OnePixelGlyphIsOneKeyPixelForEveryEffect)
{
    // A single pixel is its own bottom-left key, so every lit and disabled effect returns the ink
    // word unchanged.
    for (int effect = aiNormal; effect <= aiMaskLight; ++effect) {
        TProbeButton b;
        b.SetShineColor(clYellow);
        b.SetActiveImage(static_cast<TActiveImageType>(effect));
        SetGlyph(b, 1, 1, {Ink});
        auto image = Make(b, sbsActiveUp);
        EXPECT_EQ(Read(*image), Pixels{Ink}) << effect;
        EXPECT_EQ(ColorToPixelWord(image->TransparentColor()), Ink);
    }
    for (int effect = diGrayscale; effect <= diMaskTrans; ++effect) {
        TProbeButton b;
        b.SetDisabledImage(static_cast<TDisabledImageType>(effect));
        SetGlyph(b, 1, 1, {Ink});
        EXPECT_EQ(Read(*Make(b, sbsDisabled)), Pixels{Ink}) << effect;
    }
    TProbeButton b;
    SetGlyph(b, 1, 1, {Ink});
    // With diDefault the lone pixel has no lower-right neighbour to differ from, so its monochrome
    // bit stays unset and reads as 0.
    EXPECT_EQ(Read(*Make(b, sbsDisabled)), Pixels{0}); // diDefault: no set bit
}

}
