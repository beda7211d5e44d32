#include "platform/graphics/JpegGreyDither.h"

#include <cstdint>
#include <type_traits>
#include <vector>

#include <jerror.h>

// The quantiser's entry points are declared by libjpeg's internal header,
// as for the block filter; built for libjpeg-turbo 2.x, whose one-pass
// quantiser dithers as below. With any other libjpeg its own stays.
#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER >= 2000000 && \
    LIBJPEG_TURBO_VERSION_NUMBER < 3000000 && JPEG_LIB_VERSION < 70 && BITS_IN_JSAMPLE == 8
#include <jpegint.h>
#define RUPINAKO_JPEG_GREY_DITHER 1
#else
#define RUPINAKO_JPEG_GREY_DITHER 0
#endif

struct JpegGreyDither::Quantizer {
#if RUPINAKO_JPEG_GREY_DITHER
    jpeg_color_quantizer Base{};   // first, so that libjpeg's pointer is this object
#endif
    // Per sample value with the error carried in, -256 ... 511 (Offset
    // added), clamped to 0 ... 255 as libjpeg clamps it: the index of its
    // colour, and the sample less that colour's value. An error is at most
    // half the widest gap between colours, 128, and the sample it moves at
    // most 16/16 of that, so that every sum lies in the table.
    static constexpr int Offset = 256;
    std::uint8_t Index[3 * 256] = {};
    int Error[3 * 256] = {};
    // The errors carried into the next row, 16 times as large, one a column
    // and one more either side (JpegGreyDither's FBelow); libjpeg keeps
    // them in 16 bits.
    std::int16_t* Below = nullptr;
    bool OddRow = false;   // this row runs right to left
};

namespace {

constexpr int MaxSample = 255;

// libjpeg's colour map for n evenly spaced grey levels, and the largest
// sample that goes to level j of them.
int LevelValue(int j, int levels)
{
    return (j * MaxSample + (levels - 1) / 2) / (levels - 1);
}

int LargestSampleOf(int j, int levels)
{
    return ((2 * j + 1) * MaxSample + (levels - 1)) / (2 * (levels - 1));
}

}

#if RUPINAKO_JPEG_GREY_DITHER

struct JpegGreyDitherHooks {
    static JpegGreyDither::Quantizer& Self(j_decompress_ptr info)
    {
        return *reinterpret_cast<JpegGreyDither::Quantizer*>(info->cquantize);
    }

    // Each row: the error of the pixel before (7/16), and of the three below
    // it in the row above (3/16, 5/16, 1/16, summed there), added to the
    // sample; the nearest colour's index out; what it misses carried on.
    static void Quantize(j_decompress_ptr info, JSAMPARRAY input, JSAMPARRAY output, int rows)
    {
        JpegGreyDither::Quantizer& q = Self(info);
        const auto width = static_cast<std::ptrdiff_t>(info->output_width);
        for (int row = 0; row < rows; ++row) {
            const JSAMPLE* in = input[row];
            JSAMPLE* out = output[row];
            std::int16_t* below = q.Below;
            std::ptrdiff_t step = 1;
            if (q.OddRow) {
                in += width - 1;
                out += width - 1;
                below += width + 1;
                step = -1;
            }
            int error = 0, belowError = 0, belowPrevious = 0;
            for (std::ptrdiff_t n = width; n > 0; --n) {
                // Arithmetic shift, as libjpeg's RIGHT_SHIFT.
                const int sample = ((error + below[step] + 8) >> 4) + *in + JpegGreyDither::Quantizer::Offset;
                *out = q.Index[sample];
                error = q.Error[sample];
                const int next = error;
                below[0] = static_cast<std::int16_t>(belowPrevious + 3 * error);
                belowPrevious = belowError + 5 * error;
                belowError = next;
                error *= 7;
                in += step;
                out += step;
                below += step;
            }
            below[0] = static_cast<std::int16_t>(belowPrevious);
            q.OddRow = !q.OddRow;
        }
    }

    static void FinishPass(j_decompress_ptr) {}

    // Another pass or colour map was never asked for when it was installed.
    static void StartPass(j_decompress_ptr info, boolean) { ERREXIT(info, JERR_NOT_COMPILED); }
    static void NewColorMap(j_decompress_ptr info) { ERREXIT(info, JERR_NOT_COMPILED); }
};

#endif

JpegGreyDither::JpegGreyDither() = default;

JpegGreyDither::~JpegGreyDither() = default;

std::unique_ptr<JpegGreyDither> JpegGreyDither::Install(j_decompress_ptr info)
{
#if RUPINAKO_JPEG_GREY_DITHER
    static_assert(std::is_standard_layout_v<Quantizer>, "libjpeg's pointer to the quantiser must be the object's");
    // One output component is always quantised in one pass.
    if (info->global_state != DSTATE_SCANNING || !info->cquantize || !info->quantize_colors ||
        info->buffered_image || info->dither_mode != JDITHER_FS ||
        info->out_color_components != 1 || info->output_scanline != 0 || !info->colormap ||
        info->actual_number_of_colors < 2 || info->actual_number_of_colors > 256)
        return nullptr;
    const int levels = info->actual_number_of_colors;
    for (int j = 0; j < levels; ++j)
        if (info->colormap[0][j] != LevelValue(j, levels))
            return nullptr;
    std::unique_ptr<JpegGreyDither> dither(new JpegGreyDither);
    auto q = std::make_unique<Quantizer>();
    // Each sample goes to the first level whose largest sample it does
    // not pass.
    int level = 0;
    for (int sample = 0; sample <= MaxSample; ++sample) {
        while (sample > LargestSampleOf(level, levels))
            ++level;
        q->Index[Quantizer::Offset + sample] = static_cast<std::uint8_t>(level);
        q->Error[Quantizer::Offset + sample] = sample - LevelValue(level, levels);
    }
    for (int i = 0; i < Quantizer::Offset; ++i) {
        q->Index[i] = q->Index[Quantizer::Offset];
        q->Error[i] = q->Error[Quantizer::Offset];
        q->Index[2 * Quantizer::Offset + i] = q->Index[Quantizer::Offset + MaxSample];
        q->Error[2 * Quantizer::Offset + i] = q->Error[Quantizer::Offset + MaxSample];
    }
    dither->FBelow.assign(static_cast<std::size_t>(info->output_width) + 2, 0);
    q->Below = dither->FBelow.data();
    q->Base.start_pass = JpegGreyDitherHooks::StartPass;
    q->Base.color_quantize = JpegGreyDitherHooks::Quantize;
    q->Base.finish_pass = JpegGreyDitherHooks::FinishPass;
    q->Base.new_color_map = JpegGreyDitherHooks::NewColorMap;
    info->cquantize = &q->Base;
    dither->FQuantizer = std::move(q);
    return dither;
#else
    (void)info;
    return nullptr;
#endif
}
