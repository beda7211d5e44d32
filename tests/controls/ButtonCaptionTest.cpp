/*
 * Checks that push buttons and speed buttons draw their caption in the font's colour, and in grey
 * once disabled, by painting each button into a plain pixel buffer and counting coloured pixels.
 * CheckCaption runs one sequence on either class. It paints a bare face first, and that face's
 * grey count is the baseline the disabled caption must exceed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/controls/TButton.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/TFont.h"

namespace {

// Paints control into a buffer of its own size and counts its blue pixels
// (blue well above red and green) and its dark grey ones (equal channels
// below 0xA0).
struct Painted {
    int Blue = 0;
    int Grey = 0;
};

Painted Paint(TControl& control)
{
    const int w = control.Width(), h = control.Height();
    // Fill colour 0x123456 gives blue minus max(red, green) = 0x56 - 0x34 = 0x22, not above 0x60,
    // and its channels differ, so unpainted pixels count as neither blue nor grey.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0x123456);
    TPixelSurface surface;
    surface.Bits = reinterpret_cast<std::uint8_t*>(pixels.data());
    surface.Width = w;
    surface.Height = h;
    surface.Stride = w * 4;
    control.PaintOnSurface(surface, {0, 0}, {0, 0, w, h});
    Painted p;
    for (std::uint32_t px : pixels) {
        const int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
        // Each comparison adds 1 or 0 per pixel.
        p.Blue += b - std::max(r, g) > 0x60;
        p.Grey += r == g && g == b && r < 0xA0;
    }
    return p;
}

template <class T> void CheckCaption()
{
    T button(nullptr);
    button.SetBounds(0, 0, 80, 26);
    button.Font()->SetColor(clBlue);
    const Painted face = Paint(button);
    // A caption-less face draws nothing in the font colour, so any blue counted later comes from
    // the caption.
    EXPECT_EQ(face.Blue, 0);
    button.SetCaption("&Open");
    EXPECT_GT(Paint(button).Blue, 20) << "the caption is drawn in the font's colour";
    button.SetEnabled(false);
    const Painted disabled = Paint(button);
    EXPECT_EQ(disabled.Blue, 0);
    EXPECT_GT(disabled.Grey, face.Grey + 20) << "a disabled caption is grey";
}

TEST(ButtonCaption, PushButtonDrawsItsCaption)
{
    CheckCaption<TButton>();
}
TEST(ButtonCaption, SpeedButtonDrawsItsCaption)
{
    CheckCaption<TSpeedButton>();
}

}
