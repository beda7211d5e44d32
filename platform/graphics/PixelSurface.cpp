/*
 * Reads and writes single pixels of a TPixelSurface in its 32, 24, 8 and 1 bit formats as
 * 0x00RRGGBB words; palette surfaces go through Palette when read and through NearestPaletteIndex
 * when written, and PaddedRowBytes sizes their rows.
 */
#include "platform/graphics/PixelSurface.h"

#include <cstring>
#include <limits>

std::uint32_t ReadPixelWord(const TPixelSurface& surface, int x, int y)
{
    const std::uint8_t* row = surface.Row(y);
    int index;
    switch (surface.BitsPerPixel) {
    case 32: {
        std::uint32_t word;
        std::memcpy(&word, row + 4 * static_cast<std::ptrdiff_t>(x), 4);
        return word & 0xFFFFFF;
    }
    case 24:
        return BgrWord(row + 3 * static_cast<std::ptrdiff_t>(x));
    case 8:
        index = row[x];
        break;
    // Any depth other than 32, 24 or 8 is read as one bit a pixel: x = 10 takes byte 1, shifted
    // right by 5.
    default:
        index = (row[x >> 3] >> (7 - (x & 7))) & 1;
        break;
    }
    // An index past PaletteSize, so every index of an empty palette, reads as black.
    return index < surface.PaletteSize ? surface.Palette[index] & 0xFFFFFF : 0;
}

void WritePixelWord(const TPixelSurface& surface, int x, int y, std::uint32_t word)
{
    std::uint8_t* row = surface.Row(y);
    switch (surface.BitsPerPixel) {
    case 32:
        word &= 0xFFFFFF;
        std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(x), &word, 4);
        return;
    case 24: {
        std::uint8_t* p = row + 3 * static_cast<std::ptrdiff_t>(x);
        p[0] = static_cast<std::uint8_t>(word);
        p[1] = static_cast<std::uint8_t>(word >> 8);
        p[2] = static_cast<std::uint8_t>(word >> 16);
        return;
    }
    case 8:
        row[x] = static_cast<std::uint8_t>(NearestPaletteIndex(surface.Palette, surface.PaletteSize, word));
        return;
    default: {
        // The mask picks the pixel's bit, most significant first; the byte's other seven pixels
        // are kept.
        int bit = NearestPaletteIndex(surface.Palette, surface.PaletteSize, word) & 1;
        std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>(bit ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask));
        return;
    }
    }
}

int NearestPaletteIndex(const std::uint32_t* palette, int size, std::uint32_t word)
{
    int best = 0;
    // Starting at the maximum, the first entry always wins; the strict comparison keeps the lowest
    // index among equals, and an exact match stops the search.
    long bestDistance = std::numeric_limits<long>::max();
    int r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
    for (int i = 0; i < size; ++i) {
        int dr = static_cast<int>((palette[i] >> 16) & 0xFF) - r;
        int dg = static_cast<int>((palette[i] >> 8) & 0xFF) - g;
        int db = static_cast<int>(palette[i] & 0xFF) - b;
        long distance = static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return best;
}

std::int64_t PaddedRowBytes(std::int64_t width, int bitsPerPixel)
{
    // Width is capped at 32 bits, so width × bitsPerPixel cannot overflow 64 bits.
    if (width < 0 || width > std::numeric_limits<std::int32_t>::max())
        return -1;
    // Rounds bits up to whole 32-bit words: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8
    // words, 32 bytes.
    std::int64_t bytes = (width * bitsPerPixel + 31) / 32 * 4;
    return bytes > std::numeric_limits<std::int32_t>::max() ? -1 : bytes;
}
