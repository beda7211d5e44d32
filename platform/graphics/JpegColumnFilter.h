#pragma once
// JpegColumnFilter: narrows a started libjpeg decompression to the pixel
// columns its reader takes (private to the graphics layer; JpegDecoder is
// its user).
//
// A decode that reads a few columns of every row (a picture stretched into
// a small tile) needs, of each row of blocks, only the blocks holding the
// samples of those columns, and those holding the neighbouring samples that
// smooth upsampling of a subsampled component blends in. Every block still
// has its coefficients decoded (the entropy coding leaves no choice), but the
// filter replaces each component's inverse transform with one that
// transforms only those blocks and writes 0 for the samples of the others.
// The columns read come out exactly as a whole decode gives them; every
// other pixel of a row is unspecified.
//
// Install after jpeg_start_decompress, before the first row is read; the
// filter must outlive every libjpeg call on the decompressor. It reaches its
// state from libjpeg's calls through the decompressor's progress monitor,
// which it takes over and passes every call on to. Install returns null,
// leaving the decompression as it was, when the filter would change nothing
// or cannot be sure of the result: the columns cover every block, the output
// is scaled or dithered (dithering carries every pixel into the next), an
// image buffered for several output passes, or a libjpeg whose internals it
// was not built for.

#include <memory>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

#include "platform/rtl/Export.h"

class RUPINAKO_API JpegColumnFilter {
public:
    // columns: the output columns that will be read (any order, repeats
    // allowed, those outside the picture ignored).
    static std::unique_ptr<JpegColumnFilter> Install(j_decompress_ptr info, const std::vector<int>& columns);
    ~JpegColumnFilter();
    JpegColumnFilter(const JpegColumnFilter&) = delete;
    JpegColumnFilter& operator=(const JpegColumnFilter&) = delete;

    // Per component, whether its block column is transformed: the blocks
    // holding the samples of the columns read, widened by one sample each
    // way for a component of fewer samples than the widest.
    static std::vector<bool> NeededBlocks(const jpeg_decompress_struct& info, int component,
                                          const std::vector<int>& columns);

private:
    struct Monitor;
    struct Component;
    friend struct JpegColumnFilterHooks;

    JpegColumnFilter();

    std::unique_ptr<Monitor> FMonitor;
    std::vector<Component> FComponents;   // by component index
};
