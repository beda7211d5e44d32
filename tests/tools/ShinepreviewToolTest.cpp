// The shinepreview tool, run as a real process on a form the test writes;
// the pixels it writes are those the button's painting rules predict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace {

// A 24-bit BMP as rows of 0x00RRGGBB words, top row first.
struct Picture {
    // Width and Bits are filled before the checks, so a rejected header still shows them, while
    // Height stays 0 and Words stays empty.
    int Width = 0, Height = 0, Bits = 0;
    std::vector<std::uint32_t> Words;
    // Row-major with no bounds check: At(4, 28) in a 300-wide picture reads Words[28 * 300 + 4] =
    // Words[8404].
    std::uint32_t At(int x, int y) const { return Words[static_cast<std::size_t>(y * Width + x)]; }
};

// Reads four bytes little-endian; the top byte is widened to uint32 before the 24-bit shift so a
// byte of 0x80 or more is shifted as unsigned. The caller must make sure at + 3 lies inside b.
std::uint32_t U32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
        static_cast<std::uint8_t>(b[at + 2]) << 16 |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// Reads the whole file, then takes the pixel offset (byte 10), width (18), height (22) and bits
// per pixel (28) from the 54-byte header; only 24-bit files with a positive height, which are
// stored bottom-up, are accepted.
Picture ReadBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture p;
    // Files shorter than the header or without the BM signature give an empty Picture.
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0)
        return p;
    const std::uint32_t offset = U32(b, 10);
    p.Width = static_cast<int>(U32(b, 18));
    const int height = static_cast<int>(U32(b, 22));
    p.Bits = static_cast<std::uint8_t>(b[28]) | static_cast<std::uint8_t>(b[29]) << 8;
    if (p.Bits != 24 || height <= 0)
        return p;
    p.Height = height;
    // Each row is padded to a multiple of 4 bytes: a width of 30 gives 90 bytes, rounded up to 92;
    // a width of 300 gives 900, already a multiple.
    const std::size_t stride = (static_cast<std::size_t>(p.Width) * 3 + 3) / 4 * 4;
    // Pixel data that would run past the end of the file gives an all-empty Picture, Bits
    // included.
    if (b.size() < offset + stride * static_cast<std::size_t>(height))
        return Picture{};
    for (int y = 0; y < height; ++y) {
        const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y); // bottom-up
        for (int x = 0; x < p.Width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            // Each pixel is stored blue, green, red, so putting the first byte lowest yields
            // 0x00RRGGBB.
            p.Words.push_back(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
                static_cast<std::uint8_t>(b[at + 2]) << 16);
        }
    }
    return p;
}

// Colour values are 0x00BBGGRR; the picture's words 0x00RRGGBB.
const char* const FormText = R"(object Preview: TPreviewForm
  ClientWidth = 300
  ClientHeight = 52
  Color = 16777215
  OnActivate = FormActivate
  object Shine1: TShineSpeedButton
    Left = 4
    Top = 4
    Width = 30
    Height = 20
    FrameType = ftEnclosedFrame
    DisabledShadow = 16711680
    Colors.Color = 65535
    Colors.DarkShadow = 128
    Font.Color = 32768
    Font.Height = -14
    Caption = 'W'
    OnClick = Shine1Click
  end
  object Shine2: TShineSpeedButton
    Left = 40
    Top = 4
    Width = 256
    Height = 20
    FrameType = ftFlatFrame
    Colors.Color = 16777215
    Colors.GradColor = 0
    Colors.Gradation = True
  end
  object Speed1: TSpeedButton
    Left = 4
    Top = 28
    Width = 30
    Height = 20
  end
end
)";

// Written tells whether the output file exists at all; Image stays an empty Picture when it does
// not.
struct PreviewRun {
    ProcessResult Process;
    Picture Image;
    bool Written = false;
};

// Writes the form into a fresh TempDir and runs shinepreview with the form path, the output path,
// then the extra options; the BMP is read before the TempDir goes away on return.
PreviewRun Preview(const std::vector<std::string>& extra, const std::string& form = FormText)
{
    TempDir dir;
    const std::string formPath = dir.WriteFile("form.txt", form);
    const std::string out = dir / "out.bmp";
    std::vector<std::string> args{formPath, out};
    args.insert(args.end(), extra.begin(), extra.end());
    PreviewRun r;
    r.Process = RunProcess(std::string(RUPINAKO_BINARY_DIR) + "/tools/shinepreview/shinepreview", args);
    // Checked on its own so failure cases can assert that no file was left behind.
    r.Written = std::filesystem::exists(out);
    if (r.Written)
        r.Image = ReadBmp(out);
    return r;
}

// Counts matches in the half-open rectangle [left, right) x [top, bottom); 4, 4, 34, 24 covers
// exactly Shine1's 30 x 20 bounds.
int Count(const Picture& p, std::uint32_t word, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += p.At(x, y) == word;
    return n;
}

TEST(ShinepreviewTool, WritesTheClientAreaWithTheButtonsAsTheyPaint)
{
    const PreviewRun r = Preview({});
    ASSERT_EQ(r.Process.ExitStatus, 0) << r.Process.Err;
    ASSERT_EQ(r.Image.Bits, 24);
    ASSERT_EQ(r.Image.Width, 300);
    ASSERT_EQ(r.Image.Height, 52);
    const Picture& p = r.Image;
    EXPECT_EQ(p.At(0, 0), 0xFFFFFFu); // the form
    // Colors.DarkShadow 128 is 0x000080 in 0x00BBGGRR, which reads as red, 0x800000, in the
    // picture.
    EXPECT_EQ(p.At(4, 4), 0x800000u); // Shine1's outline: Colors.DarkShadow
    // The outline's bottom-right corner: 4 + 30 - 1 and 4 + 20 - 1.
    EXPECT_EQ(p.At(33, 23), 0x800000u);
    // Colors.Color 65535 (0x00FFFF as BBGGRR) is yellow, 0xFFFF00, as RRGGBB.
    EXPECT_EQ(p.At(8, 8), 0xFFFF00u); // its yellow face
    EXPECT_GT(Count(p, 0x008000, 4, 4, 34, 24), 0); // the caption in Font.Color
    // DisabledShadow 16711680 is blue, 0x0000FF, and must not show while the button is enabled.
    EXPECT_EQ(Count(p, 0x0000FF, 4, 4, 34, 24), 0);
    // Shine2: white to black over 256 columns, step 128 is 127 in each channel.
    EXPECT_EQ(p.At(40 + 1, 14), 0xFEFEFEu);
    EXPECT_EQ(p.At(40 + 128, 14), 0x7F7F7Fu);
    EXPECT_EQ(p.At(40 + 200, 14), 0x373737u); // 255 - 255 * 200 / 255
}

TEST(ShinepreviewTool, DisabledButtonsShowTheirDisabledCaption)
{
    // Disabling swaps the green caption for the DisabledShadow blue but keeps the outline.
    const PreviewRun r = Preview({"--disable", "Shine1", "--disable", "Speed1"});
    ASSERT_EQ(r.Process.ExitStatus, 0) << r.Process.Err;
    EXPECT_GT(Count(r.Image, 0x0000FF, 4, 4, 34, 24), 0); // DisabledShadow
    EXPECT_EQ(Count(r.Image, 0x008000, 4, 4, 34, 24), 0);
    EXPECT_EQ(r.Image.At(4, 4), 0x800000u);
}

TEST(ShinepreviewTool, APressHeldOnASpeedButtonSinksIt)
{
    // Speed1 covers 4..33 x 28..47, so 15,38 lies on it; both runs render the same button, with
    // and without the held press.
    const PreviewRun up = Preview({"--mouse", "15,38"});
    const PreviewRun pressed = Preview({"--mouse", "15,38", "--press"});
    ASSERT_EQ(up.Process.ExitStatus, 0) << up.Process.Err;
    ASSERT_EQ(pressed.Process.ExitStatus, 0) << pressed.Process.Err;
    // The top-left pixel of the face turns from the highlight to the shadow.
    EXPECT_NE(up.Image.At(4, 28), pressed.Image.At(4, 28));
    // The pressed look swaps the frame's colours: the up look's top-left pixel shows up at the
    // pressed look's bottom-right corner, (33, 47).
    EXPECT_EQ(up.Image.At(4, 28), pressed.Image.At(33, 47));
}

// A shine button framed only while the mouse is over it, with distinct
// colours for every part of its up, lit and pressed looks.
const char* const HoverFormText = R"(object Preview: TForm
  ClientWidth = 60
  ClientHeight = 40
  Color = 16777215
  object Hover1: TShineSpeedButton
    Left = 10
    Top = 10
    Width = 40
    Height = 20
    FrameType = ftFlatFrame
    UpFrame = False
    Colors.Color = 65535
    Colors.Highlight = 16711680
    Colors.Shadow = 255
    PressedColors.Color = 16776960
    PressedColors.Highlight = 16711935
    PressedColors.Shadow = 32768
    Font.Color = 128
    Font.Height = -14
    ActiveFont.Color = 8388608
    ActiveFont.Height = -14
    Caption = 'H'
  end
end
)";

// Starts inverted so the first match sets all four sides; Right stays -1 when the colour never
// appears, which the hover test checks before comparing boxes.
struct Box {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
};

// The smallest box around every pixel of one colour.
Box Around(const Picture& p, std::uint32_t word)
{
    // The box's bounds are inclusive: Right and Bottom are the last matching column and row.
    Box b;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (p.At(x, y) == word) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}

TEST(ShinepreviewTool, TheMouseLightsAShineButtonAndAHeldPressSinksIt)
{
    const PreviewRun away = Preview({}, HoverFormText);
    // 30,20 is the centre of Hover1's 10..49 x 10..29 bounds; 5,5 lies on the form outside it.
    const PreviewRun lit = Preview({"--mouse", "30,20"}, HoverFormText);
    const PreviewRun outside = Preview({"--mouse", "5,5"}, HoverFormText);
    const PreviewRun pressed = Preview({"--mouse", "30,20", "--press"}, HoverFormText);
    for (const PreviewRun* r : {&away, &lit, &outside, &pressed})
        ASSERT_EQ(r->Process.ExitStatus, 0) << r->Process.Err;
    // The form's 0x00BBGGRR values read back swapped: for example PressedColors.Color 16776960
    // (0xFFFF00) becomes 0x00FFFF, and ActiveFont.Color 8388608 (0x800000) becomes 0x000080.
    const std::uint32_t face = 0xFFFF00, pressedFace = 0x00FFFF, highlight = 0x0000FF, shadow = 0xFF0000,
                        pressedHighlight = 0xFF00FF, pressedShadow = 0x008000, font = 0x800000,
                        activeFont = 0x000080;

    // Away (and with the pointer elsewhere on the form): no frame, the caption in Font.
    for (const PreviewRun* r : {&away, &outside}) {
        const Picture& p = r->Image;
        EXPECT_EQ(p.At(10, 10), face);
        EXPECT_EQ(p.At(49, 29), face);
        EXPECT_GT(Count(p, font, 10, 10, 50, 30), 0);
        EXPECT_EQ(Count(p, activeFont, 10, 10, 50, 30), 0);
    }

    // Lit: the raised flat frame in Colors, the caption in ActiveFont.
    const Picture& l = lit.Image;
    // Highlight runs down the left edge from the top-left corner; shadow takes the bottom-right
    // corner.
    EXPECT_EQ(l.At(10, 10), highlight);
    EXPECT_EQ(l.At(10, 28), highlight);
    EXPECT_EQ(l.At(49, 29), shadow);
    EXPECT_EQ(l.At(49, 10), face); // the corner the flat frame leaves
    EXPECT_EQ(l.At(12, 12), face);
    EXPECT_EQ(Count(l, font, 10, 10, 50, 30), 0);
    EXPECT_GT(Count(l, activeFont, 10, 10, 50, 30), 0);
    // Lighting the button leaves the form around it white.
    EXPECT_EQ(l.At(5, 5), 0xFFFFFFu);

    // Pressed: PressedColors' face and sunken frame, the lit font, the caption one pixel lower right.
    const Picture& d = pressed.Image;
    // Sunken: PressedColors' shadow now lies top-left and its highlight bottom-right, the reverse
    // of the lit frame.
    EXPECT_EQ(d.At(10, 10), pressedShadow);
    EXPECT_EQ(d.At(10, 28), pressedShadow);
    EXPECT_EQ(d.At(49, 29), pressedHighlight);
    EXPECT_EQ(d.At(12, 12), pressedFace);
    EXPECT_EQ(Count(d, face, 10, 10, 50, 30), 0);
    EXPECT_EQ(Count(d, font, 10, 10, 50, 30), 0);
    // Both boxes are measured in the ActiveFont colour, since the pressed look keeps the lit font.
    const Box up = Around(l, activeFont), down = Around(d, activeFont);
    // Guards against an empty box, whose -1 and 1 << 30 sides would make the comparisons below
    // meaningless.
    ASSERT_GE(up.Right, 0);
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
    EXPECT_EQ(down.Right, up.Right + 1);
    EXPECT_EQ(down.Bottom, up.Bottom + 1);
}

TEST(ShinepreviewTool, FailsWithAMessageForABadFormOrAnUnknownName)
{
    struct Case {
        std::string Form;
        std::vector<std::string> Args;
        std::string Says;
    };
    // Every case must exit 1, name the given text on stderr and leave no output file: a form with
    // a value missing, an unknown button name, a --mouse without a y, --press without --mouse, a
    // broken glyph, and --client values without a height or with a negative one.
    const Case cases[] = {
        {"object Broken: TForm\n  Left = \n", {}, "shinepreview: "},
        {FormText, {"--disable", "Nobody"}, "Nobody"},
        {FormText, {"--mouse", "12"}, "--mouse"},
        {FormText, {"--press"}, "--press"},
        // A 16384 x 16384 run-length glyph that holds nothing but its end marker.
        {"object F: TForm\n  object B: TShineSpeedButton\n    Glyph.Data = {\n      "
         "40000000424D40000000000000003E00000028000000004000000040000001000800\n      "
         "01000000020000000000000000000000020000000000000000000000000000000001}\n  end\nend\n",
            {"--mouse", "20,20"}, "ビットマップイメージが不正です"},
        {FormText, {"--client", "20"}, "--client"},
        {FormText, {"--client", "20x-4"}, "--client"},
    };
    for (const Case& c : cases) {
        const PreviewRun r = Preview(c.Args, c.Form);
        EXPECT_EQ(r.Process.ExitStatus, 1) << c.Says;
        EXPECT_NE(r.Process.Err.find(c.Says), std::string::npos) << r.Process.Err;
        EXPECT_FALSE(r.Written) << c.Says;
    }
    // A form file that does not exist must fail the same way, with its path in the message.
    TempDir dir;
    const ProcessResult missing = RunProcess(std::string(RUPINAKO_BINARY_DIR) + "/tools/shinepreview/shinepreview",
        {dir / "no-such-form.txt", dir / "out.bmp"});
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_NE(missing.Err.find("no-such-form.txt"), std::string::npos) << missing.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
}

TEST(ShinepreviewTool, ClientSizeIsGivenBeforeAlignmentAndAnchorsPlaceTheButtons)
{
    // A red top-aligned strip and a blue button anchored to the right edge, 4 pixels from it.
    const std::string form = R"(object Preview: TForm
  ClientWidth = 100
  ClientHeight = 40
  Color = 16777215
  object Strip: TShineSpeedButton
    Left = 0
    Top = 0
    Width = 10
    Height = 10
    FrameType = ftFlatFrame
    Colors.Color = 255
    Align = alTop
  end
  object Right: TShineSpeedButton
    Left = 80
    Top = 20
    Width = 16
    Height = 16
    FrameType = ftFlatFrame
    Colors.Color = 16711680
    Anchors = [akTop, akRight]
  end
end
)";
    // Right starts 100 - (80 + 16) = 4 pixels from the right edge; at width 200 it should lie at
    // 180..195 x 20..35, so (188, 28) is inside and (88, 28) is bare form.
    const PreviewRun wide = Preview({"--client", "200x60"}, form);
    ASSERT_EQ(wide.Process.ExitStatus, 0) << wide.Process.Err;
    ASSERT_EQ(wide.Image.Width, 200);
    EXPECT_EQ(wide.Image.Height, 60);
    // Colors.Color 255 is red here, 0xFF0000; Right's 16711680 is blue, 0x0000FF.
    EXPECT_EQ(wide.Image.At(150, 5), 0xFF0000u);   // the strip spans the new width
    EXPECT_EQ(wide.Image.At(188, 28), 0x0000FFu);  // the button moved with the right edge
    EXPECT_EQ(wide.Image.At(88, 28), 0xFFFFFFu);
    // Without --client the form keeps its 100 x 40 size and the button stays at 80..95.
    const PreviewRun plain = Preview({}, form);
    ASSERT_EQ(plain.Process.ExitStatus, 0) << plain.Process.Err;
    EXPECT_EQ(plain.Image.Width, 100);
    EXPECT_EQ(plain.Image.At(88, 28), 0x0000FFu);
}

}
