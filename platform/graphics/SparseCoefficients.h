#pragma once
// SparseCoefficients: libjpeg's whole-picture coefficient arrays for a
// decode that reads only some pixels (private to the graphics layer;
// JpegDecoder is its user).
//
// A file of several scans (progressive ones above all) is decoded by
// libjpeg into arrays holding every DCT coefficient of the picture, 128
// bytes a block, before the first row comes out. A decode that will read
// only some columns of some rows needs only some blocks whole: those whose
// pixels it reads, and the neighbours that smooth upsampling blends in. For
// every other block the later scans need only what steers their decoding:
// the DC coefficient (block smoothing reads it) and which AC coefficients
// are nonzero (a refinement scan reads a correction bit for those). So each
// array keeps, per block, the DC value and which coefficients are nonzero (a
// 64-bit mask; beyond MaskLimit bytes of masks, a huge picture's, packed row
// by row, one to three bytes a block in a photograph), and the whole 64
// coefficients only of the blocks read. Rows of blocks are handed to
// libjpeg through a window: a block kept whole comes back as it was, any
// other with its DC value and, while a scan decodes AC coefficients, a
// stand-in 1 for each nonzero one (the first scan of a band, which only
// writes, may find zeros). Such a block's pixels come out wrong, but no
// pixel read depends on them. The window is filled for the scan at hand
// (the decompressor's current scan), so a new scan refills it even over the
// same rows. Blocks kept whole that would take more than 8 MiB (a large
// tile, or dithered greyscale output, which needs every pixel) lie in a
// ScratchFile, when asked for and one can be made, and pass through memory
// a row at a time; else they stay in memory. Where they lie is settled
// before decoding (UseScratchFiles), so MemoryBytes tells what the decode
// holds.
//
// Install after jpeg_read_header and before jpeg_start_decompress; the
// object takes libjpeg's block-array requests for the picture's components
// (in component order, as the coefficient controller makes them) and hands
// any other request to libjpeg's own manager. It must outlive every libjpeg
// call on the decompressor. Nothing of libjpeg's own pools is freed by it.
// A failure to allocate ends decoding with libjpeg's JERR_OUT_OF_MEMORY, a
// scratch file that cannot be read or written with JERR_TFILE_READ or
// JERR_TFILE_WRITE, and an access outside an array with
// JERR_BAD_VIRTUAL_ACCESS.

#include <cstdint>
#include <memory>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

#include "platform/rtl/Export.h"

class ScratchFile;

class RUPINAKO_API SparseCoefficients {
public:
    // The most bytes of 64-bit nonzero masks a picture keeps (a million
    // blocks: 5120 x 2880 pixels take 2.6 MiB in 4:2:0, 5.3 MiB unsampled);
    // a larger picture packs them, slower to decode but in about a third of
    // the memory. With the DC values and the window, such a picture's arrays
    // stay below what the memory gate lets a small decode hold.
    static constexpr std::uint64_t MaskLimit = 8 * 1024 * 1024;

    // False when a decode reading these pixels would keep every block of
    // the picture whole, and in memory (too few for a scratch file): then
    // libjpeg's own arrays hold less, and cost nothing a scan.
    static bool Narrows(const jpeg_decompress_struct& info, const std::vector<int>& columns,
                        const std::vector<int>& rows);

    // columns and rows: the output pixels that will be read (any order,
    // repeats allowed), at full size. maskLimit: in place of MaskLimit.
    SparseCoefficients(j_decompress_ptr info, const std::vector<int>& columns, const std::vector<int>& rows,
                       std::uint64_t maskLimit = MaskLimit);
    ~SparseCoefficients();
    SparseCoefficients(const SparseCoefficients&) = delete;
    SparseCoefficients& operator=(const SparseCoefficients&) = delete;

    // Makes scratch files for the components whose blocks kept whole take
    // more than SpillBytes; a component that cannot have one (no writable
    // temporary folder, no room in it) keeps them in memory. Without this
    // call all stay in memory. Before decompression starts.
    void UseScratchFiles();
    // The bytes of the blocks kept whole of the components above SpillBytes:
    // the scratch space the picture takes (or the memory, without it).
    std::uint64_t SpilledBytes() const;
    // About the bytes of memory the arrays take, as they are placed now.
    std::uint64_t MemoryBytes() const;
    // True once decoding failed because a scratch file could not be read or
    // written (the same picture decodes with its blocks in memory).
    bool ScratchFailed() const { return FScratchFailed; }
    // The bytes libjpeg's own arrays take for the same picture: every block
    // of every component, rows and columns rounded up to whole MCUs.
    static std::uint64_t WholeBytes(const jpeg_decompress_struct& info);

private:
    struct Array;
    struct Layout;
    // What one access of libjpeg's reads and writes (see the hooks).
    struct Use {
        int Scan = -1;              // input scan number; -1 for output
        bool AcCoefficients = false;   // the scan decodes AC coefficients
        bool DcCoefficient = true;     // ... and the DC coefficient (output: smooths)
        bool Refining = false;         // ... reading what earlier scans wrote
        bool operator==(const Use&) const = default;
    };

    static Layout LayoutFor(const jpeg_decompress_struct& info, int component, const std::vector<bool>& columns,
                            const std::vector<bool>& rows);
    Array* Find(jvirt_barray_ptr array) const;

    friend struct SparseCoefficientsHooks;

    j_decompress_ptr FInfo;
    std::vector<Layout> FLayouts;   // per component
    bool FPackedMasks = false;      // the masks above MaskLimit: packed
    // Per component, the scratch file made for its blocks kept whole, until
    // its array takes it; none: they stay in memory.
    std::vector<std::unique_ptr<ScratchFile>> FFiles;
    bool FScratchFailed = false;
    std::vector<std::unique_ptr<Array>> FArrays;
    int FRequests = 0;            // block arrays libjpeg asked for
    // libjpeg's own handlers, for every request that is not ours.
    jpeg_memory_mgr FOriginal;
};
