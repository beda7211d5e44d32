// BMP files of every kind the reader knows, built byte by byte, and the
// malformed ones it must refuse.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/graphics/TBitmap.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Messages.h"
#include "tests/graphics/BmpBuilder.h"

namespace {

// Pixel words in 0x00RRGGBB form, used both as palette entries and as the words a loaded bitmap
// must read back.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

// Every pixel word of a bitmap, top row first.
std::vector<std::uint32_t> Words(const TBitmap& bitmap)
{
    // ReadPixelWord gives every pixel format the same kind of word, so one expected list fits any
    // format; a 0 x 0 bitmap gives an empty vector.
    std::vector<std::uint32_t> words;
    TPixelSurface s = bitmap.Surface();
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x)
            words.push_back(ReadPixelWord(s, x, y));
    return words;
}

// One stored row of 24-bit pixels, each as blue, green and red bytes, then `padding` zero bytes:
// two pixels take 6 bytes, and a padding of 2 brings the row to the 4-byte multiple that BMP rows
// keep.
std::string Rgb24(std::initializer_list<std::uint32_t> row, int padding)
{
    std::string s;
    for (std::uint32_t c : row) {
        PutLE(s, c & 0xFF, 1);
        PutLE(s, c >> 8 & 0xFF, 1);
        PutLE(s, c >> 16 & 0xFF, 1);
    }
    return s + std::string(static_cast<std::size_t>(padding), '\0');
}

// Each value as `bytes` little-endian bytes, e.g. Le({0x7C00}, 2) gives the bytes 00 7C.
std::string Le(std::initializer_list<std::uint32_t> values, int bytes)
{
    std::string s;
    for (std::uint32_t v : values)
        PutLE(s, v, bytes);
    return s;
}

// One file to load and what must come out of it; Name becomes the test's own name through the
// generator at the end of the instantiation.
struct LoadCase {
    const char* Name;
    BmpSpec Spec;
    int Width, Height;
    TPixelFormat Format;
    std::vector<std::uint32_t> Expected;   // top row first
};

class BmpLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(BmpLoadTest, LoadsThePixels)
{
    const LoadCase& c = GetParam();
    TBitmap bitmap;
    // The bytes come straight from MakeBmp, so no file touches the disk.
    bitmap.LoadFromBytes(MakeBmp(c.Spec));
    EXPECT_EQ(bitmap.Width(), c.Width);
    EXPECT_EQ(bitmap.Height(), c.Height);
    EXPECT_EQ(bitmap.PixelFormat(), c.Format);
    EXPECT_EQ(Words(bitmap), c.Expected);
}

// Sets only the fields the cases vary; ColorsUsed keeps its default of the palette's size, Planes
// stays 1 and the data offset stays right.
BmpSpec Spec(int header, int w, int h, int bits, std::string pixels, std::vector<std::uint32_t> palette = {},
             std::uint32_t compression = 0, std::vector<std::uint32_t> masks = {})
{
    BmpSpec s;
    s.HeaderSize = header;
    s.Width = w;
    s.Height = h;
    s.Bits = bits;
    s.Pixels = std::move(pixels);
    s.Palette = std::move(palette);
    s.Compression = compression;
    s.Masks = std::move(masks);
    return s;
}

// Bottom row red, green; top row blue, white (files store the bottom row first).
const std::string BottomUp24 = Rgb24({R, G}, 2) + Rgb24({B, W}, 2);

// Expected lists the top row first, so a positive (bottom-up) height reverses the stored rows:
// BottomUp24 reads B, W, R, G, while height -2 keeps R, G, B, W. In Info16MidGreyRoundsUp, 0x4210
// holds 16 in each 5-bit channel, and 16/31 of 255 is about 131.6, read as 0x84. In
// BitFields32InV4Header the red mask is the low byte, so 0x00804020 reads red 0x20, green 0x40 and
// blue 0x80, that is 0x204080. 4-bit files load as pf8bit.
INSTANTIATE_TEST_SUITE_P(Kinds, BmpLoadTest,
    testing::Values(LoadCase{"Info24BottomUp", Spec(40, 2, 2, 24, BottomUp24), 2, 2, pf24bit, {B, W, R, G}},
        LoadCase{"Info24TopDown", Spec(40, 2, -2, 24, BottomUp24), 2, 2, pf24bit, {R, G, B, W}},
        LoadCase{"V5Header24", Spec(124, 2, 2, 24, BottomUp24), 2, 2, pf24bit, {B, W, R, G}},
        LoadCase{"WrongOffBitsFallsBackToData",
            [] {
                // WrongOffBits writes 0 as the data offset; the same pixels as the plain file must
                // still load.
                BmpSpec s = Spec(40, 2, 2, 24, BottomUp24);
                s.WrongOffBits = true;
                return s;
            }(),
            2, 2, pf24bit, {B, W, R, G}},
        // The top byte of 32-bit pixels is not colour.
        LoadCase{"Info32IgnoresTopByte", Spec(40, 2, 1, 32, Le({0xAAFF0000, 0x550000FF}, 4)), 2, 1, pf32bit, {R, B}},
        LoadCase{"Info16Default555", Spec(40, 3, 1, 16, Le({0x7C00, 0x03E0, 0x001F}, 2) + Bytes({0, 0})), 3, 1, pf24bit,
            {R, G, B}},
        LoadCase{
            "Info16MidGreyRoundsUp", Spec(40, 1, 1, 16, Le({0x4210}, 2) + Bytes({0, 0})), 1, 1, pf24bit, {0x848484}},
        LoadCase{"BitFields565AfterInfoHeader",
            Spec(40, 3, 1, 16, Le({0xF800, 0x07E0, 0x001F}, 2) + Bytes({0, 0}), {}, 3, {0xF800, 0x07E0, 0x001F}), 3, 1,
            pf24bit, {R, G, B}},
        LoadCase{"BitFields32InV4Header",
            Spec(108, 3, 1, 32, Le({0x000000FF, 0x0000FF00, 0x00804020}, 4), {}, 3,
                {0x000000FF, 0x0000FF00, 0x00FF0000}),
            3, 1, pf32bit, {R, G, 0x204080}},
        LoadCase{"Core1BitPalette", Spec(12, 10, 1, 1, Bytes({0b10100000, 0b01000000, 0, 0}), {R, B}), 10, 1, pf1bit,
            {B, R, B, R, R, R, R, R, R, B}},
        LoadCase{"Info4BitOddWidth", Spec(40, 3, 1, 4, Bytes({0x12, 0x00, 0, 0}), {K, R, G}), 3, 1, pf8bit, {R, G, K}},
        // Indices the palette does not cover read black.
        LoadCase{"Info8BitShortPalette", Spec(40, 3, 1, 8, Bytes({2, 1, 200, 0}), {W, R, G}), 3, 1, pf8bit, {G, R, K}},
        LoadCase{"Rle8RunsAbsoluteEndOfLine",
            // bottom row: run of 2 x index 1, absolute 3 pixels (2, 0, 1) + pad, end of line;
            // top row: run of 5 x index 2, end of bitmap.
            Spec(40, 5, 2, 8, Bytes({2, 1, 0, 3, 2, 0, 1, 0, 0, 0, 5, 2, 0, 1}), {K, R, G}, 1), 5, 2, pf8bit,
            {G, G, G, G, G, R, R, G, K, R}},
        LoadCase{"Rle8DeltaSkipsPixels",
            // bottom row: pixel 0 red, delta (+2, +1) to x 3 of the top row, one green pixel.
            Spec(40, 4, 2, 8, Bytes({1, 1, 0, 2, 2, 1, 1, 2, 0, 1}), {K, R, G}, 1), 4, 2, pf8bit,
            {K, K, K, G, R, K, K, K}},
        LoadCase{"Rle4RunsAndAbsolute",
            // run of 5 alternating 1, 2; absolute 3 pixels 2, 1, 2 (two bytes, padded even); end of bitmap.
            Spec(40, 8, 1, 4, Bytes({5, 0x12, 0, 3, 0x21, 0x20, 0, 1}), {K, R, G}, 2), 8, 1, pf8bit,
            {R, G, R, G, R, G, R, G}},
        LoadCase{"Rle4OverlongRunIsCutAtRowEnd", Spec(40, 3, 1, 4, Bytes({9, 0x11, 0, 1}), {K, R}, 2), 3, 1, pf8bit,
            {R, R, R}},
        LoadCase{"ZeroSizeIsEmpty", Spec(40, 0, 0, 24, ""), 0, 0, pf24bit, {}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.Name); });

// A file the reader must refuse; Make builds it only when its test runs.
struct BadCase {
    const char* Name;
    std::function<std::string()> Make;
};

class BmpRejectTest : public testing::TestWithParam<BadCase> {};

TEST_P(BmpRejectTest, RaisesInvalidGraphicAndKeepsTheBitmap)
{
    TBitmap bitmap;
    // The bitmap starts at 3 x 2 so that a refused load can be seen to leave the old size in
    // place.
    bitmap.SetSize(3, 2);
    int changes = 0;
    // Counts change notifications, which a refused load must not send.
    bitmap.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    try {
        bitmap.LoadFromBytes(GetParam().Make());
        // Reached only when the load returned; FAIL ends the test here.
        FAIL() << "loaded";
    } catch (const EInvalidGraphic& e) {
        // Every refusal must carry exactly the SInvalidBitmap message, whatever the fault.
        EXPECT_STREQ(e.what(), SInvalidBitmap);
    }
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(changes, 0);
}

// Takes the spec by value, so a case's change never reaches the shared Good24.
std::string With(BmpSpec s, const std::function<void(BmpSpec&)>& change)
{
    change(s);
    return MakeBmp(s);
}

// A loadable 2 x 2 file; most cases below differ from it in one field.
const BmpSpec Good24 = Spec(40, 2, 2, 24, BottomUp24);

INSTANTIATE_TEST_SUITE_P(Malformed, BmpRejectTest,
    testing::Values(BadCase{"Empty", [] { return std::string(); }},
        BadCase{"BadSignature",
            [] {
                std::string s = MakeBmp(Good24);
                // Turns the signature "BM" into "BX".
                s[1] = 'X';
                return s;
            }},
        BadCase{"JpegNamedBmp",
            [] {
                // The start of a JPEG file (the FF D8 marker and a JFIF segment), which does not
                // begin with "BM".
                return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
            }},
        BadCase{"TruncatedHeader", [] { return MakeBmp(Good24).substr(0, 30); }},
        BadCase{"UnknownHeaderSize", [] { return With(Good24, [](BmpSpec& s) { s.HeaderSize = 20; }); }},
        BadCase{"TruncatedPixels",
            [] {
                std::string s = MakeBmp(Good24);
                // Drops the last 4 bytes, half of the top row's 8 stored bytes.
                return s.substr(0, s.size() - 4);
            }},
        BadCase{"WidthTooLarge",
            [] {
                // 40000 x 1 pixels, with still only Good24's 16 bytes of pixel data behind the
                // headers.
                return With(Good24, [](BmpSpec& s) {
                    s.Width = 40000;
                    s.Height = 1;
                });
            }},
        BadCase{"AreaTooLarge",
            [] {
                // 30000 x 30000 is 900 million pixels.
                return With(Good24, [](BmpSpec& s) {
                    s.Width = 30000;
                    s.Height = 30000;
                });
            }},
        BadCase{"NegativeWidth", [] { return With(Good24, [](BmpSpec& s) { s.Width = -2; }); }},
        BadCase{"MostNegativeHeight", [] { return With(Good24, [](BmpSpec& s) { s.Height = INT32_MIN; }); }},
        BadCase{"TwoPlanes", [] { return With(Good24, [](BmpSpec& s) { s.Planes = 2; }); }},
        BadCase{"SevenBits", [] { return With(Good24, [](BmpSpec& s) { s.Bits = 7; }); }},
        BadCase{"JpegCompression", [] { return With(Good24, [](BmpSpec& s) { s.Compression = 4; }); }},
        BadCase{"Rle8With24Bits", [] { return With(Good24, [](BmpSpec& s) { s.Compression = 1; }); }},
        BadCase{"RleTopDown",
            [] {
                // RLE8 with a negative, top-down height.
                return MakeBmp(Spec(40, 2, -1, 8, Bytes({2, 1, 0, 1}), {K, R}, 1));
            }},
        BadCase{"RleEndsWithoutEndOfBitmap",
            [] {
                // A run of 4 fills the bottom row and 0, 0 ends the line; then a lone count byte 2
                // follows with no index and no end of bitmap (0, 1).
                return MakeBmp(Spec(40, 4, 2, 8, Bytes({4, 1, 0, 0, 2}), {K, R}, 1));
            }},
        BadCase{"RleAbsoluteRunTruncated",
            [] {
                // Absolute mode (0, 6) announces 6 index bytes, but only 2 follow.
                return MakeBmp(Spec(40, 8, 1, 8, Bytes({0, 6, 1, 1}), {K, R}, 1));
            }},
        BadCase{"RleDeltaLeavesImage",
            [] {
                // Delta (0, 2) moves 0 across and 5 up in an image of 2 rows, then 0, 1 ends the
                // bitmap.
                return MakeBmp(Spec(40, 4, 2, 8, Bytes({0, 2, 0, 5, 0, 1}), {K, R}, 1));
            }},
        BadCase{"MaskWithHoles",
            [] {
                // The red mask 0x0F0F has a gap between its set bits.
                return MakeBmp(Spec(40, 1, 1, 16, Bytes({1, 0, 0, 0}), {}, 3, {0x0F0F, 0x00F0, 0xF000}));
            }},
        BadCase{"MasksMissing", [] { return MakeBmp(Spec(40, 1, 1, 16, "", {}, 3)).substr(0, 54 + 4); }},
        BadCase{"PaletteTruncated",
            [] {
                // ColorsUsed claims 256 palette entries, while only 2 (8 bytes) are stored and no
                // pixels follow.
                return With(Spec(40, 1, 1, 8, "", {K, R}), [](BmpSpec& s) { s.ColorsUsed = 256; });
            }}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.Name); });

}   // namespace
