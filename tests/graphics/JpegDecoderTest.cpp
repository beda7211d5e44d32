// The libjpeg glue: pixels equal libjpeg's own for the fixed parameters,
// errors carry libjpeg's codes, warnings never raise.

#include <gtest/gtest.h>

#include <jerror.h>

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <set>

#include "platform/graphics/DecodeMemoryGate.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/rtl/Exception.h"
#include "tests/graphics/JpegTestFiles.h"
#include "tests/support/RunInChild.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// The decoded picture as RGB triplets, indexes looked up in the palette.
std::vector<std::uint8_t> DecodeRows(JpegDecoder& decoder)
{
    decoder.Start();
    std::vector<std::uint32_t> palette = decoder.Palette();
    EXPECT_EQ(decoder.Indexed(), !palette.empty());
    const std::size_t width = static_cast<std::size_t>(decoder.Width());
    std::vector<std::uint8_t> rgb, row(width * 3);
    for (int y = 0; y < decoder.Height(); ++y) {
        decoder.ReadRow(row.data());
        if (!decoder.Indexed()) {
            rgb.insert(rgb.end(), row.begin(), row.end());
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t word = palette.at(row[x]);
            rgb.insert(rgb.end(), {std::uint8_t(word >> 16), std::uint8_t(word >> 8), std::uint8_t(word)});
        }
    }
    return rgb;
}

std::vector<std::uint8_t> DecodeAll(const std::string& bytes)
{
    JpegDecoder decoder(bytes);
    return DecodeRows(decoder);
}

int ErrorCodeOf(const std::string& bytes)
{
    try {
        DecodeAll(bytes);
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), "JPEG エラー #" + std::to_string(e.Code()));
        return e.Code();
    }
    return -1;
}

struct Case {
    const char* Name;
    JpegRecipe Recipe;
    ReferenceParams Reference;
};

class JpegDecoderMatchesLibjpeg : public testing::TestWithParam<Case> {};

TEST_P(JpegDecoderMatchesLibjpeg, PixelForPixel)
{
    const Case& c = GetParam();
    std::string bytes = MakeJpeg(c.Recipe);
    JpegDecoder header(bytes);
    EXPECT_EQ(header.Width(), c.Recipe.Width);
    EXPECT_EQ(header.Height(), c.Recipe.Height);

    std::vector<std::uint8_t> ours = DecodeAll(bytes);
    EXPECT_EQ(ours, ReferenceRgb(DecodeReference(bytes, c.Reference)));

    // The comparison is sensitive to the parameters: another IDCT differs.
    ReferenceParams other = c.Reference;
    other.Dct = JDCT_ISLOW;
    EXPECT_NE(ours, ReferenceRgb(DecodeReference(bytes, other)));
}

ReferenceParams Colour() { return {}; }
ReferenceParams Grey236()
{
    ReferenceParams p;
    p.Out = JCS_GRAYSCALE;
    p.Quantize = true;
    p.Colors = 236;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegDecoderMatchesLibjpeg,
    testing::Values(Case{"Colour420", JpegRecipe{}, Colour()},
                    Case{"ColourProgressive", JpegRecipe{.Width = 33, .Height = 17, .Progressive = true}, Colour()},
                    Case{"Grey", JpegRecipe{.Input = JCS_GRAYSCALE}, Grey236()},
                    Case{"GreyProgressive", JpegRecipe{.Input = JCS_GRAYSCALE, .Progressive = true}, Grey236()},
                    // 201 scans: what encoders that split the bands finely make.
                    Case{"ColourManyScans", JpegRecipe{.Width = 70, .Height = 45, .ManyScans = true}, Colour()}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

// A decode told which pixels will be read gives those as libjpeg does, and
// spends no inverse transform on blocks far from them, across or down:
// their pixels are not the picture's. (The fitted-load tests check every
// sampling and size.)
TEST(JpegDecoder, KeepOnlyTransformsTheBlocksOfThePixelsRead)
{
    for (bool progressive : {false, true}) {
        for (auto [lh, lv] : {std::pair{1, 1}, {2, 2}}) {
            SCOPED_TRACE(std::string(progressive ? "progressive " : "baseline ") + std::to_string(lh) + "x" +
                         std::to_string(lv));
            const JpegRecipe recipe{.Width = 640, .Height = 40, .Progressive = progressive, .LumaH = lh, .LumaV = lv};
            const std::string bytes = MakeJpeg(recipe);
            const std::vector<std::uint8_t> reference = ReferenceRgb(DecodeReference(bytes, Colour()));
            JpegDecoder decoder(bytes);
            const std::vector<int> columns{3, 317, 639}, rows{5, 33};
            decoder.KeepOnly(columns, rows);
            const std::vector<std::uint8_t> ours = DecodeRows(decoder);
            auto pixel = [](const std::vector<std::uint8_t>& rgb, int x, int y) {
                const std::size_t at = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
                return std::vector<std::uint8_t>(
                    rgb.begin() + static_cast<long>(at), rgb.begin() + static_cast<long>(at) + 3);
            };
            int untransformed = 0;
            for (int y : rows) {
                for (int x : columns)
                    EXPECT_EQ(pixel(ours, x, y), pixel(reference, x, y)) << x << ", " << y;
                untransformed += pixel(ours, 160, y) != pixel(reference, 160, y);
            }
            // A row two blocks from those read, in the columns read.
            for (int x : columns)
                untransformed += pixel(ours, x, 20) != pixel(reference, x, 20);
            EXPECT_EQ(untransformed, 5);
        }
    }
}

TEST(JpegDecoder, GreyIsQuantisedTo236LevelsNotPassedThrough)
{
    // A full ramp of 256 grey values cannot survive a 236-level colour map.
    JpegRecipe recipe{.Width = 256, .Height = 8, .Input = JCS_GRAYSCALE, .Quality = 100};
    std::vector<std::uint8_t> rgb = DecodeAll(MakeJpeg(recipe));
    std::set<std::uint8_t> levels;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        ASSERT_EQ(rgb[i], rgb[i + 1]);
        ASSERT_EQ(rgb[i], rgb[i + 2]);
        levels.insert(rgb[i]);
    }
    EXPECT_LE(levels.size(), 236u);
    EXPECT_NE(rgb, ReferenceRgb(DecodeReference(MakeJpeg(recipe), {.Out = JCS_GRAYSCALE})));
}

TEST(JpegDecoder, CmykAndYcckBecomeRgb)
{
    struct CmykCase {
        J_COLOR_SPACE Stored;
        bool Adobe;
    };
    for (CmykCase c : {CmykCase{JCS_CMYK, true}, CmykCase{JCS_YCCK, true}, CmykCase{JCS_CMYK, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.Stored << " adobe " << c.Adobe);
        std::string bytes = MakeJpeg({.Input = JCS_CMYK, .Stored = c.Stored, .AdobeMarker = c.Adobe});
        ReferenceImage cmyk = DecodeReference(bytes, {.Out = JCS_CMYK});
        ASSERT_EQ(cmyk.Adobe, c.Adobe);
        std::vector<std::uint8_t> rgb = DecodeAll(bytes);
        ASSERT_EQ(rgb.size() / 3, cmyk.Samples.size() / 4);
        for (std::size_t p = 0; p < rgb.size() / 3; ++p) {
            const std::uint8_t* s = &cmyk.Samples[p * 4];
            auto ink = [&](int i) { return c.Adobe ? s[i] : 255 - s[i]; };
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(rgb[p * 3 + i], (ink(i) * ink(3) + 127) / 255) << "pixel " << p << " channel " << i;
        }
    }
}

TEST(JpegDecoder, TruncatedFileDecodesWhatItHasWithoutRaising)
{
    JpegRecipe recipe{.Width = 64, .Height = 64, .Quality = 90};
    std::string whole = MakeJpeg(recipe);
    std::vector<std::uint8_t> full = DecodeAll(whole);
    std::string cut = whole.substr(0, whole.size() / 2);
    std::vector<std::uint8_t> part;
    ASSERT_NO_THROW(part = DecodeAll(cut));
    ASSERT_EQ(part.size(), full.size());
    // The top rows were complete in the cut file (upsampling of the last
    // lines of a block row looks at the next one, so stop short of it).
    std::size_t band = 8 * 64 * 3;
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + band, full.begin()));
    EXPECT_NE(part, full);
    // Progressive: the scans that arrived still make a whole picture.
    std::string progressive = MakeJpeg({.Width = 64, .Height = 64, .Progressive = true});
    EXPECT_NO_THROW(DecodeAll(progressive.substr(0, progressive.size() * 2 / 3)));
}

TEST(JpegDecoder, ErrorsCarryLibjpegCodes)
{
    std::string good = MakeJpeg({});
    // The same stream with another frame size: libjpeg accepts up to 65500
    // a side; we refuse what no bitmap can hold before allocating anything.
    auto sized = [&](unsigned width, unsigned height) {
        std::string bytes = good;
        std::size_t sof = bytes.find("\xFF\xC0");
        bytes[sof + 5] = static_cast<char>(height >> 8);
        bytes[sof + 6] = static_cast<char>(height & 0xFF);
        bytes[sof + 7] = static_cast<char>(width >> 8);
        bytes[sof + 8] = static_cast<char>(width & 0xFF);
        return bytes;
    };
    ASSERT_NE(good.find("\xFF\xC0"), std::string::npos);

    struct ErrorCase {
        const char* Name;
        std::string Bytes;
        int Code;
    };
    for (const ErrorCase& c : {ErrorCase{"empty", "", JERR_INPUT_EMPTY},
                               ErrorCase{"text", "just some text\n", JERR_NO_SOI},
                               ErrorCase{"header cut", good.substr(0, 30), JERR_NO_IMAGE},
                               ErrorCase{"400 M pixels", sized(20000, 20000), JERR_IMAGE_TOO_BIG},
                               ErrorCase{"side above 32768", sized(40000, 8), JERR_IMAGE_TOO_BIG}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorCodeOf(c.Bytes), c.Code);
    }
}

// The stream with its first AC scan (and the tables before it) repeated:
// a scan that asks the decoder to go over every block of a component once
// more and adds nothing (libjpeg warns of the repeated band and goes on).
std::string WithRepeatedScan(const std::string& bytes, int repeats)
{
    // Where each scan's data ends: at the first marker after its header
    // that is neither a stuffed 0xFF nor a restart marker.
    std::vector<std::size_t> scanEnds;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == JPEG_EOI)
            break;
        at += 2 + (static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
        if (marker != 0xDA)
            continue;
        while (at + 1 < bytes.size() &&
               !(static_cast<unsigned char>(bytes[at]) == 0xFF && bytes[at + 1] != 0 &&
                 (static_cast<unsigned char>(bytes[at + 1]) & 0xF8) != 0xD0))
            ++at;
        scanEnds.push_back(at);
    }
    EXPECT_GE(scanEnds.size(), 2u);
    const std::string acScan = bytes.substr(scanEnds[0], scanEnds[1] - scanEnds[0]);
    std::string out = bytes.substr(0, scanEnds[0]);
    for (int i = 0; i < repeats; ++i)
        out += acScan;
    return out + "\xFF\xD9";
}

// A file of empty scans over a large picture asks for unbounded work from a
// few bytes each: scans beyond what the picture's size allows fail as they
// begin, whole or fitted, while real files of many scans decode (above).
TEST(JpegDecoder, ScansBeyondThePicturesWorkRaiseBadProgression)
{
    const std::string small = MakeJpeg({.Width = 16, .Height = 16, .Input = JCS_GRAYSCALE, .Progressive = true});
    // 2048 x 2048: 65,536 blocks a scan, 600 scans in 25 KB.
    const std::string hostile = WithRepeatedScan(WithFrameSize(small, 2048, 2048), 600);
    EXPECT_EQ(ErrorCodeOf(hostile), JERR_BAD_PROGRESSION);
    JpegDecoder decoder(hostile);
    decoder.KeepOnly({0, 1000}, {5, 2000});
    try {
        decoder.Start();
        ADD_FAILURE() << "the fitted decoder took every scan";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Code(), JERR_BAD_PROGRESSION);
        EXPECT_FALSE(decoder.ScratchFailed());
    }
    // A few repeats of the band decode as libjpeg decodes them.
    const std::string repeated = WithRepeatedScan(MakeJpeg({.Input = JCS_GRAYSCALE, .Progressive = true}), 20);
    EXPECT_EQ(DecodeAll(repeated), ReferenceRgb(DecodeReference(repeated, Grey236())));
}

// A small progressive picture of which every block is read is decoded in
// libjpeg's own arrays, as a whole decode is (the sparse ones would only add
// their masks and window); one read in a few pixels keeps less.
TEST(JpegDecoder, KeepOnlyOfEveryBlockLeavesLibjpegsArrays)
{
    const std::string bytes = MakeJpeg({.Width = 640, .Height = 480, .Progressive = true});
    const std::uint64_t whole = JpegDecoder(bytes).WorkingMemory();
    std::vector<int> rows(480), columns;
    std::iota(rows.begin(), rows.end(), 0);
    for (int x = 3; x < 640; x += 8)
        columns.push_back(x);   // one in each block
    JpegDecoder all(bytes);
    all.KeepOnly(columns, rows);
    EXPECT_EQ(all.WorkingMemory(), whole);
    JpegDecoder few(bytes);
    few.KeepOnly({0, 320}, rows);
    EXPECT_LT(few.WorkingMemory(), whole);
}

// What a fitted decode holds in memory, which the memory gate counts:
// coefficients kept whole in a scratch file pass through a row at a time;
// without a temporary folder, or without scratch asked for, all of them
// stay in memory and count.
TEST(JpegDecoder, WorkingMemoryCountsWhatStaysInMemory)
{
    TempDir dir;
    // 3072 x 3072 greyscale, dithered: all 18 MiB of coefficients kept whole.
    const std::string bytes =
        WithFrameSize(MakeJpeg({.Width = 16, .Height = 16, .Input = JCS_GRAYSCALE, .Progressive = true}), 3072, 3072);
    constexpr std::uint64_t whole = 384ull * 384 * sizeof(JBLOCK);
    struct MemoryCase {
        const char* Name;
        std::string Folder;
        bool Scratch;
        bool InMemory;
    };
    for (const MemoryCase& c : {MemoryCase{"scratch file", dir.Str(), true, false},
                                MemoryCase{"no temporary folder", dir / "missing", true, true},
                                MemoryCase{"no scratch asked for", dir.Str(), false, true}}) {
        SCOPED_TRACE(c.Name);
        ScopedEnv folder("TMPDIR", c.Folder);
        JpegDecoder decoder(bytes);
        decoder.KeepOnly({0, 3071}, {0, 3071}, c.Scratch);
        if (c.InMemory)
            EXPECT_GT(decoder.WorkingMemory(), whole);
        else
            EXPECT_LT(decoder.WorkingMemory(), DecodeMemoryGate::SmallLimit);
        EXPECT_NO_THROW(DecodeRows(decoder));
    }
}

// Fitted decoding keeps whole coefficients in scratch files only up to
// MaxScratch a picture: a few bytes claiming a greyscale picture of 16384 x
// 16384 (512 MiB of them) fail at once, as too large, with a temporary
// folder or without.
TEST(JpegDecoder, ScratchBeyondItsBoundFailsAsTooLarge)
{
    TempDir dir;
    const std::string bytes =
        WithFrameSize(MakeJpeg({.Width = 16, .Height = 16, .Input = JCS_GRAYSCALE, .Progressive = true}), 16384, 16384);
    for (const std::string& folder : {dir.Str(), dir / "missing"}) {
        SCOPED_TRACE(folder);
        ScopedEnv setting("TMPDIR", folder);
        JpegDecoder decoder(bytes);
        decoder.KeepOnly({0}, {0});
        try {
            decoder.Start();
            ADD_FAILURE() << "decoded";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Code(), JERR_NO_BACKING_STORE);
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

// A scratch file that fails halfway (on a file system that reserves no
// space ahead and fills meanwhile; here, a limit on file sizes set once the
// file is made) ends decoding with JERR_TFILE_WRITE and is told apart from
// other failures; the same picture then decodes in memory, as it should.
TEST(JpegDecoder, AScratchFileFailingHalfwayIsToldApart)
{
    TempDir dir;
    ScopedEnv setting("TMPDIR", dir.Str());
    const std::string bytes = MakeJpeg({.Width = 2200, .Height = 2200, .Input = JCS_GRAYSCALE, .Progressive = true});
    const std::vector<std::uint8_t> expected = DecodeAll(bytes);
    const int status = RunInChild([&] {
        JpegDecoder decoder(bytes);
        decoder.KeepOnly({0}, {0});
        if (!LimitFileSizes(1024 * 1024)) {
            std::fprintf(stderr, "cannot limit file sizes\n");
            return false;
        }
        try {
            decoder.Start();
            std::fprintf(stderr, "decoded beyond the limit\n");
            return false;
        } catch (const EJPEG& e) {
            if (e.Code() != JERR_TFILE_WRITE || !decoder.ScratchFailed()) {
                std::fprintf(stderr, "failed with #%d\n", e.Code());
                return false;
            }
        }
        JpegDecoder again(bytes);
        again.KeepOnly({0}, {0}, false);
        return DecodeRows(again) == expected;
    });
    EXPECT_EQ(status, 0);
}

}
