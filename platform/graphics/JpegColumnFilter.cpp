#include "platform/graphics/JpegColumnFilter.h"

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
#define RUPINAKO_JPEG_COLUMN_FILTER 1
#else
#define RUPINAKO_JPEG_COLUMN_FILTER 0
#endif

// The progress monitor the filter puts in front of the decompressor's own:
// libjpeg's calls find the filter through it.
struct JpegColumnFilter::Monitor {
    jpeg_progress_mgr Base{};   // first, so that libjpeg's pointer is this object
    JpegColumnFilter* Self = nullptr;
    jpeg_progress_mgr* Next = nullptr;   // the decompressor's own; may be null
};

struct JpegColumnFilter::Component {
#if RUPINAKO_JPEG_COLUMN_FILTER
    inverse_DCT_method_ptr Original = nullptr;
#endif
    // Per block column, 1 when its blocks are transformed.
    std::vector<std::uint8_t> Needed;
};

std::vector<bool> JpegColumnFilter::NeededBlocks(const jpeg_decompress_struct& info, int component,
                                                 const std::vector<int>& columns)
{
    const jpeg_component_info& c = info.comp_info[component];
    return SampledBlocks(PixelMarks(columns, info.image_width), c.h_samp_factor, info.max_h_samp_factor,
                         c.downsampled_width, c.width_in_blocks);
}

#if RUPINAKO_JPEG_COLUMN_FILTER

struct JpegColumnFilterHooks {
    static JpegColumnFilter::Monitor& MonitorOf(j_common_ptr common)
    {
        return *reinterpret_cast<JpegColumnFilter::Monitor*>(common->progress);
    }

    // Passes the call on to the decompressor's own monitor, as if it were
    // still the one installed (it finds its own state through the pointer).
    static void Progress(j_common_ptr common)
    {
        JpegColumnFilter::Monitor& monitor = MonitorOf(common);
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

    // A block's inverse transform: libjpeg's own for a block column that is
    // read, zero samples for any other (cheaper than the transform, and
    // never left over from an earlier row).
    static void InverseDct(j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR block,
                           JSAMPARRAY output, JDIMENSION column)
    {
        if (info->progress->progress_monitor != Progress)
            ERREXIT(info, JERR_NOT_COMPILED);   // someone replaced the monitor: the state is gone
        const JpegColumnFilter::Component& c =
            MonitorOf(reinterpret_cast<j_common_ptr>(info)).Self->FComponents[component->component_index];
        const JDIMENSION blockColumn = column / DCTSIZE;
        if (blockColumn >= c.Needed.size() || c.Needed[blockColumn]) {
            (*c.Original)(info, component, block, output, column);
            return;
        }
        for (int row = 0; row < DCTSIZE; ++row)
            std::memset(output[row] + column, 0, DCTSIZE);
    }
};

#endif

JpegColumnFilter::JpegColumnFilter() = default;

JpegColumnFilter::~JpegColumnFilter() = default;

std::unique_ptr<JpegColumnFilter> JpegColumnFilter::Install(j_decompress_ptr info, const std::vector<int>& columns)
{
#if RUPINAKO_JPEG_COLUMN_FILTER
    if (info->global_state != DSTATE_SCANNING || !info->idct || info->quantize_colors || info->buffered_image ||
        info->scale_num != info->scale_denom || info->output_width != info->image_width)
        return nullptr;
    std::unique_ptr<JpegColumnFilter> filter(new JpegColumnFilter);
    filter->FComponents.resize(static_cast<std::size_t>(info->num_components));
    bool narrows = false;
    for (int i = 0; i < info->num_components; ++i) {
        const jpeg_component_info& c = info->comp_info[i];
        if (c.DCT_scaled_size != DCTSIZE || !info->idct->inverse_DCT[i])
            return nullptr;
        const std::vector<bool> needed = NeededBlocks(*info, i, columns);
        Component& component = filter->FComponents[static_cast<std::size_t>(i)];
        component.Original = info->idct->inverse_DCT[i];
        component.Needed.assign(needed.begin(), needed.end());
        narrows = narrows || std::find(needed.begin(), needed.end(), false) != needed.end();
    }
    if (!narrows)
        return nullptr;
    filter->FMonitor = std::make_unique<Monitor>();
    filter->FMonitor->Self = filter.get();
    filter->FMonitor->Next = info->progress;
    filter->FMonitor->Base.progress_monitor = JpegColumnFilterHooks::Progress;
    if (info->progress) {
        filter->FMonitor->Base.pass_counter = info->progress->pass_counter;
        filter->FMonitor->Base.pass_limit = info->progress->pass_limit;
        filter->FMonitor->Base.completed_passes = info->progress->completed_passes;
        filter->FMonitor->Base.total_passes = info->progress->total_passes;
    }
    info->progress = &filter->FMonitor->Base;
    for (int i = 0; i < info->num_components; ++i)
        info->idct->inverse_DCT[i] = JpegColumnFilterHooks::InverseDct;
    return filter;
#else
    (void)info;
    (void)columns;
    return nullptr;
#endif
}
