/*
 * Turns pixel lists into one flag a pixel (PixelMarks), then those flags into the blocks of a
 * component side that hold the samples they read (SampledBlocks).
 */
#include "platform/graphics/SampledBlocks.h"

#include <algorithm>
#include <cstdint>

std::vector<bool> PixelMarks(const std::vector<int>& pixels, JDIMENSION size)
{
    std::vector<bool> marks(size, false);
    for (int p : pixels)
        if (p >= 0 && static_cast<JDIMENSION>(p) < size)
            marks[static_cast<std::size_t>(p)] = true;
    return marks;
}

std::vector<bool> SampledBlocks(
    const std::vector<bool>& read, int samples, int maxSamples, JDIMENSION componentSize, JDIMENSION blocks)
{
    std::vector<bool> needed(blocks, false);
    if (componentSize == 0)
        return needed;
    // A subsampled side also takes the sample on either side; a side at full sampling takes only
    // its own.
    const std::int64_t margin = samples == maxSamples ? 0 : 1;
    const auto lastSample = static_cast<std::int64_t>(componentSize) - 1;
    for (std::size_t p = 0; p < read.size(); ++p) {
        if (!read[p])
            continue;
        // With samples 1 and maxSamples 2, pixel 5 takes sample 2 and samples 1 to 3, all in block
        // 0.
        const std::int64_t sample = static_cast<std::int64_t>(p) * samples / maxSamples;
        const std::int64_t first = std::max<std::int64_t>(0, sample - margin);
        const std::int64_t last = std::min(lastSample, sample + margin);
        for (std::int64_t block = first / DCTSIZE; block <= last / DCTSIZE && block < blocks; ++block)
            needed[static_cast<std::size_t>(block)] = true;
    }
    return needed;
}
