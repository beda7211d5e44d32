#pragma once
// SampledBlocks: which blocks along one side of a JPEG component hold the
// samples that the output pixels read are made from (private to the
// graphics layer; the sparse coefficient arrays and the block filter of
// fitted decodes both keep exactly these blocks).
//
// PixelMarks turns a list of pixels (any order, repeats allowed, those
// outside 0 .. size-1 ignored) into one flag a pixel. SampledBlocks takes
// those flags for one side of the picture: output pixel p takes the
// component's sample p × samples / maxSamples (samples: the component's
// sampling factor on that side, maxSamples: the largest of all components),
// and smooth upsampling of a subsampled side also blends in the sample on
// either side (a box upsampling by 3 or 4 takes none, and is covered
// alike). It marks, of blocks blocks (8 samples each), those that hold a
// sample taken among the componentSize samples the component has. Neither
// fails.

#include <vector>

#include <cstdio>
#include <jpeglib.h>

std::vector<bool> PixelMarks(const std::vector<int>& pixels, JDIMENSION size);
std::vector<bool> SampledBlocks(
    const std::vector<bool>& read, int samples, int maxSamples, JDIMENSION componentSize, JDIMENSION blocks);
