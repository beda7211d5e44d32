/*
 * Per-pixel effects for the shine button's state glyphs, worked on 32-bit bitmaps row by row
 * through their scan lines. Each public function checks the format first, and for the two-bitmap
 * functions that source matches image's size, and returns untouched otherwise. The helpers split
 * and rebuild 0x00RRGGBB words, and ApplyColorEffect runs Mix on each channel.
 */
#include "components/shinebutton/StateGlyphEffects.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/graphics/TBitmap.h"

namespace {

// Masks off bits 24..31, so key tests and written colours look only at the red, green and blue
// bytes.
constexpr std::uint32_t ColorBits = 0x00FFFFFF;

bool Is32Bit(const TBitmap& b)
{
    // pfDevice is taken as 32-bit too; any other format makes the public functions return without
    // touching the image.
    return b.PixelFormat() == pf32bit || b.PixelFormat() == pfDevice;
}

std::uint32_t* Row(TBitmap& b, int y)
{
    return static_cast<std::uint32_t*>(b.ScanLine(y));
}
const std::uint32_t* Row(const TBitmap& b, int y)
{
    return static_cast<const std::uint32_t*>(b.ScanLine(y));
}

std::uint32_t Channel(std::uint32_t word, int shift)
{
    return (word >> shift) & 0xFF;
}

std::uint32_t Compose(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r << 16 | g << 8 | b;
}

// Channel arithmetic on 0..255 values, c from the pixel and k from the colour. Half of c=0, k=255
// gives 127, Quarter gives 765/4 = 191, and Add of 200 and 100 gives 255; Xor stays in range by
// itself.
std::uint32_t Mix(TColorEffect effect, std::uint32_t c, std::uint32_t k)
{
    switch (effect) {
    case TColorEffect::Xor: return c ^ k;
    case TColorEffect::Half: return (k + c) / 2;
    case TColorEffect::Quarter: return (3 * k + c) / 4;
    case TColorEffect::Add: return std::min<std::uint32_t>(k + c, 255);
    case TColorEffect::Grayscale: break;
    }
    return c;
}

}

void ApplyColorEffect(TBitmap& image, std::uint32_t key, TColorEffect effect, std::uint32_t color)
{
    if (image.Empty() || !Is32Bit(image))
        return;
    key &= ColorBits;
    for (int y = 0; y < image.Height(); ++y) {
        std::uint32_t* row = Row(image, y);
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = row[x];
            if ((p & ColorBits) == key)
                continue;
            const std::uint32_t r = Channel(p, 16), g = Channel(p, 8), b = Channel(p, 0);
            if (effect == TColorEffect::Grayscale) {
                // Integer mean, truncating: (30, 60, 91) gives 181/3 = 60 in all three channels.
                const std::uint32_t grey = (r + g + b) / 3;
                row[x] = Compose(grey, grey, grey);
            } else {
                row[x] = Compose(Mix(effect, r, Channel(color, 16)), Mix(effect, g, Channel(color, 8)),
                    Mix(effect, b, Channel(color, 0)));
            }
        }
    }
}

// A key pixel is part of the halo when one of its four direct neighbours
// (left, right, above, below) is a glyph pixel; with twoSteps, so are the
// key pixels directly next to such an edge pixel. All tests read source, so
// shine already painted never counts as glyph, and the result does not
// depend on the order of the scan.
void ApplyHalo(TBitmap& image, const TBitmap& source, std::uint32_t key, std::uint32_t shine, bool twoSteps)
{
    const int w = image.Width(), h = image.Height();
    if (image.Empty() || !Is32Bit(image) || !Is32Bit(source) || source.Width() != w || source.Height() != h)
        return;
    key &= ColorBits;
    shine &= ColorBits;
    struct TStep {
        int Dx, Dy;
    };
    constexpr TStep neighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Row pointers are fetched once per row up front, so the neighbour tests index plain arrays.
    std::vector<const std::uint32_t*> sourceRows(h);
    std::vector<std::uint32_t*> imageRows(h);
    for (int y = 0; y < h; ++y) {
        sourceRows[y] = Row(source, y);
        imageRows[y] = Row(image, y);
    }
    auto inside = [w, h](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
    auto isKey = [&](int x, int y) { return (sourceRows[y][x] & ColorBits) == key; };
    // A position outside the bitmap is never glyph, so the bitmap's border itself starts no halo.
    auto isGlyph = [&](int x, int y) { return inside(x, y) && !isKey(x, y); };
    auto touchesGlyph = [&](int x, int y) {
        return std::any_of(
            std::begin(neighbours), std::end(neighbours), [&](TStep s) { return isGlyph(x + s.Dx, y + s.Dy); });
    };
    auto paintIfKey = [&](int x, int y) {
        if (inside(x, y) && isKey(x, y))
            imageRows[y][x] = shine;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!isKey(x, y) || !touchesGlyph(x, y))
                continue;
            imageRows[y][x] = shine;
            // Example: a lone glyph pixel at (5,5) paints (4,5), (6,5), (5,4) and (5,6); with
            // twoSteps it also paints key pixels such as (3,5) and (4,4).
            if (twoSteps)
                for (TStep s : neighbours)
                    paintIfKey(x + s.Dx, y + s.Dy);
        }
    }
}

void ApplyMask(TBitmap& image, std::uint32_t key, std::uint32_t replacement)
{
    if (image.Empty() || !Is32Bit(image))
        return;
    key &= ColorBits;
    replacement &= ColorBits;
    // Example, 4 x 4: row 0 paints x = 1 and 3 (n = 1, 3). n reaches 4 and the extra step makes it
    // 5, so row 1 paints x = 0 and 2, giving a checkerboard. n also counts key pixels, so the
    // pattern depends on position only.
    const bool evenHeight = image.Height() % 2 == 0;
    unsigned n = 0;
    for (int y = 0; y < image.Height(); ++y) {
        std::uint32_t* row = Row(image, y);
        for (int x = 0; x < image.Width(); ++x) {
            if ((row[x] & ColorBits) != key && n % 2 == 1)
                row[x] = replacement;
            ++n;
        }
        if (evenHeight)
            ++n;
    }
}

void MakeEdgeMask(TBitmap& image, const TBitmap& source)
{
    const int w = image.Width(), h = image.Height();
    if (image.Empty() || !Is32Bit(image) || !Is32Bit(source) || source.Width() != w || source.Height() != h)
        return;
    constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF;
    // The image starts all black because the scan below only ever writes white.
    for (int y = 0; y < h; ++y)
        std::fill_n(Row(image, y), w, black);
    auto differ = [](std::uint32_t a, std::uint32_t b) { return ((a ^ b) & ColorBits) != 0; };
    // For the 2 x 2 block at (x, y), the first inner loop compares (x, y) with (x+1, y+1) and the
    // second compares (x+1, y) with (x, y+1); either difference makes D[x] white. A bitmap under 2
    // pixels wide or high stays all black.
    for (int y = 0; y <= h - 2; ++y) {
        const std::uint32_t* S = Row(source, y);
        const std::uint32_t* Sd = Row(source, y + 1);
        std::uint32_t* D = Row(image, y);
        for (int x = 0; x <= w - 2; ++x)
            if (differ(Sd[x + 1], S[x]))
                D[x] = white;
        for (int x = 1; x <= w - 1; ++x)
            if (differ(Sd[x - 1], S[x]))
                D[x - 1] = white;
    }
    image.SetMonochrome(true);
}
