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

#include "fuzz/FittedLoadCheck.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"
#include "platform/rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckFittedLoad<TBitmap>(std::string_view(reinterpret_cast<const char*>(data), size), ".bmp");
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
