// Pictures whose file another program shortens or lengthens between our
// opening it and reading it: the load ends with the picture as read, or with
// the error of a damaged picture, and never reads past what it allocated
// (these tests run under the sanitizers too).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/os/ReadableFile.h"
#include "platform/rtl/Exception.h"
#include "tests/graphics/JpegTestFiles.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string BitmapFile()
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            bitmap.Canvas()->SetPixels(x, y, static_cast<TColor>((x * 7) | (y * 11) << 8));
    return bitmap.SaveToBytes();
}

std::string ProgressiveJpegFile()
{
    return MakeJpeg({.Width = 64, .Height = 48, .Progressive = true});
}

// Loads through the same two steps as LoadFromFile (open, then read to the
// end), with `change` run in between. Returns true when a picture came out,
// false when the picture's own error was raised; draws a picture to touch
// every pixel it has.
bool LoadChanged(TGraphic& graphic, const std::string& path, const std::function<void()>& change)
{
    ReadableFile file(path);
    change();
    std::string bytes;
    EXPECT_TRUE(file.ReadToEnd(SIZE_MAX, bytes));
    try {
        graphic.LoadFromBytes(bytes);
    } catch (const EInvalidGraphic&) {
        return false;
    } catch (const EJPEG&) {
        return false;
    }
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(10, 10);
    target.Canvas()->StretchDraw(TRect{0, 0, 10, 10}, &graphic);
    return true;
}

TEST(ChangingFileTest, PicturesShortenedOrLengthenedWhileOpenLoadOrFailCleanly)
{
    struct Case {
        const char* Label;
        std::string Bytes;
        bool HalfLoads;   // what is left after cutting the file to half
        std::function<std::unique_ptr<TGraphic>()> Make;
    };
    const Case cases[] = {
        {"bitmap (its missing rows are refused)", BitmapFile(), false, [] { return std::make_unique<TBitmap>(); }},
        {"progressive JPEG (keeps what it could decode)", ProgressiveJpegFile(), true,
            [] { return std::make_unique<TJPEGImage>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir dir;
        std::string path = dir.WriteFile("picture", c.Bytes);
        std::unique_ptr<TGraphic> graphic = c.Make();

        EXPECT_EQ(LoadChanged(*graphic, path, [&] { fs::resize_file(path, c.Bytes.size() / 2); }), c.HalfLoads);

        // Cut to nothing, then lengthened with junk: the whole picture as it
        // then was, or its error.
        dir.WriteFile("picture", c.Bytes);
        EXPECT_FALSE(LoadChanged(*graphic, path, [&] { fs::resize_file(path, 0); }));
        dir.WriteFile("picture", c.Bytes);
        EXPECT_TRUE(LoadChanged(*graphic, path, [&] {
            std::ofstream(path, std::ios::app) << std::string(100000, '\xFF');
        }));
        EXPECT_GT(graphic->Width(), 0);
    }
}

}
