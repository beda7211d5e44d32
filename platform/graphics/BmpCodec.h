#pragma once
// The BMP file format, read and written (private to the graphics layer;
// TBitmap is its user).
//
// DecodeBmp reads a whole BMP file image: core (12-byte), info (40), v2/v3
// (52, 56), v4 (108) and v5 (124) headers; 1, 4, 8, 16, 24 and 32 bits;
// uncompressed, RLE4, RLE8 and bit fields; bottom-up and top-down rows. The
// result holds top-down rows padded to 4 bytes in the layout of its
// BitsPerPixel (1, 8, 24 or 32; 4-bit files become 8, 16-bit files 24).
// Every size is checked before anything is allocated: at most 32768 pixels a
// side and 256 M pixels in all. Anything invalid or truncated raises
// EInvalidGraphic "ビットマップイメージが不正です".
//
// DecodeBmpFitted reads an open BMP file into its stretch to width × height
// (colour on colour, StretchMap.h): the same pixels, format and palette as
// DecodeBmp of the whole file and a stretch would give, and the same
// failures, reading only the rows the stretch takes (RLE data is decoded in
// one pass, keeping those rows). Its Image is empty for an empty picture.
//
// CheckBmpBound reads only the headers of a BMP file and raises the same
// EInvalidGraphic when its picture has a side longer than maxSide, or when
// it is run-length encoded, larger than RleFreePixels, and has more than
// RlePixelsPerByte pixels for each byte of its run-length data. A run sets at
// most 255 pixels with two bytes (127.5 a byte), so every file whose runs
// set its pixels passes; what fails leaves nearly all of a large picture to
// the skips and the end marker, which set nothing, so that a few bytes
// would stand for a picture of any size. Headers that DecodeBmp refuses are
// refused here too.
//
// EncodeBmp writes top-down rows of 1, 8, 24 or 32 bits as a bottom-up BMP
// with an info header (and the palette for 1 and 8 bits).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Export.h"

struct RUPINAKO_API TBmpImage {
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 32;
    std::ptrdiff_t RowBytes = 0;
    std::unique_ptr<std::uint8_t[]> Bits;   // Height rows of RowBytes, top row first
    std::vector<std::uint32_t> Palette;     // pixel words, for 1 and 8 bits
};

constexpr int MaxBitmapSide = 32768;
constexpr std::int64_t MaxBitmapPixels = std::int64_t{256} * 1024 * 1024;

struct RUPINAKO_API TBmpFitted {
    TBmpImage Image;
    int SourceWidth = 0;
    int SourceHeight = 0;
};

constexpr std::int64_t RleFreePixels = 256 * 256;
constexpr std::int64_t RlePixelsPerByte = 128;

class ReadableFile;

RUPINAKO_API TBmpImage DecodeBmp(std::string_view bytes);
// width and height are at least 1.
RUPINAKO_API TBmpFitted DecodeBmpFitted(ReadableFile& file, int width, int height);
RUPINAKO_API void CheckBmpBound(std::string_view bytes, int maxSide);
RUPINAKO_API std::string EncodeBmp(int width, int height, int bitsPerPixel, const std::uint8_t* bits,
    std::ptrdiff_t rowBytes, const std::vector<std::uint32_t>& palette);
