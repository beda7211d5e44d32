/*
 * Checks GradientStep, which mixes two colours channel by channel at one of 256 steps, and
 * MakeGradientRamp, which lays all 256 steps out in a 32-bit bitmap one pixel high or one pixel
 * wide.
 */
#include "components/shinebutton/ShineGradient.h"

#include <gtest/gtest.h>

#include "platform/graphics/TBitmap.h"

namespace {

// Each channel moves away from From by the difference times Step / 255, with the fraction dropped.
// For example, 0xC8 going to 0 at step 128 moves 200 * 128 / 255 = 100.39, which is cut to 100 and
// leaves 100.
TEST(ShineGradient, StepsRunFromTheFirstColourToTheSecondTruncatingTowardZero)
{
    struct Case {
        std::uint32_t From, To;
        int Step;
        std::uint32_t Expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000, 128, 0x7F7F7F}, // 255 - 128 in each channel
        {0xC80000, 0x000000, 128, 0x640000}, // 200 - 100.39... gives 100, not 99
        {0x0000C8, 0x000000, 128, 0x000064}, // the same in the blue channel
        {0x000000, 0x00C800, 128, 0x006400}, // upward: 100.39... gives 100
        {0x123456, 0xABCDEF, 0, 0x123456}, // step 0 is the first colour
        {0x123456, 0xABCDEF, 255, 0xABCDEF}, // step 255 the second
        {0x405060, 0x405060, 77, 0x405060}, // equal ends: one colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientStep(c.From, c.To, c.Step), c.Expected) << std::hex << c.From << " -> " << c.To;
}

TEST(ShineGradient, TheRampIsOneRowOrOneColumnOf256Steps)
{
    for (bool vertical : {false, true}) {
        std::unique_ptr<TBitmap> ramp = MakeGradientRamp(0xFFFFFF, 0x000000, vertical);
        // With 32-bit pixels, each step can be read as one uint32 word.
        EXPECT_EQ(ramp->PixelFormat(), pf32bit);
        EXPECT_EQ(ramp->Width(), vertical ? 1 : 256);
        EXPECT_EQ(ramp->Height(), vertical ? 256 : 1);
        // The steps are sampled at both ends, next to both ends, and in the middle.
        for (int i : {0, 1, 128, 254, 255}) {
            const auto* word = vertical ? static_cast<const std::uint32_t*>(ramp->ScanLine(i))
                                        : static_cast<const std::uint32_t*>(ramp->ScanLine(0)) + i;
            EXPECT_EQ(*word, GradientStep(0xFFFFFF, 0, i)) << "step " << i << " vertical " << vertical;
        }
    }
}

}
