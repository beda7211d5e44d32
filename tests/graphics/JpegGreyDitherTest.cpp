// Dithering greyscale output to a map of evenly spaced greys: the indices
// libjpeg's own quantiser gives, for maps whose errors are small (236
// levels) or large (a few), over rows of one pixel to many, both ways.

#include "platform/graphics/JpegGreyDither.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/graphics/JpegTestFiles.h"

namespace {

ReferenceParams Grey(int colors)
{
    ReferenceParams p;
    p.Out = JCS_GRAYSCALE;
    p.Quantize = true;
    p.Colors = colors;
    return p;
}

TEST(JpegGreyDither, GivesLibjpegsIndices)
{
    for (const auto& [width, height] : {std::pair{1, 3}, {2, 5}, {33, 17}, {301, 40}})
        for (const bool progressive : {false, true})
            for (const int colors : {2, 5, 8, 236}) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                    (progressive ? " progressive" : "") + ", " + std::to_string(colors) + " colours");
                const std::string bytes = MakeJpeg(
                    {.Width = width, .Height = height, .Input = JCS_GRAYSCALE, .Progressive = progressive});
                ReferenceParams ours = Grey(colors);
                std::shared_ptr<JpegGreyDither> dither;
                ours.Started = [&dither](j_decompress_ptr info) { dither = JpegGreyDither::Install(info); };
                const ReferenceImage dithered = DecodeReference(bytes, ours);
                ASSERT_NE(dither, nullptr);
                EXPECT_EQ(dithered.Samples, DecodeReference(bytes, Grey(colors)).Samples);
            }
}

// Greyscale output not quantised, or colour output quantised, keeps
// libjpeg's own ways.
TEST(JpegGreyDither, LeavesOtherOutputAlone)
{
    const std::string grey = MakeJpeg({.Input = JCS_GRAYSCALE});
    const std::string colour = MakeJpeg({});
    struct Case {
        const char* Name;
        const std::string& Bytes;
        ReferenceParams Params;
    };
    ReferenceParams colourMap;
    colourMap.Quantize = true;
    colourMap.Colors = 64;
    for (const Case& c : {Case{"not quantised", grey, ReferenceParams{.Out = JCS_GRAYSCALE}},
                          Case{"colour map", colour, colourMap}}) {
        SCOPED_TRACE(c.Name);
        ReferenceParams params = c.Params;
        bool installed = true;
        params.Started = [&installed](j_decompress_ptr info) { installed = JpegGreyDither::Install(info) != nullptr; };
        DecodeReference(c.Bytes, params);
        EXPECT_FALSE(installed);
    }
}

}
