#pragma once
// JpegBlockFilter: narrows a started libjpeg decompression to the blocks
// that hold the pixels its reader takes (private to the graphics layer;
// JpegDecoder is its user).
//
// A decode that reads a few pixels of a few rows (a picture stretched into
// a small tile) needs, of each component, only the blocks holding the
// samples of those pixels, and those holding the neighbouring samples that
// smooth upsampling of a subsampled component blends in. Every block still
// has its coefficients decoded (the entropy coding leaves no choice), but the
// filter replaces each component's inverse transform with one that
// transforms only those blocks and writes 0 for the samples of the others.
// In a file of one scan it also has the entropy decoder keep no
// coefficient of a block that is not transformed.
// The pixels read come out exactly as a whole decode gives them; every
// other pixel is unspecified.
//
// The transform is told the column it fills; the row of blocks it learns
// from the output row counter of the decompressor (output_iMCU_row, the
// row of MCUs being put out) and how far below the first block row of that
// MCU row the rows it fills lie, the coefficient controller filling an MCU
// row from its top. A call it cannot place is transformed.
//
// Install after jpeg_start_decompress, before the first row is read; the
// filter must outlive every libjpeg call on the decompressor. It reaches its
// state from libjpeg's calls through the decompressor's progress monitor,
// which it takes over and passes every call on to. Install returns null,
// leaving the decompression as it was, when the filter would change nothing
// or cannot be sure of the result: the pixels cover every block, the output
// is scaled or dithered (dithering carries every pixel into the next), an
// image buffered for several output passes, or a libjpeg whose internals it
// was not built for.

#include <memory>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

#include "platform/rtl/Export.h"

class RUPINAKO_API JpegBlockFilter {
public:
    // columns and rows: the output pixels that will be read (any order,
    // repeats allowed, those outside the picture ignored).
    static std::unique_ptr<JpegBlockFilter> Install(j_decompress_ptr info, const std::vector<int>& columns,
                                                     const std::vector<int>& rows);
    ~JpegBlockFilter();
    JpegBlockFilter(const JpegBlockFilter&) = delete;
    JpegBlockFilter& operator=(const JpegBlockFilter&) = delete;

private:
    struct Monitor;
    struct McuSkip;
    struct Component;
    friend struct JpegBlockFilterHooks;

    JpegBlockFilter();

    std::unique_ptr<Monitor> FMonitor;
    std::vector<Component> FComponents;   // by component index
    std::unique_ptr<McuSkip> FSkip;        // null: the entropy decoder is untouched
};
