// sametiles [--size WxH] FILE...
//
// A developer tool for benchmarks: for each picture file, loads it the way
// the program loads a tile (fitted to WxH, default 100x100) and the plain
// way (decoded whole), draws both stretched into a WxH screen and compares
// them pixel for pixel; a file that fails must fail alike both ways. Prints
// one line per file that differs and a summary line. Exit status 0 when
// every file gave the same tile, 1 otherwise, 2 for bad usage.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TGraphic.h"
#include "platform/graphics/TPicture.h"
#include "platform/rtl/Exception.h"

namespace {

int Usage()
{
    std::fputs("usage: sametiles [--size WxH] FILE...\n", stderr);
    return 2;
}

// The tile the file gives when loaded with fit (empty: whole), or the
// failure's class and message.
struct Tile {
    std::vector<std::uint32_t> Pixels;
    std::string Failure;
};

Tile Load(const std::string& path, TSize fit, TSize screen)
{
    Tile tile;
    try {
        std::unique_ptr<TGraphic> graphic = TPicture::LoadGraphic(path, fit);
        tile.Pixels.assign(static_cast<std::size_t>(screen.cx) * static_cast<std::size_t>(screen.cy), 0);
        TCanvas canvas(tile.Pixels.data(), screen.cx, screen.cy);
        canvas.StretchDraw({0, 0, screen.cx, screen.cy}, graphic.get());
    } catch (const Exception& e) {
        tile.Failure = std::string(e.ClassName()) + ": " + e.Message();
    }
    return tile;
}

}

int main(int argc, char** argv)
{
    TSize size{100, 100};
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--size") {
        if (std::sscanf(argv[2], "%dx%d", &size.cx, &size.cy) != 2 || size.cx <= 0 || size.cy <= 0 ||
            size.cx > 4096 || size.cy > 4096)
            return Usage();
        first = 3;
    }
    if (first >= argc)
        return Usage();
    int same = 0, different = 0;
    for (int i = first; i < argc; ++i) {
        const Tile fitted = Load(argv[i], size, size);
        const Tile whole = Load(argv[i], {}, size);
        if (fitted.Pixels == whole.Pixels && fitted.Failure == whole.Failure) {
            ++same;
        } else {
            ++different;
            std::printf("DIFFERENT: %s (fitted: %s; whole: %s)\n", argv[i],
                        fitted.Failure.empty() ? "a tile" : fitted.Failure.c_str(),
                        whole.Failure.empty() ? "a tile" : whole.Failure.c_str());
        }
    }
    std::printf("same tiles: %d of %d files (%dx%d)\n", same, same + different, size.cx, size.cy);
    return different == 0 ? 0 : 1;
}
