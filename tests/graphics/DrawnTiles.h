#pragma once
// What the fitted-load tests compare: the pixels a graphic gives when it is
// stretched into a screen of a given size, and the greyscale progressive
// picture whose coefficients a fitted load keeps whole (9.2 MiB), large
// enough to go to a scratch file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TGraphic.h"
#include "tests/graphics/JpegTestFiles.h"

// The pixels of graphic stretched into a width × height screen.
inline std::vector<std::uint32_t> Drawn(TGraphic* graphic, TSize size)
{
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy), 0x123456);
    TCanvas canvas(screen.data(), size.cx, size.cy);
    canvas.StretchDraw({0, 0, size.cx, size.cy}, graphic);
    return screen;
}

inline JpegRecipe LargeGreyProgressive()
{
    return {.Width = 2200, .Height = 2200, .Input = JCS_GRAYSCALE, .Progressive = true};
}
