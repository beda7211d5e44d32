#include "platform/graphics/ButtonFace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/TCanvas.h"

namespace {

// Distinct plain colours, so every pixel tells which part painted it.
const TButtonFaceColors Colors{RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)};

// Draws a face on a w x h buffer (every pixel 0x777777 before) with the
// canvas origin at (1, 1) and the face at rect, and returns the rows as
// letters: F face, H highlight, S shadow, R rim, . untouched.
std::vector<std::string> Draw(int w, int h, TRect rect, TButtonFaceFlags flags, TRect* inner = nullptr)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0x777777);
    TCanvas canvas(pixels.data(), w, h);
    canvas.SetOrigin({1, 1});
    const TRect result = DrawButtonFace(canvas, rect, Colors, flags);
    if (inner)
        *inner = result;
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            switch (pixels[static_cast<std::size_t>(y * w + x)]) {
            case 0x010101: row += 'F'; break;
            case 0x020202: row += 'H'; break;
            case 0x030303: row += 'S'; break;
            case 0x040404: row += 'R'; break;
            case 0x777777: row += '.'; break;
            default: row += '?'; break;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(ButtonFace, RaisedSunkenAndDefaultLooks)
{
    struct Case {
        TButtonFaceFlags Flags;
        Rows Expected;
        TRect Inner;
    };
    const Case cases[] = {
        {0, {".......", ".HHHHS.", ".HFFFS.", ".HFFFS.", ".SSSSS.", "......."}, {1, 1, 4, 3}},
        {bfSunken, {".......", ".SSSSH.", ".SFFFH.", ".SFFFH.", ".HHHHH.", "......."}, {1, 1, 4, 3}},
        {bfDefaultRim, {".......", ".RRRRR.", ".RHHSR.", ".RHFSR.", ".RSSSR.", ".RRRRR.", "......."}, {2, 2, 3, 3}},
        {bfNoFill, {".......", ".HHHHS.", ".H...S.", ".H...S.", ".SSSSS.", "......."}, {1, 1, 4, 3}},
    };
    for (const Case& c : cases) {
        TRect inner;
        const int h = static_cast<int>(c.Expected.size());
        EXPECT_EQ(Draw(7, h, {0, 0, 5, h - 2}, c.Flags, &inner), c.Expected) << c.Flags;
        EXPECT_EQ(inner, c.Inner) << c.Flags;
    }
}

TEST(ButtonFace, TooSmallForABevelIsOnlyTheFace)
{
    EXPECT_EQ(Draw(4, 5, {0, 0, 1, 3}, 0), (Rows{"....", ".F..", ".F..", ".F..", "...."}));
    EXPECT_EQ(Draw(4, 3, {0, 0, 0, 1}, bfDefaultRim), (Rows{"....", "....", "...."}));
    EXPECT_EQ(Draw(4, 4, {0, 0, 2, 2}, bfDefaultRim), (Rows{"....", ".RR.", ".RR.", "...."}));
}

TEST(ButtonFace, LeavesTheCanvasBrushAsItWas)
{
    std::vector<std::uint32_t> pixels(16, 0);
    TCanvas canvas(pixels.data(), 4, 4);
    canvas.Brush()->SetColor(clRed);
    canvas.Brush()->SetStyle(bsClear);
    DrawButtonFace(canvas, {0, 0, 4, 4}, Colors, bfDefaultRim);
    EXPECT_EQ(canvas.Brush()->Color(), clRed);
    EXPECT_EQ(canvas.Brush()->Style(), bsClear);
    EXPECT_EQ(pixels[5], 0x020202u);   // a clear brush of the caller does not stop the face
}

}
