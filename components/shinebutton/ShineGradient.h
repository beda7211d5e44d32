#pragma once
// The two-colour ramp of a shine button's gradient background.
//
// GradientStep: step i (0 .. 255) of the ramp from `from` to `to`, both
// 0x00RRGGBB pixel words: per channel from + ((to - from) * i) / 255 in
// signed arithmetic, the division truncating toward zero, so step 0 is
// exactly `from` and step 255 exactly `to`. Steps outside 0 .. 255 are
// clamped to it.
// MakeGradientRamp: a new 32-bit device-independent bitmap of the 256
// steps, written through its rows: 1 x 256 (step i in row i) when vertical,
// 256 x 1 (step i in column i) otherwise. The caller owns it; stretching it
// over a rectangle repeats or drops steps and never blends them.

#include <cstdint>
#include <memory>

#include "platform/rtl/Export.h"

class TBitmap;

constexpr int GradientSteps = 256;

RUPINAKO_API std::uint32_t GradientStep(std::uint32_t from, std::uint32_t to, int step);
RUPINAKO_API std::unique_ptr<TBitmap> MakeGradientRamp(std::uint32_t from, std::uint32_t to, bool vertical);
