#include "platform/graphics/SparseCoefficients.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include <jerror.h>

#include "platform/graphics/SampledBlocks.h"
#include "platform/os/ScratchFile.h"

// The arrays are shaped from the component fields of the libjpeg 6.2
// interface, which has one DCT_scaled_size a component (later interfaces
// split it in two), and the hooks answer how libjpeg-turbo 2.1's
// coefficient controller asks for them; the build refuses any other
// library (cmake/CheckJpegVersion.cmake).
#if JPEG_LIB_VERSION != 62
#error "SparseCoefficients is written for the libjpeg 6.2 interface (JPEG_LIB_VERSION 62) of libjpeg-turbo 2.1"
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Which blocks of one component are kept whole: a slot per kept column and
// row, -1 for the others.
struct SparseCoefficients::Layout {
    JDIMENSION Columns = 0;   // blocks a row, as libjpeg asks for them
    JDIMENSION Rows = 0;
    std::vector<std::int32_t> ColumnSlot;
    std::vector<std::int32_t> RowSlot;
    std::vector<JDIMENSION> KeptColumns;   // the columns with a slot, in slot order
    std::size_t WholeColumns = 0;
    std::size_t WholeRows = 0;

    std::uint64_t WholeBytes() const { return std::uint64_t{WholeColumns} * WholeRows * sizeof(JBLOCK); }
};

struct SparseCoefficients::Array {
    Layout Shape;
    JDIMENSION MaxAccess = 0;
    std::vector<JCOEF> Dc;                 // every block's DC coefficient
    // Which coefficients of each block are nonzero (blocks not kept whole):
    // a 64-bit mask a block (NonzeroMask), or, for a picture whose masks
    // take more than the limit, packed row by row (PackMasks; an empty row:
    // none yet).
    bool Packed = false;
    std::vector<std::uint64_t> Masks;
    std::vector<std::vector<std::uint8_t>> Nonzero;
    std::vector<std::uint8_t> Packing;     // one row's masks being packed
    // The blocks kept whole, kept rows × kept columns: in memory, or in a
    // scratch file when they take more than SpillBytes, a row at a time
    // through WholeRow.
    std::unique_ptr<JBLOCK[]> Whole;
    std::unique_ptr<ScratchFile> WholeFile;
    std::unique_ptr<JBLOCK[]> WholeRow;
    std::unique_ptr<JBLOCK[]> Window;      // MaxAccess rows handed to libjpeg
    // The window's rows, after OutputMargin rows that point into it as well
    // (and as many after it): whatever libjpeg reads around the rows it
    // asked for lies in the window, filled or not.
    std::vector<JBLOCKROW> WindowRows;
    JDIMENSION WindowStart = 0;
    JDIMENSION WindowCount = 0;
    Use WindowUse;                         // what the window was loaded for
    bool Dirty = false;                    // libjpeg may have written the window

    std::size_t Index(JDIMENSION row, JDIMENSION column) const
    {
        return static_cast<std::size_t>(row) * Shape.Columns + column;
    }
    std::size_t WholeRowBytes() const { return Shape.WholeColumns * sizeof(JBLOCK); }
    // Kept row rowSlot: in memory, or read from the file into WholeRow
    // (nullptr when the read failed).
    JBLOCK* ReadWholeRow(std::int32_t rowSlot)
    {
        if (!WholeFile)
            return &Whole[static_cast<std::size_t>(rowSlot) * Shape.WholeColumns];
        return WholeFile->ReadAt(static_cast<std::uint64_t>(rowSlot) * WholeRowBytes(), WholeRow.get(), WholeRowBytes())
                   ? WholeRow.get()
                   : nullptr;
    }
    // Where kept row rowSlot is gathered before WriteWholeRow.
    JBLOCK* WholeRowToWrite(std::int32_t rowSlot)
    {
        return WholeFile ? WholeRow.get() : &Whole[static_cast<std::size_t>(rowSlot) * Shape.WholeColumns];
    }
    bool WriteWholeRow(std::int32_t rowSlot)
    {
        return !WholeFile ||
            WholeFile->WriteAt(static_cast<std::uint64_t>(rowSlot) * WholeRowBytes(), WholeRow.get(), WholeRowBytes());
    }
};

namespace {

// Bit k set when coefficient k of the block is nonzero, the DC (bit 0) left
// out. Inlined: it runs for every block of every scan.
[[gnu::always_inline]] inline std::uint64_t NonzeroMask(const JCOEF* block)
{
#if defined(__SSE2__)
    // Four quarters of 16 coefficients, each compared on its own: no chain
    // from one to the next.
    const __m128i zero = _mm_setzero_si128();
    auto zeros = [block, zero](int i) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 8));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero)))));
    };
    const std::uint64_t mask = ~(zeros(0) | zeros(16) << 16 | zeros(32) << 32 | zeros(48) << 48);
#else
    std::uint64_t mask = 0;
    for (int k = 0; k < DCTSIZE2; ++k)
        mask |= static_cast<std::uint64_t>(block[k] != 0) << k;
#endif
    return mask & ~std::uint64_t{1};
}

// Each value of a byte as eight coefficients, 0 or 1, bit 0 first.
struct ByteCoefficients {
    alignas(16) JCOEF Row[256][DCTSIZE] = {};

    constexpr ByteCoefficients()
    {
        for (int value = 0; value < 256; ++value)
            for (int bit = 0; bit < DCTSIZE; ++bit)
                Row[value][bit] = static_cast<JCOEF>(value >> bit & 1);
    }
};

constexpr ByteCoefficients ExpandedBytes;

// Writes the block a mask (NonzeroMask) tells of: a stand-in 1 for each
// nonzero coefficient, 0 elsewhere, the DC coefficient included; a row of
// eight coefficients a byte of the mask.
void ExpandMask(std::uint64_t mask, JCOEF* block)
{
    for (int row = 0; row < DCTSIZE; ++row)
        std::memcpy(block + DCTSIZE * row, ExpandedBytes.Row[mask >> (DCTSIZE * row) & 0xFF],
                    sizeof(ExpandedBytes.Row[0]));
}

// The most bytes a packed mask takes (63 bits, 7 to a byte).
constexpr std::uint64_t MaxPackedMaskBytes = 9;

// Natural (row-major) position of each coefficient in zigzag order, the
// order of rising frequency in which nonzero coefficients cluster first.
constexpr int ZigzagToNatural[DCTSIZE2] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Moves the bits of a 64-bit mask from one coefficient order to the other,
// a byte at a time.
struct BitReorder {
    std::uint64_t Table[8][256] = {};

    constexpr explicit BitReorder(bool naturalToZigzag)
    {
        int to[DCTSIZE2] = {};
        for (int z = 0; z < DCTSIZE2; ++z) {
            if (naturalToZigzag)
                to[ZigzagToNatural[z]] = z;
            else
                to[z] = ZigzagToNatural[z];
        }
        for (int byte = 0; byte < 8; ++byte)
            for (int value = 0; value < 256; ++value)
                for (int bit = 0; bit < 8; ++bit)
                    if (value >> bit & 1)
                        Table[byte][value] |= std::uint64_t{1} << to[byte * 8 + bit];
    }

    // All eight bytes, each looked up on its own: a loop that stopped at
    // the highest nonzero byte would cost a mispredicted branch a block.
    std::uint64_t operator()(std::uint64_t mask) const
    {
        std::uint64_t out = 0;
#pragma GCC unroll 8
        for (int byte = 0; byte < 8; ++byte)
            out |= Table[byte][mask >> (8 * byte) & 0xFF];
        return out;
    }
};

constexpr BitReorder NaturalToZigzag(true);
constexpr BitReorder ZigzagToNaturalBits(false);

// A row's nonzero masks (DC bit clear) packed: each in zigzag order, as a
// base-128 number of as many bytes as it needs, low bits first. Most
// blocks of a photograph have nonzero coefficients only among the first
// few frequencies: one to three bytes in place of eight.
// A row whose blocks are all zero packs to nothing, as a row not yet
// written does (an empty scan over a large picture costs little then).
// The masks are those of the row's blocks, but 0 for the columns whose slot
// is kept (kept: null when the row is not kept whole); out needs room for
// MaxPackedMaskBytes a block. The DC coefficients go to dc on the way, in
// the same pass over the blocks.
std::size_t PackMasks(const JBLOCKROW blocks, JDIMENSION columns, const std::int32_t* kept, JCOEF* dc,
                      std::uint8_t* out)
{
    std::uint8_t* const first = out;
    std::uint64_t any = 0;
    for (JDIMENSION column = 0; column < columns; ++column) {
        dc[column] = blocks[column][0];
        const std::uint64_t mask = kept && kept[column] >= 0 ? 0 : NonzeroMask(blocks[column]);
        any |= mask;
        std::uint64_t value = NaturalToZigzag(mask) >> 1;
        while (value >= 0x80) {
            *out++ = static_cast<std::uint8_t>(value | 0x80);
            value >>= 7;
        }
        *out++ = static_cast<std::uint8_t>(value);
    }
    return any ? static_cast<std::size_t>(out - first) : 0;
}

// Sets a stand-in 1 in each block of the row for each nonzero coefficient
// that packed (PackMasks) tells; the blocks are zero before.
void UnpackMasks(const std::vector<std::uint8_t>& packed, JBLOCKROW blocks, JDIMENSION columns)
{
    if (packed.empty())
        return;
    const std::uint8_t* in = packed.data();
    for (JDIMENSION column = 0; column < columns; ++column) {
        if (*in == 0) {
            ++in;
            continue;
        }
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = *in++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                break;
        }
        for (std::uint64_t bits = ZigzagToNaturalBits(value << 1); bits != 0; bits &= bits - 1)
            blocks[column][std::countr_zero(bits)] = 1;
    }
}

JDIMENSION RoundUp(JDIMENSION value, int multiple)
{
    const auto m = static_cast<JDIMENSION>(multiple);
    return (value + m - 1) / m * m;
}

// Above this, the blocks kept whole go to a scratch file: a fitted load of a
// huge picture into a large tile, or a dithered one, which keeps them all.
constexpr std::uint64_t SpillBytes = 8 * 1024 * 1024;

// Block rows of the window per sample row of the component (v_samp_factor),
// for MemoryBytes, which is asked before libjpeg requests the arrays: the
// coefficient controller of libjpeg-turbo 2.1 requests a progressive file's
// arrays with an access of five block rows per sample row (the rows output
// and the two above and below whose DC coefficients block smoothing reads;
// older versions asked for three) and those of other files of several scans
// with one. The window itself is sized by the request (MakeArray).
constexpr JDIMENSION WindowRowsEstimate = 5;

// Block rows an output pass may read beyond those it asked for, on either
// side. libjpeg-turbo 2.1's block smoothing reads the DC coefficients up to
// two block rows above and below the row it outputs, and at times takes
// them from outside the rows it asked for: its own arrays lie whole in
// memory. Without a margin, damaged progressive files (the damaged-file case
// of FittedLoadTest) read past the window; the window holds two rows more
// on either side, as far as the smoothing reaches.
constexpr JDIMENSION OutputMargin = 2;

// Whether the output pass may smooth blocks, and so read the margin rows.
// libjpeg smooths only a progressive file's blocks whose coefficients it
// does not know to the last bit (coef_bits, per component and coefficient,
// is 0 for those it does): those of a file cut short or missing scans. A
// file whose every scan came whole is not smoothed, and its output pass
// reads only the rows it asks for.
bool MaySmooth(const jpeg_decompress_struct& info)
{
    if (!info.progressive_mode || !info.do_block_smoothing)
        return false;
    if (!info.coef_bits)
        return true;
    for (int component = 0; component < info.num_components; ++component)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[component][k] != 0)
                return true;
    return false;
}

}

SparseCoefficients::Layout SparseCoefficients::LayoutFor(
    const jpeg_decompress_struct& info, int component, const std::vector<bool>& columns, const std::vector<bool>& rows)
{
    const jpeg_component_info& c = info.comp_info[component];
    Layout layout;
    layout.Columns = RoundUp(c.width_in_blocks, c.h_samp_factor);
    layout.Rows = RoundUp(c.height_in_blocks, c.v_samp_factor);
    // Kept blocks are numbered in order; the others have no slot (-1).
    auto slots = [](const std::vector<bool>& read, int samples, int maxSamples, JDIMENSION componentSize,
                    JDIMENSION blocks, std::size_t& kept) {
        const std::vector<bool> needed = SampledBlocks(read, samples, maxSamples, componentSize, blocks);
        std::vector<std::int32_t> slot(blocks, -1);
        kept = 0;
        for (std::size_t block = 0; block < needed.size(); ++block)
            if (needed[block])
                slot[block] = static_cast<std::int32_t>(kept++);
        return slot;
    };
    layout.ColumnSlot = slots(columns, c.h_samp_factor, info.max_h_samp_factor, c.downsampled_width, layout.Columns,
                              layout.WholeColumns);
    layout.RowSlot = slots(rows, c.v_samp_factor, info.max_v_samp_factor, c.downsampled_height, layout.Rows,
                           layout.WholeRows);
    for (JDIMENSION column = 0; column < layout.Columns; ++column)
        if (layout.ColumnSlot[column] >= 0)
            layout.KeptColumns.push_back(column);
    return layout;
}

bool SparseCoefficients::Narrows(const jpeg_decompress_struct& info, const std::vector<int>& columns,
                                 const std::vector<int>& rows)
{
    if (WholeBytes(info) > SpillBytes)
        return true;
    const std::vector<bool> columnMarks = PixelMarks(columns, info.image_width);
    const std::vector<bool> rowMarks = PixelMarks(rows, info.image_height);
    for (int i = 0; i < info.num_components; ++i) {
        const Layout layout = LayoutFor(info, i, columnMarks, rowMarks);
        if (layout.WholeColumns < info.comp_info[i].width_in_blocks ||
            layout.WholeRows < info.comp_info[i].height_in_blocks)
            return true;
    }
    return false;
}

std::uint64_t SparseCoefficients::SpilledBytes() const
{
    std::uint64_t bytes = 0;
    for (const Layout& layout : FLayouts)
        if (const std::uint64_t whole = layout.WholeBytes(); whole > SpillBytes)
            bytes += whole;
    return bytes;
}

std::uint64_t SparseCoefficients::MemoryBytes() const
{
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < FLayouts.size(); ++i) {
        const Layout& layout = FLayouts[i];
        const std::uint64_t blocks = std::uint64_t{layout.Columns} * layout.Rows;
        const std::uint64_t whole = std::uint64_t{layout.WholeColumns} * layout.WholeRows;
        // The whole blocks: a row of them passing through memory when they
        // lie in a scratch file, else all of them.
        const std::uint64_t wholeInMemory = FFiles[i] ? std::uint64_t{layout.WholeColumns} * sizeof(JBLOCK)
                                                      : layout.WholeBytes();
        const std::uint64_t masks = FPackedMasks ? (blocks - whole) * MaxPackedMaskBytes + whole
                                                 : blocks * sizeof(std::uint64_t);
        bytes += blocks * sizeof(JCOEF) + masks + wholeInMemory +
            std::uint64_t{layout.Columns} *
                (WindowRowsEstimate * static_cast<unsigned>(FInfo->comp_info[i].v_samp_factor) + 2 * OutputMargin) *
                sizeof(JBLOCK);
    }
    return bytes;
}

void SparseCoefficients::UseScratchFiles()
{
    for (std::size_t i = 0; i < FLayouts.size(); ++i)
        if (const std::uint64_t whole = FLayouts[i].WholeBytes(); whole > SpillBytes && !FFiles[i])
            FFiles[i] = ScratchFile::Create(whole);
}

std::uint64_t SparseCoefficients::WholeBytes(const jpeg_decompress_struct& info)
{
    std::uint64_t bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        bytes += std::uint64_t{RoundUp(c.width_in_blocks, c.h_samp_factor)} *
                 RoundUp(c.height_in_blocks, c.v_samp_factor) * sizeof(JBLOCK);
    }
    return bytes;
}

SparseCoefficients::Array* SparseCoefficients::Find(jvirt_barray_ptr array) const
{
    for (const auto& ours : FArrays)
        if (reinterpret_cast<jvirt_barray_ptr>(ours.get()) == array)
            return ours.get();
    return nullptr;
}

// The memory manager's entries for block arrays. Each does its C++ work in a
// helper whose objects are gone before libjpeg's error exit may jump past it.
struct SparseCoefficientsHooks {
    static SparseCoefficients& Self(j_common_ptr info) { return *static_cast<SparseCoefficients*>(info->client_data); }

    // Makes the array for the next component; else the libjpeg error code
    // of the failure.
    static int MakeArray(SparseCoefficients& self, int component, JDIMENSION maxAccess,
                         SparseCoefficients::Array*& made) noexcept
    {
        try {
            auto array = std::make_unique<SparseCoefficients::Array>();
            array->Shape = self.FLayouts[static_cast<std::size_t>(component)];
            array->MaxAccess = maxAccess;
            const std::size_t blocks = static_cast<std::size_t>(array->Shape.Columns) * array->Shape.Rows;
            array->Dc.assign(blocks, 0);
            array->Packed = self.FPackedMasks;
            if (array->Packed) {
                array->Nonzero.resize(array->Shape.Rows);
                array->Packing.resize(static_cast<std::size_t>(array->Shape.Columns) * MaxPackedMaskBytes);
            } else {
                array->Masks.assign(blocks, 0);
            }
            // Without a scratch file (none asked for, no writable temporary
            // folder, no room in it) they stay in memory, as libjpeg itself
            // would keep them.
            array->WholeFile = std::move(self.FFiles[static_cast<std::size_t>(component)]);
            if (array->WholeFile)
                array->WholeRow.reset(new JBLOCK[array->Shape.WholeColumns]);
            else
                array->Whole.reset(new JBLOCK[array->Shape.WholeColumns * array->Shape.WholeRows]());
            const std::size_t windowRows = static_cast<std::size_t>(maxAccess) + 2 * OutputMargin;
            array->Window.reset(new JBLOCK[windowRows * array->Shape.Columns]());
            array->WindowRows.assign(windowRows + 2 * OutputMargin, array->Window.get());
            made = array.get();
            self.FArrays.push_back(std::move(array));
            return 0;
        } catch (const std::bad_alloc&) {
            return JERR_OUT_OF_MEMORY;
        }
    }

    static jvirt_barray_ptr Request(j_common_ptr common, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                    JDIMENSION rows, JDIMENSION maxAccess)
    {
        SparseCoefficients& self = Self(common);
        const jpeg_decompress_struct& info = *self.FInfo;
        const int component = self.FRequests++;
        // The coefficient controller asks for one pre-zeroed array per
        // component, in component order, at full size (DCT_scaled_size of a
        // whole block: no scaled decoding), rounded up to whole MCUs. In a
        // picture fewer block rows high than its access (a few pixels high,
        // progressive), it asks for more rows than the array has: such
        // small arrays stay libjpeg's, as does anything else asked for.
        bool ours = pool == JPOOL_IMAGE && preZero && component < info.num_components && maxAccess > 0;
        if (ours) {
            const jpeg_component_info& c = info.comp_info[component];
            ours = c.DCT_scaled_size == DCTSIZE && blocksPerRow == RoundUp(c.width_in_blocks, c.h_samp_factor) &&
                   rows == RoundUp(c.height_in_blocks, c.v_samp_factor) && maxAccess <= rows;
        }
        if (!ours)
            return self.FOriginal.request_virt_barray(common, pool, preZero, blocksPerRow, rows, maxAccess);
        SparseCoefficients::Array* made = nullptr;
        if (const int failure = MakeArray(self, component, maxAccess, made))
            ERREXIT(common, failure);
        return reinterpret_cast<jvirt_barray_ptr>(made);
    }

    static void Realize(j_common_ptr common)
    {
        // Ours are made whole when requested.
        Self(common).FOriginal.realize_virt_arrays(common);
    }

    // What the access at hand may read and write of the blocks not kept
    // whole: an input pass decodes the current scan, which writes the DC
    // coefficient or nonzero AC coefficients, and (refining) reads whether
    // each AC coefficient is nonzero. An output pass reads the DC
    // coefficients (block smoothing) and nothing else of those blocks.
    static SparseCoefficients::Use UseOf(j_common_ptr common, bool writable)
    {
        SparseCoefficients::Use use;
        if (!common->is_decompressor)
            return use;
        const auto* info = reinterpret_cast<j_decompress_ptr>(common);
        if (!writable) {
            // No pixel read comes from a block not kept whole: the output
            // pass wants its DC coefficient only to smooth the blocks around.
            use.DcCoefficient = MaySmooth(*info);
            return use;
        }
        use.Scan = info->input_scan_number;
        use.AcCoefficients = info->Se > 0;
        use.DcCoefficient = info->Ss == 0;
        use.Refining = info->Ah > 0;
        return use;
    }

    // Writes the window back into the array; else the libjpeg error code.
    static int Commit(SparseCoefficients::Array& a)
    {
        if (!a.Dirty)
            return 0;
        const bool ac = a.WindowUse.AcCoefficients;
        const JDIMENSION columns = a.Shape.Columns;
        for (JDIMENSION i = 0; i < a.WindowCount; ++i) {
            const JDIMENSION row = a.WindowStart + i;
            const std::int32_t rowSlot = a.Shape.RowSlot[row];
            const JBLOCKROW blocks = a.WindowRows[OutputMargin + i];
            JCOEF* dc = &a.Dc[a.Index(row, 0)];
            if (ac && a.Packed) {
                // The blocks kept whole need no mask; the DC coefficients
                // come along.
                const std::size_t packed = PackMasks(
                    blocks, columns, rowSlot >= 0 ? a.Shape.ColumnSlot.data() : nullptr, dc, a.Packing.data());
                a.Nonzero[row].assign(a.Packing.data(), a.Packing.data() + packed);
            } else if (ac) {
                // Whatever the scan made nonzero, added to what earlier
                // scans did (a scan never makes a coefficient zero). The
                // masks of blocks kept whole are never read.
                std::uint64_t* masks = &a.Masks[a.Index(row, 0)];
                for (JDIMENSION column = 0; column < columns; ++column)
                    masks[column] |= NonzeroMask(blocks[column]);
            }
            if (!ac || (!a.Packed && a.WindowUse.DcCoefficient))
                for (JDIMENSION column = 0; column < columns; ++column)
                    dc[column] = blocks[column][0];
            if (rowSlot >= 0) {
                JBLOCK* whole = a.WholeRowToWrite(rowSlot);
                for (std::size_t slot = 0; slot < a.Shape.KeptColumns.size(); ++slot)
                    std::memcpy(whole[slot], blocks[a.Shape.KeptColumns[slot]], sizeof(JBLOCK));
                if (!a.WriteWholeRow(rowSlot))
                    return JERR_TFILE_WRITE;
            }
        }
        a.Dirty = false;
        return 0;
    }

    // Fills the window with rows start ... start + count - 1 for use: the
    // blocks kept whole as they are, the others with what use reads.
    static int Load(SparseCoefficients::Array& a, JDIMENSION start, JDIMENSION count, SparseCoefficients::Use use)
    {
        const JDIMENSION columns = a.Shape.Columns;
        for (JDIMENSION i = 0; i < count; ++i) {
            const JDIMENSION row = start + i;
            const std::int32_t rowSlot = a.Shape.RowSlot[row];
            const JBLOCKROW blocks = &a.Window[static_cast<std::size_t>(i) * columns];
            a.WindowRows[OutputMargin + i] = blocks;
            const JCOEF* dc = &a.Dc[a.Index(row, 0)];
            if (use.AcCoefficients && !a.Packed) {
                // A refining scan reads which coefficients are nonzero; a
                // first scan of its band only writes, and Commit adds what
                // it made nonzero to the masks.
                if (use.Refining) {
                    const std::uint64_t* masks = &a.Masks[a.Index(row, 0)];
                    for (JDIMENSION column = 0; column < columns; ++column)
                        ExpandMask(masks[column], blocks[column]);
                } else {
                    std::memset(blocks, 0, columns * sizeof(JBLOCK));
                }
            } else if (use.AcCoefficients) {
                // The blocks as the scan finds them: 0 where a coefficient
                // is zero (a scan writes only nonzero ones), a stand-in 1
                // where it is not (refinement adds to a magnitude and never
                // makes it 0). All coefficients, not only the scan's band: a
                // damaged scan can run past its band's end.
                std::memset(blocks, 0, columns * sizeof(JBLOCK));
                UnpackMasks(a.Nonzero[row], blocks, columns);
            }
            // The DC coefficients where the pass reads them, or Commit takes them back.
            if (use.DcCoefficient || (use.AcCoefficients && a.Packed))
                for (JDIMENSION column = 0; column < columns; ++column)
                    blocks[column][0] = dc[column];
            if (rowSlot >= 0) {
                const JBLOCK* whole = a.ReadWholeRow(rowSlot);
                if (!whole)
                    return JERR_TFILE_READ;
                for (std::size_t slot = 0; slot < a.Shape.KeptColumns.size(); ++slot)
                    std::memcpy(blocks[a.Shape.KeptColumns[slot]], whole[slot], sizeof(JBLOCK));
            }
        }
        a.WindowStart = start;
        a.WindowCount = count;
        a.WindowUse = use;
        return 0;
    }

    // Writes the window back and loads it with other rows; else the libjpeg
    // error code (memory ran out as packed masks grew, or the scratch file
    // failed).
    static int Refill(SparseCoefficients::Array& a, JDIMENSION start, JDIMENSION count,
                      SparseCoefficients::Use use) noexcept
    {
        try {
            if (const int failure = Commit(a))
                return failure;
            return Load(a, start, count, use);
        } catch (const std::bad_alloc&) {
            return JERR_OUT_OF_MEMORY;
        }
    }

    static JBLOCKARRAY Access(j_common_ptr common, jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count,
                              boolean writable)
    {
        SparseCoefficients& self = Self(common);
        SparseCoefficients::Array* a = self.Find(array);
        if (!a)
            return self.FOriginal.access_virt_barray(common, array, start, count, writable);
        if (count > a->MaxAccess || start > a->Shape.Rows || count > a->Shape.Rows - start)
            ERREXIT(common, JERR_BAD_VIRTUAL_ACCESS);
        const SparseCoefficients::Use use = UseOf(common, writable);
        // An input pass writes exactly the rows it asks for; an output pass
        // that may smooth gets the margin rows as well.
        const JDIMENSION margin = !writable && use.DcCoefficient ? OutputMargin : 0;
        const JDIMENSION before = std::min(start, margin);
        const JDIMENSION after = std::min(a->Shape.Rows - start - count, margin);
        if (start - before != a->WindowStart || count + before + after != a->WindowCount || !(use == a->WindowUse))
            if (const int failure = Refill(*a, start - before, count + before + after, use)) {
                self.FScratchFailed = failure == JERR_TFILE_READ || failure == JERR_TFILE_WRITE;
                ERREXIT(common, failure);
            }
        if (writable)
            a->Dirty = true;
        return a->WindowRows.data() + OutputMargin + before;
    }
};

SparseCoefficients::SparseCoefficients(j_decompress_ptr info, const std::vector<int>& columns,
                                       const std::vector<int>& rows, std::uint64_t maskLimit)
    : FInfo(info), FOriginal(*info->mem)
{
    const std::vector<bool> columnMarks = PixelMarks(columns, info->image_width);
    const std::vector<bool> rowMarks = PixelMarks(rows, info->image_height);
    std::uint64_t maskBytes = 0;
    for (int i = 0; i < info->num_components; ++i) {
        FLayouts.push_back(LayoutFor(*info, i, columnMarks, rowMarks));
        maskBytes += std::uint64_t{FLayouts.back().Columns} * FLayouts.back().Rows * sizeof(std::uint64_t);
    }
    FPackedMasks = maskBytes > maskLimit;
    FFiles.resize(FLayouts.size());
    info->client_data = this;
    info->mem->request_virt_barray = SparseCoefficientsHooks::Request;
    info->mem->realize_virt_arrays = SparseCoefficientsHooks::Realize;
    info->mem->access_virt_barray = SparseCoefficientsHooks::Access;
}

SparseCoefficients::~SparseCoefficients() = default;
