#include "platform/graphics/JpegBlockFilter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <jerror.h>

#include "platform/graphics/SampledBlocks.h"

// The filter reaches into libjpeg's inverse-transform module, whose layout
// only the library's internal header gives. It is built for libjpeg-turbo
// 2.x, whose coefficient controllers hand each block's transform the
// column it fills, counted from the first column decoded (the picture's
// left edge, as nothing here crops); with any other libjpeg the
// decompression stays whole.
#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER >= 2000000 && \
    LIBJPEG_TURBO_VERSION_NUMBER < 3000000 && JPEG_LIB_VERSION < 70
#include <jpegint.h>
#define RUPINAKO_JPEG_BLOCK_FILTER 1
#else
#define RUPINAKO_JPEG_BLOCK_FILTER 0
#endif

// The progress monitor the filter puts in front of the decompressor's own:
// libjpeg's calls find the filter through it.
struct JpegBlockFilter::Monitor {
    jpeg_progress_mgr Base{};   // first, so that libjpeg's pointer is this object
    JpegBlockFilter* Self = nullptr;
    jpeg_progress_mgr* Next = nullptr;   // the decompressor's own; may be null
};

// The blocks of a file of one scan holding every component whose
// coefficients the entropy decoder need not keep: those not transformed.
// It decodes them as it does the blocks of skipped rows, keeping nothing
// (the coefficient controller zeroes the blocks before each MCU).
struct JpegBlockFilter::McuSkip {
#if RUPINAKO_JPEG_BLOCK_FILTER
    boolean (*Original)(j_decompress_ptr, JBLOCKROW*) = nullptr;
#endif
    JDIMENSION PerRow = 0;
    JDIMENSION Decoded = 0;   // MCUs decoded so far, in order
    bool Lost = false;        // the count no longer matches libjpeg's row: keep all
    // Bit b set for block b of an MCU (the order of the decoder's blocks)
    // when it lies in a column transformed, per MCU column; and when it lies
    // in a row transformed, for MCU row Row (none yet: no MCU row has it).
    std::vector<std::uint16_t> ColumnBlocks;
    JDIMENSION Row = ~JDIMENSION{0};
    std::uint16_t RowBlocks = 0;
};

struct JpegBlockFilter::Component {
#if RUPINAKO_JPEG_BLOCK_FILTER
    inverse_DCT_method_ptr Original = nullptr;
#endif
    // Per block column and per block row, 1 when its blocks are transformed.
    std::vector<std::uint8_t> Needed;
    std::vector<std::uint8_t> NeededRows;
    // The MCU row the last call filled, and its first block row's output rows.
    JDIMENSION McuRow = 0;
    JSAMPARRAY FirstRow = nullptr;
};

#if RUPINAKO_JPEG_BLOCK_FILTER

struct JpegBlockFilterHooks {
    static JpegBlockFilter::Monitor& MonitorOf(j_common_ptr common)
    {
        return *reinterpret_cast<JpegBlockFilter::Monitor*>(common->progress);
    }

    // Passes the call on to the decompressor's own monitor, as if it were
    // still the one installed (it finds its own state through the pointer).
    static void Progress(j_common_ptr common)
    {
        JpegBlockFilter::Monitor& monitor = MonitorOf(common);
        jpeg_progress_mgr* next = monitor.Next;
        if (!next || !next->progress_monitor)
            return;
        next->pass_counter = monitor.Base.pass_counter;
        next->pass_limit = monitor.Base.pass_limit;
        next->completed_passes = monitor.Base.completed_passes;
        next->total_passes = monitor.Base.total_passes;
        common->progress = next;
        (*next->progress_monitor)(common);
        common->progress = &monitor.Base;
    }

    // Whether the block of component whose samples go to output (sample
    // rows) of the MCU row c.McuRow is in a row of blocks that is read. An
    // MCU row holds v_samp_factor block rows of each component, in a scan of
    // several components and in one of a component alone. A call above the
    // MCU row's first block row, between block rows or past the picture is
    // taken as read.
    static bool RowNeeded(const JpegBlockFilter::Component& c, const jpeg_component_info& component,
                          JSAMPARRAY output)
    {
        const std::ptrdiff_t below = output - c.FirstRow;
        if (below < 0 || below % DCTSIZE != 0)
            return true;
        const std::uint64_t row = std::uint64_t{c.McuRow} * static_cast<unsigned>(component.v_samp_factor) +
            static_cast<std::uint64_t>(below / DCTSIZE);
        return row >= c.NeededRows.size() || c.NeededRows[row];
    }

    // A block's inverse transform: libjpeg's own for a block that is read,
    // zero samples for any other (cheaper than the transform, and never
    // left over from an earlier row).
    static void InverseDct(j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR block,
                           JSAMPARRAY output, JDIMENSION column)
    {
        if (info->progress->progress_monitor != Progress)
            ERREXIT(info, JERR_NOT_COMPILED);   // someone replaced the monitor: the state is gone
        JpegBlockFilter::Component& c =
            MonitorOf(reinterpret_cast<j_common_ptr>(info)).Self->FComponents[component->component_index];
        // The first call of an MCU row fills its first block row.
        if (!c.FirstRow || info->output_iMCU_row != c.McuRow) {
            c.McuRow = info->output_iMCU_row;
            c.FirstRow = output;
        }
        const JDIMENSION blockColumn = column / DCTSIZE;
        if (blockColumn >= c.Needed.size() || (c.Needed[blockColumn] && RowNeeded(c, *component, output))) {
            (*c.Original)(info, component, block, output, column);
            return;
        }
        constexpr std::uint64_t zero = 0;
        static_assert(sizeof(zero) == DCTSIZE);
#pragma GCC unroll 8
        for (int row = 0; row < DCTSIZE; ++row)
            std::memcpy(output[row] + column, &zero, DCTSIZE);
    }

    // Calls block(bit, component, x, y) for each block of an MCU of the
    // scan, in the decoder's order: bit is its place there, x and y where
    // it lies in the component's MCU. False when the MCU's blocks are laid
    // out otherwise than libjpeg-turbo 2.x lays them (h x v blocks of each
    // component, row by row, at most 10 in all, as bits fit).
    template <class Block>
    static bool ForEachBlock(const jpeg_decompress_struct& info, Block block)
    {
        int first = 0;   // the component's first block in the MCU
        for (int i = 0; i < info.comps_in_scan; ++i) {
            const jpeg_component_info& c = *info.cur_comp_info[i];
            if (c.MCU_blocks != c.MCU_width * c.MCU_height || first + c.MCU_blocks > D_MAX_BLOCKS_IN_MCU)
                return false;
            for (int y = 0; y < c.MCU_height; ++y)
                for (int x = 0; x < c.MCU_width; ++x)
                    block(first + y * c.MCU_width + x, c, x, y);
            first += c.MCU_blocks;
        }
        return first == info.blocks_in_MCU && first <= 16;
    }

    // The blocks of MCU row row that lie in a row of blocks transformed.
    static std::uint16_t RowBlocks(const JpegBlockFilter& filter, const jpeg_decompress_struct& info, JDIMENSION row)
    {
        std::uint16_t bits = 0;
        ForEachBlock(info, [&](int bit, const jpeg_component_info& c, int, int y) {
            const std::vector<std::uint8_t>& needed = filter.FComponents[static_cast<std::size_t>(c.component_index)]
                                                          .NeededRows;
            const std::size_t blockRow = std::size_t{row} * static_cast<std::size_t>(c.MCU_height) +
                static_cast<std::size_t>(y);
            if (blockRow < needed.size() && needed[blockRow])
                bits = static_cast<std::uint16_t>(bits | 1u << bit);
        });
        return bits;
    }

    // The entropy decoder's MCU entry: a block that is not transformed is
    // decoded keeping nothing (as libjpeg decodes the MCUs of rows it
    // skips). MCUs come in raster order, one call each; an MCU is counted
    // once decoded, so that a call that suspends is not.
    static boolean DecodeMcu(j_decompress_ptr info, JBLOCKROW* data)
    {
        if (info->progress->progress_monitor != Progress)
            ERREXIT(info, JERR_NOT_COMPILED);
        const JpegBlockFilter& filter = *MonitorOf(reinterpret_cast<j_common_ptr>(info)).Self;
        JpegBlockFilter::McuSkip& skip = *filter.FSkip;
        JBLOCKROW kept[D_MAX_BLOCKS_IN_MCU];
        if (data && !skip.Lost) {
            const JDIMENSION row = skip.Decoded / skip.PerRow;
            if (row != info->input_iMCU_row) {
                skip.Lost = true;
            } else {
                if (row != skip.Row) {
                    skip.Row = row;
                    skip.RowBlocks = RowBlocks(filter, *info, row);
                }
                const unsigned transformed = skip.ColumnBlocks[skip.Decoded % skip.PerRow] & skip.RowBlocks;
                for (int block = 0; block < info->blocks_in_MCU; ++block)
                    kept[block] = transformed >> block & 1 ? data[block] : nullptr;
                data = kept;
            }
        }
        const boolean decoded = (*skip.Original)(info, data);
        if (decoded)
            ++skip.Decoded;
        return decoded;
    }
};

#endif

JpegBlockFilter::JpegBlockFilter() = default;

JpegBlockFilter::~JpegBlockFilter() = default;

std::unique_ptr<JpegBlockFilter> JpegBlockFilter::Install(j_decompress_ptr info, const std::vector<int>& columns,
                                                           const std::vector<int>& rows)
{
#if RUPINAKO_JPEG_BLOCK_FILTER
    if (info->global_state != DSTATE_SCANNING || !info->idct || info->quantize_colors || info->buffered_image ||
        info->scale_num != info->scale_denom || info->output_width != info->image_width)
        return nullptr;
    std::unique_ptr<JpegBlockFilter> filter(new JpegBlockFilter);
    filter->FComponents.resize(static_cast<std::size_t>(info->num_components));
    bool narrows = false;
    const std::vector<bool> columnMarks = PixelMarks(columns, info->image_width);
    const std::vector<bool> rowMarks = PixelMarks(rows, info->image_height);
    for (int i = 0; i < info->num_components; ++i) {
        const jpeg_component_info& c = info->comp_info[i];
        if (c.DCT_scaled_size != DCTSIZE || !info->idct->inverse_DCT[i])
            return nullptr;
        const std::vector<bool> needed = SampledBlocks(
            columnMarks, c.h_samp_factor, info->max_h_samp_factor, c.downsampled_width, c.width_in_blocks);
        const std::vector<bool> neededRows = SampledBlocks(
            rowMarks, c.v_samp_factor, info->max_v_samp_factor, c.downsampled_height, c.height_in_blocks);
        Component& component = filter->FComponents[static_cast<std::size_t>(i)];
        component.Original = info->idct->inverse_DCT[i];
        component.Needed.assign(needed.begin(), needed.end());
        component.NeededRows.assign(neededRows.begin(), neededRows.end());
        narrows = narrows || std::find(needed.begin(), needed.end(), false) != needed.end() ||
            std::find(neededRows.begin(), neededRows.end(), false) != neededRows.end();
    }
    if (!narrows)
        return nullptr;
    filter->FMonitor = std::make_unique<Monitor>();
    filter->FMonitor->Self = filter.get();
    filter->FMonitor->Next = info->progress;
    filter->FMonitor->Base.progress_monitor = JpegBlockFilterHooks::Progress;
    if (info->progress) {
        filter->FMonitor->Base.pass_counter = info->progress->pass_counter;
        filter->FMonitor->Base.pass_limit = info->progress->pass_limit;
        filter->FMonitor->Base.completed_passes = info->progress->completed_passes;
        filter->FMonitor->Base.total_passes = info->progress->total_passes;
    }
    info->progress = &filter->FMonitor->Base;
    for (int i = 0; i < info->num_components; ++i)
        info->idct->inverse_DCT[i] = JpegBlockFilterHooks::InverseDct;
    // Huffman-coded files of one scan holding every component, not yet
    // begun: their MCUs hold h x v blocks of each component, in raster
    // order. (libjpeg's arithmetic decoder is left alone.)
    if (!jpeg_has_multiple_scans(info) && !info->arith_code && info->comps_in_scan == info->num_components &&
        info->num_components > 1 && info->input_iMCU_row == 0 && info->MCUs_per_row > 0 && info->entropy &&
        info->entropy->decode_mcu) {
        auto skip = std::make_unique<McuSkip>();
        skip->ColumnBlocks.assign(info->MCUs_per_row, 0);
        bool laidOut = true;
        for (JDIMENSION column = 0; column < info->MCUs_per_row && laidOut; ++column)
            laidOut = JpegBlockFilterHooks::ForEachBlock(*info, [&](int bit, const jpeg_component_info& c, int x, int) {
                const std::vector<std::uint8_t>& needed =
                    filter->FComponents[static_cast<std::size_t>(c.component_index)].Needed;
                const std::size_t blockColumn = std::size_t{column} * static_cast<std::size_t>(c.MCU_width) +
                    static_cast<std::size_t>(x);
                if (blockColumn < needed.size() && needed[blockColumn])
                    skip->ColumnBlocks[column] = static_cast<std::uint16_t>(skip->ColumnBlocks[column] | 1u << bit);
            });
        if (laidOut) {
            skip->Original = info->entropy->decode_mcu;
            skip->PerRow = info->MCUs_per_row;
            filter->FSkip = std::move(skip);
            info->entropy->decode_mcu = JpegBlockFilterHooks::DecodeMcu;
        }
    }
    return filter;
#else
    (void)info;
    (void)columns;
    (void)rows;
    return nullptr;
#endif
}
