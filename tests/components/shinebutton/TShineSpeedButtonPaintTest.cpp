// The shine button painted on a real form: what reaches the form's client
// buffer for each look, frame gate, background and caption setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "components/shinebutton/ShineGradient.h"
#include "components/shinebutton/TShineSpeedButton.h"
#include "platform/controls/TForm.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "tests/controls/FakeDisplay.h"

namespace {

// Opens the look to the tests: the mouse handling sets it in the program.
class TPaintProbe : public TShineSpeedButton {
public:
    explicit TPaintProbe(TComponent* owner) : TShineSpeedButton(owner) {}
    TShineButtonState State() const { return FState; }
    void SetState(TShineButtonState state) { FState = state; }
    bool Pressed() const { return FMousePressed; }
    void SetPressed(bool value) { FMousePressed = value; }
    using TShineSpeedButton::CreateStateGlyph;
    using TShineSpeedButton::PreparedStateGlyph;
};

constexpr TColor FormColor = 0x00336699;
// Colour values (0x00BBGGRR) chosen so that no two are alike.
constexpr TColor UpFace = 0x00C0C0C0, UpLight = 0x00F0F0F0, UpShadow = 0x00808080, UpDark = 0x00101010;
constexpr TColor DownFace = 0x00A0E0A0, DownLight = 0x00E0FFE0, DownShadow = 0x00406040, DownDark = 0x00002000;

std::uint32_t Word(TColor c)
{
    return ColorToPixelWord(c);
}

// A 300 x 300 form with one button at (5, 4), W x H.
struct ButtonOnForm {
    ControlsTestScope Scope;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TPaintProbe* Button = nullptr;
    static constexpr int X = 5, Y = 4, FormSide = 300;

    explicit ButtonOnForm(int w = 10, int h = 8)
    {
        Form->SetClientWidth(FormSide);
        Form->SetClientHeight(FormSide);
        Form->SetColor(FormColor);
        Button = new TPaintProbe(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(X, Y, w, h);
        TShineBtnColors* up = Button->Colors();
        up->SetColor(UpFace);
        up->SetHighlight(UpLight);
        up->SetShadow(UpShadow);
        up->SetDarkShadow(UpDark);
        TShineBtnColors* down = Button->PressedColors();
        down->SetColor(DownFace);
        down->SetHighlight(DownLight);
        down->SetShadow(DownShadow);
        down->SetDarkShadow(DownDark);
    }
    void NoFrames()
    {
        Button->SetActiveFrame(false);
        Button->SetUpFrame(false);
        Button->SetDownFrame(false);
    }
    // Paints the form with the button in the given look (sbsDisabled by
    // disabling it, as only that makes a disabled paint).
    void Paint(TShineButtonState state)
    {
        Button->SetEnabled(state != sbsDisabled);
        Button->SetState(state);
        Form->Repaint();
    }
    // The pixel word at button coordinates (x, y).
    std::uint32_t At(int x, int y) const
    {
        return Form->ClientPixels()[static_cast<std::size_t>((Y + y) * FormSide + X + x)];
    }
    // The button's pixels that satisfy keep, as points.
    std::set<std::pair<int, int>> Where(const std::function<bool(std::uint32_t)>& keep) const
    {
        std::set<std::pair<int, int>> points;
        for (int y = 0; y < Button->Height(); ++y)
            for (int x = 0; x < Button->Width(); ++x)
                if (keep(At(x, y)))
                    points.insert({x, y});
        return points;
    }
    std::set<std::pair<int, int>> Where(TColor color) const
    {
        const std::uint32_t w = Word(color);
        return Where([w](std::uint32_t p) { return p == w; });
    }
};

const TShineButtonState AllLooks[] = {sbsActiveDown, sbsDown, sbsActiveUp, sbsUp, sbsDisabled};

TEST(ShineButtonPaint, EachLookTakesItsColourSetForBackgroundAndBevel)
{
    ButtonOnForm f(10, 8);
    struct Case {
        TShineButtonState State;
        TColor TopLeft, Second, BottomRight, Inside;
    };
    // Raised: highlight at the top left, dark shadow at the bottom right,
    // shadow inside it. Sunken: dark shadow top left, shadow inside it,
    // highlight bottom right. The corner (W-1, 0) keeps the background.
    const Case cases[] = {
        {sbsActiveDown, DownDark, DownShadow, DownLight, DownFace},
        {sbsDown, DownDark, DownShadow, DownLight, DownFace},
        {sbsActiveUp, UpLight, UpFace, UpDark, UpFace},
        {sbsUp, UpLight, UpFace, UpDark, UpFace},
        {sbsDisabled, UpLight, UpFace, UpDark, UpFace},
    };
    for (const Case& c : cases) {
        f.Paint(c.State);
        SCOPED_TRACE(int(c.State));
        EXPECT_EQ(f.At(0, 0), Word(c.TopLeft));
        EXPECT_EQ(f.At(1, 1), Word(c.Second));
        EXPECT_EQ(f.At(9, 7), Word(c.BottomRight));
        EXPECT_EQ(f.At(4, 4), Word(c.Inside));
        EXPECT_EQ(f.At(9, 0), Word(c.Inside));
        EXPECT_EQ(f.At(0, 7), Word(c.Inside));
    }
}

TEST(ShineButtonPaint, ADisabledControlPaintsDisabledWhateverItsStateAndDropsThePress)
{
    ButtonOnForm f(10, 8);
    f.Button->SetState(sbsActiveDown);
    f.Button->SetPressed(true);
    f.Button->SetEnabled(false);
    f.Form->Repaint();
    EXPECT_EQ(f.Button->State(), sbsDisabled);
    EXPECT_FALSE(f.Button->Pressed());
    EXPECT_EQ(f.At(4, 4), Word(UpFace));
    EXPECT_EQ(f.At(0, 0), Word(UpLight));
    // Enabled again, the look that the mouse handling sets is painted.
    f.Button->SetEnabled(true);
    f.Button->SetState(sbsDown);
    f.Form->Repaint();
    EXPECT_EQ(f.Button->State(), sbsDown);
    EXPECT_EQ(f.At(4, 4), Word(DownFace));
}

TEST(ShineButtonPaint, EachLookDrawsItsFrameOnlyWhenItsGateAllows)
{
    struct Case {
        bool Active, Up, Down;
        std::set<TShineButtonState> Framed;
    };
    const Case cases[] = {
        {true, true, true, {sbsActiveDown, sbsDown, sbsActiveUp, sbsUp, sbsDisabled}},
        {true, false, true, {sbsActiveDown, sbsDown, sbsActiveUp}},
        {true, false, false, {sbsActiveDown, sbsActiveUp}},
        {false, true, false, {sbsUp, sbsDisabled}},
        {false, false, true, {sbsDown}},
        {false, false, false, {}},
    };
    for (TFrameType style : {ftFlatFrame, ftNormalFrame, ftEnclosedFrame}) {
        for (const Case& c : cases) {
            ButtonOnForm f(10, 8);
            f.Button->SetFrameType(style);
            f.Button->SetActiveFrame(c.Active);
            f.Button->SetUpFrame(c.Up);
            f.Button->SetDownFrame(c.Down);
            for (TShineButtonState state : AllLooks) {
                f.Paint(state);
                const bool down = state == sbsActiveDown || state == sbsDown;
                const std::uint32_t face = Word(down ? DownFace : UpFace);
                const bool framed = c.Framed.count(state) != 0;
                SCOPED_TRACE(testing::Message()
                    << "style " << int(style) << " look " << int(state) << " gates " << c.Active << c.Up << c.Down);
                // With the gate shut not one pixel differs from the face,
                // the enclosed outline included.
                EXPECT_EQ(f.Where([face](std::uint32_t p) { return p != face; }).empty(), !framed);
                if (framed && style == ftEnclosedFrame) {
                    // The outline is the up set's dark shadow in every look.
                    EXPECT_EQ(f.At(0, 0), Word(UpDark));
                    EXPECT_EQ(f.At(9, 7), Word(UpDark));
                    EXPECT_EQ(f.At(1, 1), Word(down ? DownShadow : UpLight));
                    EXPECT_EQ(f.At(4, 4), face);
                }
            }
        }
    }
}

TEST(ShineButtonPaint, GradientsRunFromColorToGradColorIn256Steps)
{
    struct Case {
        TColor From, To;
        bool Vertical;
        std::uint32_t Step128;
    };
    const Case cases[] = {
        {clWhite, clBlack, false, 0x7F7F7F}, {clWhite, clBlack, true, 0x7F7F7F},
        {0x000000C8, clBlack, false, 0x640000}, // red 200 -> 0 truncates to 100
        {0x00C80000, clBlack, true, 0x000064}, // blue likewise
    };
    for (const Case& c : cases) {
        ButtonOnForm f(c.Vertical ? 6 : 256, c.Vertical ? 256 : 6);
        f.NoFrames();
        f.Button->Colors()->SetColor(c.From);
        f.Button->Colors()->SetGradColor(c.To);
        f.Button->Colors()->SetGradVertical(c.Vertical);
        f.Button->Colors()->SetGradation(true);
        f.Paint(sbsUp);
        SCOPED_TRACE(testing::Message() << std::hex << c.From << " vertical " << c.Vertical);
        auto at = [&](int step) { return c.Vertical ? f.At(3, step) : f.At(step, 3); };
        EXPECT_EQ(at(0), Word(c.From));
        EXPECT_EQ(at(128), c.Step128);
        EXPECT_EQ(at(255), Word(c.To));
        // Bands run across the whole button.
        EXPECT_EQ(c.Vertical ? f.At(0, 128) : f.At(128, 0), c.Step128);
        EXPECT_EQ(c.Vertical ? f.At(5, 128) : f.At(128, 5), c.Step128);
    }
}

TEST(ShineButtonPaint, AGradientOfOneColourFillsTheButtonWithIt)
{
    ButtonOnForm f(50, 20);
    f.NoFrames();
    f.Button->PressedColors()->SetColor(0x00405060);
    f.Button->PressedColors()->SetGradColor(0x00405060);
    f.Button->PressedColors()->SetGradation(true);
    f.Paint(sbsDown);
    EXPECT_EQ(f.Where(0x00405060).size(), 50u * 20u);
}

TEST(ShineButtonPaint, AWiderButtonRepeatsRampStepsWithoutBlending)
{
    ButtonOnForm f(290, 4);
    f.NoFrames();
    f.Button->Colors()->SetColor(clWhite);
    f.Button->Colors()->SetGradColor(clBlack);
    f.Button->Colors()->SetGradation(true);
    f.Paint(sbsUp);
    std::set<std::uint32_t> steps;
    for (int i = 0; i < 256; ++i)
        steps.insert(GradientStep(0xFFFFFF, 0, i));
    std::uint32_t previous = 0xFFFFFF;
    for (int x = 0; x < 290; ++x) {
        EXPECT_EQ(steps.count(f.At(x, 2)), 1u) << x;
        EXPECT_LE(f.At(x, 2), previous) << x;
        previous = f.At(x, 2);
    }
}

TEST(ShineButtonPaint, TransparentModePaintsNoBackgroundButStillTheFrame)
{
    for (bool gradation : {false, true}) {
        ButtonOnForm f(10, 8);
        f.Button->SetTransparent(true);
        f.Button->Colors()->SetGradation(gradation);
        f.Paint(sbsUp);
        EXPECT_EQ(f.At(4, 4), Word(FormColor)) << gradation;
        EXPECT_EQ(f.At(9, 0), Word(FormColor)) << gradation;
        EXPECT_EQ(f.At(0, 0), Word(UpLight)) << gradation;
        EXPECT_EQ(f.At(9, 7), Word(UpDark)) << gradation;
    }
}

TEST(ShineButtonPaint, TheWholePictureReachesTheFormInOneOpaqueCopy)
{
    ButtonOnForm f(40, 20);
    TBitmap glyph;
    glyph.SetSize(6, 6);
    f.Button->SetGlyph(&glyph);
    f.Button->SetCaption("Go");
    int changes = 0;
    f.Button->Canvas()->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    f.Paint(sbsActiveUp);
    EXPECT_EQ(changes, 1);
    // Drawn straight onto the form, each pass shows on it.
    f.Button->SetTransparent(true);
    changes = 0;
    f.Paint(sbsActiveUp);
    EXPECT_GT(changes, 1);
}

constexpr std::uint32_t Key = 0xFF00FF, Ink = 0x204060;

// A 6 x 6 glyph of key pixels with a 2 x 2 block of ink at (2, 2).
void GiveGlyph(TShineSpeedButton& button)
{
    TBitmap glyph;
    glyph.SetPixelFormat(pf32bit);
    glyph.SetSize(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            static_cast<std::uint32_t*>(glyph.ScanLine(y))[x] = (x == 2 || x == 3) && (y == 2 || y == 3) ? Ink : Key;
    button.SetGlyph(&glyph);
}

std::set<std::pair<int, int>> Block(int x, int y)
{
    return {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
}

TEST(ShineButtonPaint, TheGlyphIsDrawnWithoutItsKeyColourAndMovesOnePixelWhenDown)
{
    ButtonOnForm f(20, 20);
    f.NoFrames();
    f.Button->SetActiveImage(aiNormal);
    GiveGlyph(*f.Button);
    // Centred: the glyph's corner is at (7, 7), its ink at (9, 9).
    for (TShineButtonState state : {sbsUp, sbsActiveUp}) {
        f.Paint(state);
        EXPECT_EQ(f.Where(PixelWordToColor(Ink)), Block(9, 9)) << int(state);
        EXPECT_TRUE(f.Where(PixelWordToColor(Key)).empty()) << int(state);
        EXPECT_EQ(f.Where(UpFace).size(), 400u - 4u) << int(state);
    }
    for (TShineButtonState state : {sbsDown, sbsActiveDown}) {
        f.Paint(state);
        EXPECT_EQ(f.Where(PixelWordToColor(Ink)), Block(10, 10)) << int(state);
        EXPECT_EQ(f.Where(DownFace).size(), 400u - 4u) << int(state);
    }
    // A disabled glyph with an effect of its own is drawn at its place, no relief.
    f.Button->SetDisabledImage(diGrayscale);
    f.Paint(sbsDisabled);
    EXPECT_EQ(f.Where(0x00404040), Block(9, 9));
    EXPECT_EQ(f.Where(UpFace).size(), 400u - 4u);
}

TEST(ShineButtonPaint, TheDisabledGlyphIsItsEdgeMaskEtchedInShadowOverHighlight)
{
    ButtonOnForm f(20, 20);
    f.NoFrames();
    constexpr TColor Etch = 0x00003070, Glow = 0x00A0F0F0;
    f.Button->SetDisabledShadow(Etch);
    f.Button->SetDisabledHighlight(Glow);
    GiveGlyph(*f.Button);
    f.Paint(sbsDisabled);
    std::unique_ptr<TBitmap> mask(f.Button->CreateStateGlyph());
    ASSERT_TRUE(mask && mask->Monochrome());
    auto set = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 6 && y < 6 && mask->Canvas()->Pixels(x, y) == clWhite;
    };
    int etched = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int gx = x - 7, gy = y - 7;
            const TColor expected = set(gx, gy) ? Etch : set(gx - 1, gy - 1) ? Glow : UpFace;
            etched += expected == Etch;
            EXPECT_EQ(f.At(x, y), Word(expected)) << x << "," << y;
        }
    EXPECT_GT(etched, 0);
}

// The bounding box of the pixels that differ from word.
TRect Extent(const ButtonOnForm& f, std::uint32_t background)
{
    TRect box{1000, 1000, -1, -1};
    for (auto [x, y] : f.Where([background](std::uint32_t p) { return p != background; })) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
    }
    return box;
}

TRect Moved(TRect r, int left, int top, int right, int bottom)
{
    return {r.Left + left, r.Top + top, r.Right + right, r.Bottom + bottom};
}

TEST(ShineButtonPaint, TheCaptionTakesTheFontOfTheLookAndItsShadowAndHighlightCopies)
{
    ButtonOnForm f(60, 30);
    f.NoFrames();
    f.Button->PressedColors()->SetColor(UpFace);
    constexpr TColor Plain = 0x00000080, Lit = 0x00800000, Shade = 0x00008000, Shine = 0x00FFFFFF;
    f.Button->Font()->SetColor(Plain);
    f.Button->Font()->SetHeight(-18);
    f.Button->ActiveFont()->SetColor(Lit);
    f.Button->ActiveFont()->SetHeight(-18);
    f.Button->SetCaption("H");
    const std::uint32_t face = Word(UpFace);

    f.Paint(sbsUp);
    const TRect plain = Extent(f, face);
    ASSERT_GT(plain.Right, plain.Left);
    EXPECT_FALSE(f.Where(Plain).empty());
    EXPECT_TRUE(f.Where(Lit).empty());
    f.Paint(sbsActiveUp);
    EXPECT_TRUE(f.Where(Plain).empty());
    EXPECT_FALSE(f.Where(Lit).empty());
    EXPECT_TRUE(Extent(f, face) == plain);
    f.Paint(sbsActiveDown);
    EXPECT_FALSE(f.Where(Lit).empty());
    EXPECT_TRUE(Extent(f, face) == Moved(plain, 1, 1, 1, 1));
    f.Paint(sbsDown);
    EXPECT_FALSE(f.Where(Plain).empty());
    EXPECT_TRUE(Extent(f, face) == Moved(plain, 1, 1, 1, 1));

    f.Button->SetFontShadow(Shade);
    f.Paint(sbsUp);
    EXPECT_FALSE(f.Where(Shade).empty());
    EXPECT_FALSE(f.Where(Plain).empty());
    EXPECT_TRUE(Extent(f, face) == Moved(plain, 0, 0, 1, 1));

    f.Button->SetFontHighlight(Shine);
    f.Paint(sbsUp);
    EXPECT_FALSE(f.Where(Shine).empty());
    EXPECT_TRUE(Extent(f, face) == Moved(plain, -1, -1, 1, 1));

    f.Button->SetFontShadow(clNone);
    f.Paint(sbsUp);
    EXPECT_TRUE(f.Where(Shade).empty());
    EXPECT_TRUE(Extent(f, face) == Moved(plain, -1, -1, 0, 0));

    // Disabled: the highlight copy lower right and the shadow text on top,
    // whatever the caption's own shadow and highlight hold.
    constexpr TColor Etch = 0x00003070, Glow = 0x00A0F0F0;
    f.Button->SetDisabledShadow(Etch);
    f.Button->SetDisabledHighlight(Glow);
    f.Paint(sbsDisabled);
    EXPECT_FALSE(f.Where(Etch).empty());
    EXPECT_FALSE(f.Where(Glow).empty());
    EXPECT_TRUE(f.Where(Shine).empty());
    EXPECT_TRUE(f.Where(Plain).empty());
    EXPECT_TRUE(Extent(f, face) == Moved(plain, 0, 0, 1, 1));
    // The button's own fonts keep their colours.
    EXPECT_EQ(f.Button->Font()->Color(), Plain);
    EXPECT_EQ(f.Button->ActiveFont()->Color(), Lit);
}

}

namespace {

TEST(ShineButtonPaint, ATwoLineCaptionDrawsBothLinesCentredOverEachOther)
{
    ButtonOnForm f(60, 60);
    f.NoFrames();
    f.Button->Font()->SetHeight(-14);
    const std::uint32_t face = Word(UpFace);
    f.Button->SetCaption("I");
    f.Paint(sbsUp);
    const TRect one = Extent(f, face);
    f.Button->SetCaption("I\r\nI");
    f.Paint(sbsUp);
    const TRect two = Extent(f, face);
    ASSERT_GT(one.Bottom, one.Top);
    // Same columns (each line centred on the same width), about twice as high.
    EXPECT_EQ(two.Left, one.Left);
    EXPECT_EQ(two.Right, one.Right);
    EXPECT_GT(two.Bottom - two.Top, 2 * (one.Bottom - one.Top) - 2);
}

}

namespace {

// An absurd Margin or Spacing puts the glyph or the caption billions of
// pixels away (the layout wraps around): such a piece is simply not seen,
// in any look, and a piece that wrapped back into the button is drawn.
TEST(ShineButtonPaint, PiecesPlacedAtTheIntegerLimitsAreLeftOutOrDrawnWhereTheyLand)
{
    constexpr int Max = std::numeric_limits<int>::max(), Min = std::numeric_limits<int>::min();
    struct Case {
        TButtonLayout layout;
        int margin, spacing;
        bool seen;
    };
    const Case cases[] = {
        {blGlyphLeft, -1, Max, false},
        {blGlyphTop, -1, Max, false},
        {blGlyphLeft, -1, Min, false},
        {blGlyphLeft, Max, 4, false},
        {blGlyphRight, Max, 4, false},
        {blGlyphBottom, Max, 4, false},
        {blGlyphBottom, 2, Min, true}, // the glyph's top lands at 17, the caption far above
        {blGlyphRight, Max, Max, true}, // the caption ends 14 pixels from the right edge, the glyph far left
    };
    ButtonOnForm f(100, 25);
    f.NoFrames();
    f.Button->PressedColors()->SetColor(UpFace);
    f.Button->SetCaption("H");
    GiveGlyph(*f.Button);
    for (const Case& c : cases) {
        f.Button->SetLayout(c.layout);
        f.Button->SetMargin(c.margin);
        f.Button->SetSpacing(c.spacing);
        for (TShineButtonState state : AllLooks) {
            f.Paint(state);
            const TRect drawn = Extent(f, Word(UpFace));
            EXPECT_EQ(drawn.Right > drawn.Left, c.seen) << c.margin << " " << c.spacing << " " << int(state);
        }
    }
}

}

namespace {

// The state glyph is made once and drawn by every paint until the glyph,
// the look or a colour it is made from changes. A pixel marked in the kept
// image (which the button does not hear of) shows that it is drawn again.
TEST(ShineButtonPaint, TheStateGlyphIsKeptUntilSomethingItIsMadeFromChanges)
{
    ButtonOnForm f(20, 20);
    f.NoFrames();
    f.Button->SetActiveImage(aiXorLight);
    GiveGlyph(*f.Button);
    constexpr std::uint32_t Mark = 0x0000FF;
    auto mark = [&] {
        TBitmap* kept = f.Button->PreparedStateGlyph();
        ASSERT_NE(kept, nullptr);
        static_cast<std::uint32_t*>(kept->ScanLine(0))[0] = Mark; // the glyph's corner is at (7, 7)
    };
    auto marked = [&] { return f.At(7, 7) == Mark; };

    f.Paint(sbsUp);
    mark();
    f.Paint(sbsUp);
    f.Paint(sbsUp);
    EXPECT_TRUE(marked());
    f.Button->Glyph()->Canvas()->SetPixels(5, 5, PixelWordToColor(Ink));
    f.Paint(sbsUp);
    EXPECT_FALSE(marked());
    EXPECT_EQ(f.At(12, 12), Ink); // the glyph's change shows

    mark();
    f.Paint(sbsActiveUp);
    EXPECT_FALSE(marked());
    mark();
    f.Paint(sbsActiveUp);
    EXPECT_TRUE(marked());
    f.Button->SetShineColor(clRed);
    f.Paint(sbsActiveUp);
    EXPECT_FALSE(marked());
    mark();
    f.Button->SetActiveImage(aiHalfLight);
    f.Paint(sbsActiveUp);
    EXPECT_FALSE(marked());

    f.Button->SetGlyph(nullptr);
    f.Paint(sbsActiveUp);
    EXPECT_EQ(f.Button->PreparedStateGlyph(), nullptr);
    EXPECT_EQ(f.Where(UpFace).size(), 400u);
}

}
