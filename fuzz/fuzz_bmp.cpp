// Loads arbitrary bytes as a BMP file. The only acceptable failure is
// EInvalidGraphic; a loaded bitmap is also drawn, saved and loaded again, so
// that whatever the reader accepts is safe for the rest of the layer. The
// bytes are also loaded from a file, whole and fitted to a tile: both must
// fail alike or draw the same tile.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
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
    static const std::string path = "/tmp/rupinako-fuzz-" + std::to_string(::getpid()) + ".bmp";
    WriteFileSafely(path, bytes);
    std::string wholeError, fittedError;
    std::vector<std::uint32_t> wholeTile, fittedTile;
    try {
        TBitmap whole;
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
    CheckFittedLoad(std::string_view(reinterpret_cast<const char*>(data), size));
    TBitmap bitmap;
    try {
        bitmap.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    // Drawing and round trips on pictures of at most a million pixels, to keep runs fast.
    if (static_cast<std::int64_t>(bitmap.Width()) * bitmap.Height() <= 1000000) {
        TBitmap tile;
        tile.SetSize(7, 5);
        bitmap.SetTransparent(size % 2 == 0);
        tile.Canvas()->StretchDraw(Rect(0, 0, 7, 5), &bitmap);
        TBitmap again;
        again.LoadFromBytes(bitmap.SaveToBytes());
        if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height())
            std::abort();
    }
    return 0;
}
