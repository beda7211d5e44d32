#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <jerror.h>

#include "platform/graphics/JpegBlockFilter.h"
#include "platform/graphics/JpegGreyDither.h"
#include "platform/graphics/SparseCoefficients.h"
#include "platform/os/ReadableFile.h"

namespace {

// libjpeg's working memory besides the coefficients: row buffers and tables.
constexpr long WorkingMemorySlack = 64l * 1024 * 1024;

// The work the scans of a file may ask for, counted in blocks decoded (a
// scan decodes every block of each of its components, whatever it holds):
// ScanPasses passes over every block of the picture. libjpeg's own
// progressive script reads each component in at most 6 scans (chroma in 4),
// and encoders that search for better scripts or split the coefficients
// into finer bands use a few more; at the largest picture decoded (16384 x
// 16384, 6.3 million blocks in colour) ten passes of empty scans take under
// a second. A picture of fewer blocks may take SmallPictureScanWork all
// the same (under half a second of empty scans), so that small
// pictures of many scans decode as before.
constexpr std::uint64_t ScanPasses = 10;
constexpr std::uint64_t SmallPictureScanWork = 32ull * 1024 * 1024;

// x × y / 255, rounded to nearest, for bytes.
std::uint8_t Scale255(unsigned x, unsigned y)
{
    return static_cast<std::uint8_t>((x * y + 127) / 255);
}

}

// libjpeg's data source over an open file: a buffer refilled as libjpeg
// asks, ending the data as libjpeg's memory source does.
struct JpegFileSource {
    static constexpr std::size_t BufferSize = 64 * 1024;

    jpeg_source_mgr Base{};   // first, so that libjpeg's pointer is this object
    ReadableFile* File = nullptr;
    JpegErrorManager* Errors = nullptr;
    std::uint64_t Offset = 0;   // of the next read
    JOCTET Buffer[BufferSize];
};

// libjpeg's progress monitor, counting the work each new scan asks for
// against what the file may ask for.
struct JpegScanWork {
    jpeg_progress_mgr Base{};   // first, so that libjpeg's pointer is this object
    int Scan = 0;               // the last scan counted
    std::uint64_t Left = 0;     // blocks the file's scans may still decode
};

namespace {

const JOCTET FakeEndOfImage[2] = {0xFF, JPEG_EOI};

}

extern "C" {

static void FileSourceInit(j_decompress_ptr) {}
static void FileSourceTerm(j_decompress_ptr) {}

static boolean FileSourceFill(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<JpegFileSource*>(cinfo->src);
    std::size_t n = 0;
    try {
        n = source->File->ReadAt(source->Offset, source->Buffer, JpegFileSource::BufferSize);
    } catch (...) {
        // No C++ exception may cross libjpeg: it is raised after the jump
        // (which leaves this handler first).
        source->Errors->Pending = std::current_exception();
    }
    if (source->Errors->Pending)
        ERREXIT(cinfo, JERR_FILE_READ);
    if (n == 0) {
        if (source->Offset == 0)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->Base.next_input_byte = FakeEndOfImage;
        source->Base.bytes_in_buffer = sizeof FakeEndOfImage;
        return TRUE;
    }
    source->Offset += n;
    source->Base.next_input_byte = source->Buffer;
    source->Base.bytes_in_buffer = n;
    return TRUE;
}

// Called before each piece of input libjpeg decodes: a scan is counted as
// it begins, and one beyond the file's work ends decoding with
// JERR_BAD_PROGRESSION (libjpeg's error for a progression it refuses).
static void CountScanWork(j_common_ptr common)
{
    if (!common->is_decompressor)
        return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* work = reinterpret_cast<JpegScanWork*>(common->progress);
    if (info->input_scan_number == work->Scan)
        return;
    work->Scan = info->input_scan_number;
    std::uint64_t blocks = 0;
    for (int i = 0; i < info->comps_in_scan; ++i)
        blocks += std::uint64_t{info->cur_comp_info[i]->width_in_blocks} * info->cur_comp_info[i]->height_in_blocks;
    if (blocks > work->Left)
        ERREXIT(common, JERR_BAD_PROGRESSION);
    work->Left -= blocks;
}

static void FileSourceSkip(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    while (count > static_cast<long>(cinfo->src->bytes_in_buffer)) {
        count -= static_cast<long>(cinfo->src->bytes_in_buffer);
        (*cinfo->src->fill_input_buffer)(cinfo);
    }
    cinfo->src->next_input_byte += count;
    cinfo->src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

}

JpegDecoder::JpegDecoder(std::string_view bytes)
{
    FInfo.err = FErrors.Install();
    try {
        Create();
        UseMemory(bytes);
        ReadHeader();
    } catch (...) {
        // The constructor did not complete, so the destructor will not run.
        jpeg_destroy_decompress(&FInfo);
        throw;
    }
}

JpegDecoder::JpegDecoder(ReadableFile& file)
{
    FInfo.err = FErrors.Install();
    try {
        Create();
        FSource = std::make_unique<JpegFileSource>();
        FSource->File = &file;
        FSource->Errors = &FErrors;
        FSource->Base.init_source = FileSourceInit;
        FSource->Base.fill_input_buffer = FileSourceFill;
        FSource->Base.skip_input_data = FileSourceSkip;
        FSource->Base.resync_to_restart = jpeg_resync_to_restart;
        FSource->Base.term_source = FileSourceTerm;
        FInfo.src = &FSource->Base;
        ReadHeader();
    } catch (...) {
        jpeg_destroy_decompress(&FInfo);
        throw;
    }
}

JpegDecoder::~JpegDecoder()
{
    jpeg_destroy_decompress(&FInfo);
}

void JpegDecoder::Create()
{
    JPEG_GUARD(FErrors);
    jpeg_create_decompress(&FInfo);
    // The limit on coefficients is checked by Start() itself, alike for every
    // way of keeping them; libjpeg's own limit only leaves room for the rest.
    FInfo.mem->max_memory_to_use = MaxWorkingMemory + WorkingMemorySlack;
}

void JpegDecoder::UseMemory(std::string_view bytes)
{
    JPEG_GUARD(FErrors);
    jpeg_mem_src(&FInfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
}

void JpegDecoder::ReadHeader()
{
    JPEG_GUARD(FErrors);
    jpeg_read_header(&FInfo, TRUE);
    if (FInfo.image_width > MaxSide || FInfo.image_height > MaxSide ||
        static_cast<std::uint64_t>(FInfo.image_width) * FInfo.image_height > MaxPixels)
        RaiseJpegError(JERR_IMAGE_TOO_BIG);
}

std::uint64_t JpegDecoder::WorkingMemory() const
{
    std::uint64_t bytes = 0;
    if (FSparse) {
        bytes = FSparse->MemoryBytes();
    } else if (jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&FInfo))) {
        bytes = SparseCoefficients::WholeBytes(FInfo);
    } else {
        // A file of one scan is decoded an MCU row at a time: three rows of
        // blocks a component (v_samp_factor block rows each) stand for what
        // libjpeg's buffers hold of it, the MCU row decoded and the context
        // rows above and below that smooth upsampling reads, with room.
        for (int i = 0; i < FInfo.num_components; ++i) {
            const jpeg_component_info& c = FInfo.comp_info[i];
            bytes += std::uint64_t{c.width_in_blocks} * 3u * static_cast<unsigned>(c.v_samp_factor) * sizeof(JBLOCK);
        }
    }
    // Output rows and their context: four MCU rows (8 x max_v_samp_factor
    // rows) of full-width samples a component, for libjpeg's upsampling and
    // colour conversion buffers.
    return bytes +
        std::uint64_t{FInfo.image_width} * static_cast<unsigned>(FInfo.num_components) * 8 * FInfo.max_v_samp_factor *
        4;
}

int JpegDecoder::RefusalCode() const
{
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&FInfo)))
        return 0;
    if (SparseCoefficients::WholeBytes(FInfo) > static_cast<std::uint64_t>(MaxWorkingMemory))
        return JERR_NO_BACKING_STORE;
    if (FSparse && FSparse->SpilledBytes() > MaxScratch)
        return JERR_NO_BACKING_STORE;
    return 0;
}

void JpegDecoder::KeepOnly(std::vector<int> columns, std::vector<int> rows, bool scratch)
{
    if (!Quantized()) {
        FColumns = columns;
        FRows = rows;
    }
    if (!jpeg_has_multiple_scans(&FInfo))
        return;
    if (Quantized()) {
        // Quantised output dithers every pixel into the next: all are needed.
        columns.resize(FInfo.image_width);
        std::iota(columns.begin(), columns.end(), 0);
        rows.resize(FInfo.image_height);
        std::iota(rows.begin(), rows.end(), 0);
    } else if (!SparseCoefficients::Narrows(FInfo, columns, rows)) {
        return;   // every block is read: libjpeg's own arrays
    }
    FSparse = std::make_unique<SparseCoefficients>(&FInfo, columns, rows);
    // No scratch file for a picture that Start() refuses.
    if (scratch && RefusalCode() == 0)
        FSparse->UseScratchFiles();
}

bool JpegDecoder::ScratchFailed() const
{
    return FSparse && FSparse->ScratchFailed();
}

void JpegDecoder::Start()
{
    FInfo.scale_num = 1;
    FInfo.scale_denom = 1;
    FInfo.do_block_smoothing = TRUE;
    FInfo.dct_method = JDCT_FLOAT;
    if (const int refusal = RefusalCode())
        RaiseJpegError(refusal);
    switch (FInfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        FInfo.out_color_space = JCS_GRAYSCALE;
        FInfo.quantize_colors = TRUE;
        FInfo.desired_number_of_colors = 236;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        FInfo.out_color_space = JCS_CMYK;
        FRow.assign(static_cast<std::size_t>(FInfo.image_width) * 4, 0);
        break;
    default:
        FInfo.out_color_space = JCS_RGB;
        break;
    }
    std::uint64_t blocks = 0;
    for (int i = 0; i < FInfo.num_components; ++i)
        blocks += std::uint64_t{FInfo.comp_info[i].width_in_blocks} * FInfo.comp_info[i].height_in_blocks;
    FScanWork = std::make_unique<JpegScanWork>();
    FScanWork->Base.progress_monitor = CountScanWork;
    FScanWork->Left = std::max(ScanPasses * blocks, SmallPictureScanWork);
    FInfo.progress = &FScanWork->Base;
    StartDecompress();
    if (!FColumns.empty())
        FBlockFilter = JpegBlockFilter::Install(&FInfo, FColumns, FRows);
    if (FInfo.quantize_colors)
        FGreyDither = JpegGreyDither::Install(&FInfo);
}

void JpegDecoder::StartDecompress()
{
    JPEG_GUARD(FErrors);
    jpeg_start_decompress(&FInfo);
}

std::vector<std::uint32_t> JpegDecoder::Palette() const
{
    std::vector<std::uint32_t> palette;
    if (!FInfo.quantize_colors || !FInfo.colormap)
        return palette;
    // One colour-map row per output component: greyscale has one.
    for (int i = 0; i < FInfo.actual_number_of_colors; ++i) {
        std::uint32_t v = FInfo.colormap[0][i];
        palette.push_back(v << 16 | v << 8 | v);
    }
    return palette;
}

bool JpegDecoder::ReadScanline(JSAMPROW row)
{
    // Kept apart from ReadRow so that nothing that lives on after the jump
    // shares a frame with setjmp.
    JPEG_GUARD(FErrors);
    return jpeg_read_scanlines(&FInfo, &row, 1) == 1;
}

void JpegDecoder::ReadRow(std::uint8_t* out)
{
    // Indexes and RGB come out of libjpeg as they are wanted: straight into out.
    const bool direct = FInfo.out_color_space != JCS_CMYK;
    if (!ReadScanline(direct ? out : FRow.data())) {
        // Neither data source suspends (at the end of the data both hand
        // libjpeg a made-up end marker), so libjpeg hands back no row only
        // when asked for one past the last: it stays at index 0 or black
        // then, rather than showing stale pixels.
        std::memset(out, 0, static_cast<std::size_t>(FInfo.output_width) * (Indexed() ? 1 : 3));
        return;
    }
    if (!direct)
        CmykToRgb(out);
}

// Each rule answers how libjpeg-turbo 2.1's jpeg_skip_scanlines leaves the
// rows after a skip; FittedLoadTest's JPEG tiles differ from the whole
// decoding when any one of them is dropped.
bool JpegDecoder::CanSkip() const
{
    // Quantised output: skipped rows never pass through libjpeg's colour
    // quantiser, so the Floyd-Steinberg error it carries from row to row is
    // not that of a full decoding, and every later row is dithered
    // differently.
    if (FInfo.quantize_colors)
        return false;
    // A picture narrower than one MCU of 4:2:0 chroma (16 pixels, one chroma
    // block): after a skip the rows that follow differ (2 x 33 and 4 x 40
    // pictures in the tests). Reading every row of so narrow a picture costs
    // next to nothing, so any sampling is read whole there.
    constexpr JDIMENSION NarrowWidth = 16;
    if (FInfo.image_width < NarrowWidth)
        return false;
    // Sampling: the skip keeps the context rows that libjpeg's smooth
    // (triangle-filter) upsampling of half-rate components reads; full-rate
    // components need none. Other ratios go through its upsampler that
    // repeats samples, and after a skip there the rows that follow differ
    // (luma sampled 2 x 3, 3 x 2 or 1 x 4 against 1 x 1 chroma). With 4 x 1
    // the tests saw no difference, but a quarter rate across stays refused
    // with the rest: nothing pins that it holds for every picture.
    for (int i = 0; i < FInfo.num_components; ++i) {
        const jpeg_component_info& c = FInfo.comp_info[i];
        const bool fullOrHalfWide = FInfo.max_h_samp_factor == c.h_samp_factor ||
            FInfo.max_h_samp_factor == 2 * c.h_samp_factor;
        const bool fullOrHalfHigh = FInfo.max_v_samp_factor == c.v_samp_factor ||
            FInfo.max_v_samp_factor == 2 * c.v_samp_factor;
        if (!fullOrHalfWide || !fullOrHalfHigh)
            return false;
    }
    return true;
}

void JpegDecoder::SkipRows(int count)
{
    JPEG_GUARD(FErrors);
    jpeg_skip_scanlines(&FInfo, static_cast<JDIMENSION>(count));
}

void JpegDecoder::CmykToRgb(std::uint8_t* rgb) const
{
    const JSAMPLE* in = FRow.data();
    const bool inverted = FInfo.saw_Adobe_marker;
    for (std::size_t x = 0; x < FInfo.output_width; ++x, in += 4, rgb += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = Scale255(c, k);
        rgb[1] = Scale255(m, k);
        rgb[2] = Scale255(y, k);
    }
}
