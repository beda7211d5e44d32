// Loads arbitrary bytes as a JPEG file. The only acceptable failure is EJPEG;
// a loaded image is also drawn, turned into a bitmap, encoded and decoded
// again, so that whatever libjpeg accepts is safe for the rest of the layer.
// The bytes are also loaded from a file, whole and fitted to a tile: both
// must fail alike or draw the same tile.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/TPicture.h"
#include "platform/os/SafeFile.h"
#include "platform/rtl/Exception.h"

namespace {

// The fitted load (only what a 7 x 5 tile shows, read from a file) must fail
// exactly where, and as, the whole load fails, and draw the same tile.

std::vector<std::uint32_t> Tile(TGraphic& graphic)
{
    std::vector<std::uint32_t> screen(7 * 5, 0x123456);
    TCanvas canvas(screen.data(), 7, 5);
    canvas.StretchDraw(Rect(0, 0, 7, 5), &graphic);
    return screen;
}

void CheckFittedLoad(std::string_view bytes)
{
    static const std::string path = "/tmp/rupinako-fuzz-" + std::to_string(::getpid()) + ".jpg";
    WriteFileSafely(path, bytes);
    std::string wholeError, fittedError;
    std::vector<std::uint32_t> wholeTile, fittedTile;
    try {
        TJPEGImage whole;
        whole.LoadFromFile(path);
        wholeTile = Tile(whole);
    } catch (const Exception& e) {
        wholeError = std::string(e.ClassName()) + e.Message();
    }
    try {
        std::unique_ptr<TGraphic> fitted = TPicture::LoadGraphic(path, {7, 5});
        fittedTile = Tile(*fitted);
    } catch (const Exception& e) {
        fittedError = std::string(e.ClassName()) + e.Message();
    }
    ::unlink(path.c_str());
    if (wholeError != fittedError || wholeTile != fittedTile)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // Decoding a few bytes' worth of garbage over a huge frame only spends
        // time; the limits on sizes have their own tests. Fuzz the header alone then.
        JpegDecoder header(bytes);
        if (static_cast<std::int64_t>(header.Width()) * header.Height() > 1000000)
            return 0;
    } catch (const EJPEG&) {
        CheckFittedLoad(bytes);
        return 0;
    }
    CheckFittedLoad(bytes);
    try {
        TJPEGImage image;
        image.LoadFromBytes(bytes);
        TBitmap tile;
        tile.SetSize(7, 5);
        tile.Canvas()->StretchDraw(Rect(0, 0, 7, 5), &image);
        TBitmap pixels;
        pixels.Assign(&image);
        TJPEGImage encoded;
        encoded.Assign(&pixels);
        encoded.SetCompressionQuality(static_cast<int>(size % 100) + 1);
        TJPEGImage again;
        again.LoadFromBytes(encoded.SaveToBytes());
        if (again.Width() != image.Width() || again.Height() != image.Height())
            std::abort();
    } catch (const EJPEG&) {
    }
    return 0;
}
