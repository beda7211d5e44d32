/*
 * Computes a linear colour ramp between two 32-bit words and stores it in a one-pixel-thick 32-bit
 * DIB, one pixel per step. GradientStep interpolates the three low bytes separately, and
 * MakeGradientRamp calls it for every step along the chosen axis.
 */
#include "components/shinebutton/ShineGradient.h"

#include <algorithm>

#include "platform/graphics/TBitmap.h"

std::uint32_t GradientStep(std::uint32_t from, std::uint32_t to, int step)
{
    // A step out of range is pinned to an end, so -5 gives from and a huge step gives to.
    step = std::clamp(step, 0, GradientSteps - 1);
    // The top byte is never set, so it is always 0 in the result.
    std::uint32_t word = 0;
    for (int shift : {16, 8, 0}) {
        const int c = static_cast<int>(from >> shift & 0xFF);
        const int g = static_cast<int>(to >> shift & 0xFF);
        // C++ integer division truncates toward zero, as the ramp needs:
        // 200 -> 0 at step 128 is 200 - 100, not 200 - 101.
        const int value = c + (g - c) * step / (GradientSteps - 1);
        word |= static_cast<std::uint32_t>(value) << shift;
    }
    return word;
}

std::unique_ptr<TBitmap> MakeGradientRamp(std::uint32_t from, std::uint32_t to, bool vertical)
{
    auto ramp = std::make_unique<TBitmap>();
    // A 32-bit DIB lets ScanLine rows be written directly as words.
    ramp->SetHandleType(bmDIB);
    ramp->SetPixelFormat(pf32bit);
    if (vertical) {
        ramp->SetWidth(1);
        ramp->SetHeight(GradientSteps);
        for (int i = 0; i < GradientSteps; ++i)
            static_cast<std::uint32_t*>(ramp->ScanLine(i))[0] = GradientStep(from, to, i);
    } else {
        ramp->SetWidth(GradientSteps);
        ramp->SetHeight(1);
        auto* row = static_cast<std::uint32_t*>(ramp->ScanLine(0));
        for (int i = 0; i < GradientSteps; ++i)
            row[i] = GradientStep(from, to, i);
    }
    return ramp;
}
