// Loading a picture fitted to the size it is drawn at (TPicture::FitSize)
// against loading it whole: for pictures of awkward sizes and every kind,
// drawn into rectangles of several sizes, the two draw the same pixels; the
// fitted picture gives the same pixels, bytes and errors for everything else
// asked of it; and over the fuzz seeds and damaged copies of them, the
// fitted load fails exactly where, and with exactly the error that, the
// whole load fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/TPicture.h"
#include "platform/rtl/Exception.h"
#include "tests/graphics/BmpBuilder.h"
#include "tests/graphics/DrawnTiles.h"
#include "tests/graphics/JpegTestFiles.h"
#include "tests/support/RunInChild.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

const TSize TileSizes[] = {{100, 100}, {1, 1}, {7, 3}, {13, 29}, {3, 250}, {333, 17}, {64, 64}};

std::unique_ptr<TGraphic> LoadWhole(const std::string& path) { return TPicture::LoadGraphic(path, {}); }

// Either the loaded graphic, or the failure as class name and message.
struct Outcome {
    std::unique_ptr<TGraphic> Graphic;
    std::string Failure;
};

Outcome Load(const std::string& path, TSize fit)
{
    Outcome outcome;
    try {
        outcome.Graphic = TPicture::LoadGraphic(path, fit);
    } catch (const Exception& e) {
        outcome.Failure = std::string(e.ClassName()) + ": " + e.Message();
    }
    return outcome;
}

// Checks that fitted and whole loads of path agree on every size.
void ExpectSameTiles(const std::string& path, const std::string& label)
{
    std::unique_ptr<TGraphic> whole = LoadWhole(path);
    for (TSize size : TileSizes) {
        std::unique_ptr<TGraphic> fitted = TPicture::LoadGraphic(path, size);
        ASSERT_EQ(fitted->Width(), whole->Width()) << label;
        ASSERT_EQ(fitted->Height(), whole->Height()) << label;
        EXPECT_EQ(Drawn(fitted.get(), size), Drawn(whole.get(), size))
            << label << " into " << size.cx << " x " << size.cy;
        // Another size than the one it was fitted to reads the file again.
        const TSize other{size.cx + 5, size.cy * 2 + 1};
        EXPECT_EQ(Drawn(fitted.get(), other), Drawn(whole.get(), other)) << label << " redrawn";
    }
}

std::string JpegLabel(const JpegRecipe& r)
{
    return std::to_string(r.Width) + "x" + std::to_string(r.Height) + " input " + std::to_string(r.Input) +
        (r.Progressive ? " progressive" : "") + (r.Arithmetic ? " arithmetic" : "") +
        (r.ScanPerComponent ? " scan per component" : "") + " restart " + std::to_string(r.RestartRows) + " sampling " +
        std::to_string(r.LumaH) + "x" + std::to_string(r.LumaV);
}

TEST(FittedLoad, JpegTilesAreTheWholeDecodingStretched)
{
    std::vector<JpegRecipe> recipes;
    const std::pair<int, int> sizes[] = {{1, 1},     {1, 5000},   {5000, 1}, {2, 33},   {4, 40},
                                         {333, 77}, {101, 299}, {17, 1023}, {640, 480}};
    for (auto [w, h] : sizes) {
        for (bool progressive : {false, true}) {
            JpegRecipe r;
            r.Width = w;
            r.Height = h;
            r.Progressive = progressive;
            recipes.push_back(r);
            r.Input = JCS_GRAYSCALE;
            recipes.push_back(r);
        }
    }
    // Luma sampling against 1 x 1 chroma: the usual ones, and ratios of 3
    // and 4, which libjpeg upsamples by repeating samples.
    for (auto [lh, lv] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 2}, {1, 4}, {4, 1}}) {
        for (int restart : {0, 1, 3}) {
            JpegRecipe r;
            r.Width = 211;
            r.Height = 157;
            r.LumaH = lh;
            r.LumaV = lv;
            r.RestartRows = restart;
            recipes.push_back(r);
            r.Progressive = true;
            recipes.push_back(r);
            r.Arithmetic = true;
            recipes.push_back(r);
            r.Progressive = false;
            r.ScanPerComponent = true;
            recipes.push_back(r);
        }
    }
    JpegRecipe cmyk;
    cmyk.Width = 97;
    cmyk.Height = 131;
    cmyk.Input = JCS_CMYK;
    recipes.push_back(cmyk);
    cmyk.Stored = JCS_YCCK;
    recipes.push_back(cmyk);
    cmyk.AdobeMarker = false;
    cmyk.Stored = JCS_UNKNOWN;
    recipes.push_back(cmyk);

    TempDir dir;
    for (const JpegRecipe& recipe : recipes) {
        const std::string path = dir.WriteFile("picture.jpg", MakeJpeg(recipe));
        ExpectSameTiles(path, JpegLabel(recipe));
    }
}

// Pixel data of a bottom-up (or top-down) uncompressed BMP: row r, pixel x.
std::string UncompressedPixels(int width, int height, int bits)
{
    const std::size_t rowBytes = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    std::string pixels(rowBytes * static_cast<std::size_t>(height), '\0');
    for (int r = 0; r < height; ++r)
        for (std::size_t i = 0; i < rowBytes; ++i)
            pixels[static_cast<std::size_t>(r) * rowBytes + i] = static_cast<char>(
                (r * 31 + static_cast<int>(i) * 7) ^ (r >> 2));
    return pixels;
}

// RLE data with runs, absolute stretches and a delta jump. Its bytes take
// every value: an RLE4 byte holds two 4-bit indices, each within the
// 16-entry palette whatever the byte.
std::string RlePixels(int width, int height, bool rle4)
{
    std::string out;
    for (int r = 0; r < height; ++r) {
        int x = 0;
        if (r == height / 2 && width > 4 && height > 2) {
            out += Bytes({0, 2, 3, 1});   // delta: 3 right, 1 up
            ++r;
            x = 3;
        }
        while (x < width) {
            int left = width - x;
            if ((r + x) % 3 == 0 && left >= 3) {
                int n = std::min(left, 9);
                out += Bytes({0, n});
                std::string data;
                int bytes = rle4 ? (n + 1) / 2 : n;
                for (int i = 0; i < bytes; ++i)
                    data.push_back(static_cast<char>((r * 13 + x + i * 5) & 0xFF));
                if (bytes & 1)
                    data.push_back('\0');
                out += data;
                x += n;
            } else {
                int n = std::min(left, 1 + (r * 7 + x) % 200);
                out += Bytes({n, (r * 3 + x) & 0xFF});
                x += n;
            }
        }
        out += Bytes({0, 0});
    }
    out += Bytes({0, 1});
    return out;
}

std::vector<std::uint32_t> GreyPalette(int entries)
{
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < entries; ++i) {
        std::uint32_t v = static_cast<std::uint32_t>(i * 255 / std::max(entries - 1, 1));
        palette.push_back(v << 16 | (255 - v) << 8 | (v * 3 & 0xFF));
    }
    return palette;
}

TEST(FittedLoad, BmpTilesAreTheWholePictureStretched)
{
    TempDir dir;
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 5000}, {5000, 1}, {333, 77}, {37, 211}};
    for (auto [w, h] : sizes) {
        std::vector<BmpSpec> specs;
        for (int bits : {1, 4, 8, 24, 32}) {
            BmpSpec spec;
            spec.Width = w;
            spec.Height = h;
            spec.Bits = bits;
            if (bits <= 8)
                spec.Palette = GreyPalette(1 << bits);
            spec.Pixels = UncompressedPixels(w, h, bits);
            specs.push_back(spec);
            spec.Height = -h;   // top-down
            specs.push_back(spec);
        }
        BmpSpec core;
        core.HeaderSize = 12;
        core.Width = w;
        core.Height = h;
        core.Bits = 8;
        core.Palette = GreyPalette(256);
        core.Pixels = UncompressedPixels(w, h, 8);
        specs.push_back(core);
        BmpSpec fields;
        fields.Width = w;
        fields.Height = h;
        fields.Bits = 16;
        fields.Compression = 3;
        fields.Masks = {0xF800, 0x07E0, 0x001F};
        fields.Pixels = UncompressedPixels(w, h, 16);
        specs.push_back(fields);
        fields.HeaderSize = 124;
        fields.Bits = 32;
        fields.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
        fields.Pixels = UncompressedPixels(w, h, 32);
        specs.push_back(fields);
        BmpSpec x555;
        x555.Width = w;
        x555.Height = h;
        x555.Bits = 16;
        x555.HeaderSize = 108;
        x555.Pixels = UncompressedPixels(w, h, 16);
        specs.push_back(x555);
        for (bool rle4 : {false, true}) {
            BmpSpec rle;
            rle.Width = w;
            rle.Height = h;
            rle.Bits = rle4 ? 4 : 8;
            rle.Compression = rle4 ? 2 : 1;
            rle.Palette = GreyPalette(rle4 ? 16 : 256);
            rle.Pixels = RlePixels(w, h, rle4);
            specs.push_back(rle);
        }
        for (const BmpSpec& spec : specs) {
            const std::string path = dir.WriteFile("picture.bmp", MakeBmp(spec));
            ExpectSameTiles(path, std::to_string(w) + "x" + std::to_string(spec.Height) + " header " +
                                      std::to_string(spec.HeaderSize) + " bits " + std::to_string(spec.Bits) +
                                      " compression " + std::to_string(spec.Compression));
        }
    }
}

// What a fitted picture gives besides its tile is the whole picture's.
TEST(FittedLoad, FullSizeOperationsReadTheFileAgain)
{
    TempDir dir;
    const std::string bytes = MakeJpeg({.Width = 300, .Height = 200});
    const std::string jpegPath = dir.WriteFile("a.jpg", bytes);
    BmpSpec spec;
    spec.Width = 300;
    spec.Height = 200;
    spec.Pixels = UncompressedPixels(300, 200, 24);
    const std::string bmpPath = dir.WriteFile("a.bmp", MakeBmp(spec));

    for (const std::string& path : {jpegPath, bmpPath}) {
        std::unique_ptr<TGraphic> whole = LoadWhole(path);
        std::unique_ptr<TGraphic> fitted = TPicture::LoadGraphic(path, {100, 100});
        TBitmap a, b;
        a.Assign(whole.get());
        b.Assign(fitted.get());
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        EXPECT_EQ(Drawn(&a, {300, 200}), Drawn(&b, {300, 200})) << path;
        EXPECT_EQ(fitted->SaveToBytes(), whole->SaveToBytes()) << path;
    }

    // Once the file changed (or vanished), the fitted picture still shows its
    // tile but refuses anything that needs the rest of the picture.
    for (const std::string& path : {jpegPath, bmpPath}) {
        std::unique_ptr<TGraphic> fitted = TPicture::LoadGraphic(path, {100, 100});
        const std::vector<std::uint32_t> tile = Drawn(fitted.get(), {100, 100});
        std::filesystem::remove(path);
        EXPECT_EQ(Drawn(fitted.get(), {100, 100}), tile);
        const std::string expected = "ファイル " + path + " は開けません";
        try {
            Drawn(fitted.get(), {50, 50});
            ADD_FAILURE() << "a draw of another size needs the file: " << path;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
        dir.WriteFile(std::filesystem::path(path).filename().string(), path == jpegPath ? bytes + "x" : "BMx");
        try {
            fitted->SaveToBytes();
            ADD_FAILURE() << "saving needs the file: " << path;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

// Progressive files whose kept coefficients take more than the decoder holds
// in memory (8 MiB): dithered greyscale keeps every block, and a large tile
// of a 4:4:4 picture reads every block column and row. They go through a
// scratch file, or stay in memory when none can be made; the tiles are the
// same either way.
TEST(FittedLoad, ManyKeptCoefficientsGiveTheSameTiles)
{
    TempDir dir;
    const JpegRecipe grey = LargeGreyProgressive();
    JpegRecipe colour;
    colour.Width = 2400;
    colour.Height = 1800;
    colour.LumaH = 1;
    colour.LumaV = 1;
    colour.Progressive = true;
    const std::pair<JpegRecipe, TSize> cases[] = {{grey, {100, 100}}, {colour, {1000, 1000}}};
    for (const char* folder : {"scratch", "missing"}) {
        if (std::string(folder) == "scratch")
            std::filesystem::create_directory(dir / folder);
        const std::string old = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", (dir / folder).c_str(), 1);
        for (const auto& [recipe, size] : cases) {
            const std::string path = dir.WriteFile("big.jpg", MakeJpeg(recipe));
            std::unique_ptr<TGraphic> whole = LoadWhole(path);
            std::unique_ptr<TGraphic> fitted = TPicture::LoadGraphic(path, size);
            EXPECT_EQ(Drawn(fitted.get(), size), Drawn(whole.get(), size)) << JpegLabel(recipe) << " " << folder;
        }
        if (old.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", old.c_str(), 1);
        if (std::string(folder) == "scratch") {
            // Nothing stays behind.
            EXPECT_TRUE(std::filesystem::is_empty(dir / folder));
        }
    }
}

// A temporary folder on a full or small file system: the coefficients that
// would have gone to a scratch file stay in memory, and the tile is the same.
TEST(FittedLoad, AFullTemporaryFolderKeepsTheCoefficientsInMemory)
{
    TempDir dir;
    const JpegRecipe grey = LargeGreyProgressive();
    const std::string path = dir.WriteFile("grey.jpg", MakeJpeg(grey));
    const TSize size{100, 100};
    const std::vector<std::uint32_t> expected = Drawn(LoadWhole(path).get(), size);
    const std::string folder = dir.MakeDir("small");
    // 1 MiB, against 9.2 MiB of coefficients kept whole.
    const int status = RunWithTinyFileSystem(folder, 1024 * 1024, [&] {
        ScopedEnv setting("TMPDIR", folder);
        Outcome fitted = Load(path, size);
        if (!fitted.Graphic) {
            std::fprintf(stderr, "%s\n", fitted.Failure.c_str());
            return false;
        }
        return Drawn(fitted.Graphic.get(), size) == expected;
    });
    if (status < 0)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(status, 0);
}

// A progressive file whose coefficients would take more than the decoder
// holds fails before decoding, with the same error whether it is loaded
// whole or fitted (which would keep far fewer of them).
TEST(FittedLoad, ProgressiveFileTooLargeToHoldFailsAlike)
{
    JpegRecipe r;
    r.Width = 16;
    r.Height = 16;
    r.LumaH = 1;
    r.LumaV = 1;
    r.Progressive = true;
    std::string bytes = MakeJpeg(r);
    const std::size_t frame = bytes.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    // 16000 x 12000 pixels, 4:4:4: 1.07 GiB of coefficients.
    const char size[] = {'\x2E', '\xE0', '\x3E', '\x80'};
    bytes.replace(frame + 5, 4, size, 4);
    TempDir dir;
    const std::string path = dir.WriteFile("huge.jpg", bytes);
    const std::string expected = "EJPEG: JPEG エラー #" + std::to_string(JERR_NO_BACKING_STORE);
    EXPECT_EQ(Load(path, {}).Failure, expected);
    EXPECT_EQ(Load(path, {100, 100}).Failure, expected);
}

// Damaged copies of a file: cut short at several places, and with bytes
// changed at several places.
std::vector<std::string> Damaged(const std::string& bytes)
{
    std::vector<std::string> out{bytes};
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{20}, std::size_t{60},
                            bytes.size() / 3, bytes.size() / 2, bytes.size() - 2, bytes.size() - 1})
        if (cut < bytes.size())
            out.push_back(bytes.substr(0, cut));
    for (std::size_t step = 1; step < bytes.size(); step = step * 2 + 3) {
        std::string copy = bytes;
        copy[step] = static_cast<char>(copy[step] ^ 0x5A);
        out.push_back(copy);
        copy[bytes.size() - 1 - step / 2] = static_cast<char>(0xFF);
        out.push_back(copy);
    }
    return out;
}

// Files of several scans made here, besides the fuzz seeds: cut short, they
// decode with block smoothing, which reads the neighbours' DC coefficients.
std::vector<std::pair<std::string, std::string>> ScanFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (auto [lh, lv] : {std::pair{1, 1}, {2, 2}, {2, 1}})
        for (bool arithmetic : {false, true}) {
            JpegRecipe r;
            r.Width = 203;
            r.Height = 139;
            r.LumaH = lh;
            r.LumaV = lv;
            r.Progressive = true;
            r.Arithmetic = arithmetic;
            files.emplace_back(JpegLabel(r), MakeJpeg(r));
        }
    return files;
}

TEST(FittedLoad, DamagedFilesFailWhereTheWholeLoadFails)
{
    TempDir dir;
    int failures = 0, loads = 0;
    for (const char* kind : {"jpeg", "bmp"}) {
        const std::filesystem::path corpus = std::filesystem::path(RUPINAKO_SOURCE_DIR) / "fuzz" / "corpus" / kind;
        std::vector<std::pair<std::string, std::string>> seeds;
        for (const auto& entry : std::filesystem::directory_iterator(corpus))
            seeds.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path().string()));
        if (std::string(kind) == "jpeg")
            for (auto& file : ScanFiles())
                seeds.push_back(std::move(file));
        for (const auto& [seedName, seed] : seeds) {
            ASSERT_FALSE(seed.empty()) << seedName;
            int n = 0;
            for (const std::string& bytes : Damaged(seed)) {
                const std::string name = std::string("damaged.") + (std::string(kind) == "jpeg" ? "jpg" : "bmp");
                const std::string path = dir.WriteFile(name, bytes);
                const std::string label = seedName + " variant " + std::to_string(n++);
                Outcome whole = Load(path, {});
                for (TSize size : {TSize{100, 100}, TSize{3, 7}}) {
                    Outcome fitted = Load(path, size);
                    ASSERT_EQ(fitted.Failure, whole.Failure) << label;
                    if (!whole.Graphic)
                        continue;
                    EXPECT_EQ(Drawn(fitted.Graphic.get(), size), Drawn(whole.Graphic.get(), size)) << label;
                }
                (whole.Graphic ? loads : failures)++;
            }
        }
    }
    // The damage must have made both kinds of outcome, or the test shows nothing.
    EXPECT_GT(failures, 10);
    EXPECT_GT(loads, 10);
}

}   // namespace
