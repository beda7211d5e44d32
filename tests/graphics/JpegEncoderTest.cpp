// The libjpeg encoder glue: a failure raises EJPEG with libjpeg's code
// rather than writing a stream.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include <jerror.h>

#include "platform/graphics/JpegEncoder.h"
#include "platform/rtl/Exception.h"

namespace {

TEST(JpegEncoder, EmptyImageRaisesInsteadOfWritingAStream)
{
    JpegEncoder encoder;
    try {
        encoder.Encode(0, 0, 80, [](int) -> const std::uint8_t* { return nullptr; });
        FAIL() << "no exception";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Code(), JERR_EMPTY_IMAGE);
    }
}

}
