#pragma once
// JpegGreyDither: libjpeg's Floyd-Steinberg dithering of greyscale output
// into its colour map, the same indices, in fewer steps a pixel (private to
// the graphics layer; JpegDecoder is its user).
//
// Greyscale output quantised to a colour map is dithered pixel after pixel:
// each carries its error into the next and into the row below, the rows
// alternating direction, so every pixel of a picture is quantised in turn.
// libjpeg's quantiser looks up the clamped sample, its colour index and the
// colour's value one after the other for every pixel. This one looks up
// the index and the error of each clamped sample in tables made once from
// the same colour map, and carries the error as libjpeg does, bit for bit:
// the indices are libjpeg's.
//
// Install after jpeg_start_decompress, before the first row is read; the
// object must outlive every libjpeg call on the decompressor. It takes the
// place of the decompressor's colour quantiser, whose calls find it through
// the decompressor's pointer to it. Install returns null, leaving the
// decompression as it was, for any other output (colour, ordered or no
// dithering, two passes, several output passes), or when the colour map is
// not the evenly spaced greys it was built for. Never fails otherwise.

#include <cstdint>
#include <memory>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

#include "platform/rtl/Export.h"

class RUPINAKO_API JpegGreyDither {
public:
    static std::unique_ptr<JpegGreyDither> Install(j_decompress_ptr info);
    ~JpegGreyDither();
    JpegGreyDither(const JpegGreyDither&) = delete;
    JpegGreyDither& operator=(const JpegGreyDither&) = delete;

private:
    struct Quantizer;
    friend struct JpegGreyDitherHooks;

    JpegGreyDither();

    std::unique_ptr<Quantizer> FQuantizer;
    std::vector<std::int16_t> FBelow;   // the errors carried into the next row
};
