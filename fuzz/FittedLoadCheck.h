#pragma once
// Shared by the picture fuzz targets: the bytes are written to a file and
// loaded from it twice, whole (as TWhole::LoadFromFile does) and fitted to a
// 7 x 5 tile (TPicture::LoadGraphic, reading only what the tile shows). Both
// must fail with the same exception class and message, or draw the same
// tile; anything else aborts, which the fuzzer reports.

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TPicture.h"
#include "platform/os/SafeFile.h"
#include "platform/rtl/Exception.h"

inline std::vector<std::uint32_t> FittedCheckTile(TGraphic& graphic)
{
    std::vector<std::uint32_t> screen(7 * 5, 0x123456);
    TCanvas canvas(screen.data(), 7, 5);
    canvas.StretchDraw(Rect(0, 0, 7, 5), &graphic);
    return screen;
}

template <class TWhole> void CheckFittedLoad(std::string_view bytes, const char* extension)
{
    static const std::string path = "/tmp/rupinako-fuzz-" + std::to_string(::getpid()) + extension;
    WriteFileSafely(path, bytes);
    std::string wholeError, fittedError;
    std::vector<std::uint32_t> wholeTile, fittedTile;
    try {
        TWhole whole;
        whole.LoadFromFile(path);
        wholeTile = FittedCheckTile(whole);
    } catch (const Exception& e) {
        wholeError = std::string(e.ClassName()) + e.Message();
    }
    try {
        std::unique_ptr<TGraphic> fitted = TPicture::LoadGraphic(path, {7, 5});
        fittedTile = FittedCheckTile(*fitted);
    } catch (const Exception& e) {
        fittedError = std::string(e.ClassName()) + e.Message();
    }
    ::unlink(path.c_str());
    if (wholeError != fittedError || wholeTile != fittedTile)
        std::abort();
}
