/*
 * Reads a JPEG's header with libjpeg, turns its errors into JpegFailure exceptions, and then works
 * on whole-image coefficient arrays through libjpeg's memory manager directly. The calls go in
 * order: the constructor, Request, WriteScans, then Mismatches. Request creates and realizes one
 * block array per component, WriteScans fills them scan by scan with the values Original gives,
 * and Mismatches reads them back and compares. Before each access, Access stores the scan number
 * and spectral band in the decompress struct, so the memory manager sees which scan the blocks
 * belong to.
 */
#include "tests/graphics/CoefficientArrays.h"

namespace {

// libjpeg expects error_exit never to return; throwing carries the message code out of whichever
// libjpeg call failed.
void Raise(j_common_ptr info)
{
    throw JpegFailure{info->err->msg_code};
}

// Drops warnings and trace messages instead of printing them.
void Quiet(j_common_ptr) {}

// Rounds value up to a multiple, e.g. 5 blocks with a sampling factor of 2 give 6.
JDIMENSION RoundUp(JDIMENSION value, int multiple)
{
    const auto m = static_cast<JDIMENSION>(multiple);
    return (value + m - 1) / m * m;
}

}

// The value expected at coefficient k of a block. DC is never zero: component 0, row 1, column 3
// gives 0 + 50 + 3 + 2 = 55, negated for the odd column to -55. AC values are non-zero only at k 1
// and 8, at one k that moves with row and column, and at 63 in every third column; row 0 at k 1
// gives -(1 + 2 + 0) = -3.
JCOEF Original(int component, JDIMENSION row, JDIMENSION column, int k)
{
    const int r = static_cast<int>(row), c = static_cast<int>(column);
    if (k == 0)
        return static_cast<JCOEF>((component * 1000 + r * 50 + c + 2) * (c % 2 ? -1 : 1));
    // Any block in row EmptyRow keeps only its DC value.
    if (row == EmptyRow)
        return 0;
    // Low frequencies, one that moves about, and the highest in some blocks.
    if (k == 1 || k == 8 || k == (r * 7 + c * 3) % 62 + 2 || (c % 3 == 0 && k == 63))
        return static_cast<JCOEF>((k % 2 ? -1 : 1) * (k + 2 + r));
    return 0;
}

CoefficientArrays::CoefficientArrays(std::string bytes) : FBytes(std::move(bytes))
{
    jpeg_std_error(&FErrors);
    FErrors.error_exit = Raise;
    FErrors.output_message = Quiet;
    // The error manager is attached before jpeg_create_decompress, which can already report errors
    // through it.
    FInfo.err = &FErrors;
    jpeg_create_decompress(&FInfo);
    // Reads from FBytes, the object's own member, so the buffer lives as long as the decompress
    // struct.
    jpeg_mem_src(&FInfo, reinterpret_cast<const unsigned char*>(FBytes.data()),
                 static_cast<unsigned long>(FBytes.size()));
    // TRUE makes a file without an image an error, which Raise throws out of the constructor.
    jpeg_read_header(&FInfo, TRUE);
}

CoefficientArrays::~CoefficientArrays()
{
    jpeg_destroy_decompress(&FInfo);
}

JDIMENSION CoefficientArrays::Columns(int c) const
{
    // Block columns padded up to a multiple of h_samp_factor, the width the arrays are requested
    // with.
    return RoundUp(FInfo.comp_info[c].width_in_blocks, FInfo.comp_info[c].h_samp_factor);
}

JDIMENSION CoefficientArrays::Rows(int c) const
{
    return RoundUp(FInfo.comp_info[c].height_in_blocks, FInfo.comp_info[c].v_samp_factor);
}

void CoefficientArrays::Request()
{
    auto* common = reinterpret_cast<j_common_ptr>(&FInfo);
    // Each array is zero-filled (pre_zero TRUE) and is accessed v_samp_factor block rows at a
    // time, the step every loop below uses.
    for (int c = 0; c < FInfo.num_components; ++c)
        FArrays.push_back(FInfo.mem->request_virt_barray(common, JPOOL_IMAGE, TRUE, Columns(c), Rows(c),
                                                          static_cast<JDIMENSION>(FInfo.comp_info[c].v_samp_factor)));
    // Must follow every request and come before any Access.
    FInfo.mem->realize_virt_arrays(common);
}

JBLOCKARRAY CoefficientArrays::Access(int c, JDIMENSION start, JDIMENSION count, bool writable, int scan, Band band)
{
    FInfo.input_scan_number = scan;
    // Dc covers coefficient 0 only, AcLow 1 to 5, AcHigh 6 to 63, and AcRefine 1 to 63 with Ah 1,
    // which marks a refinement scan.
    FInfo.Ss = band == Band::Dc ? 0 : band == Band::AcHigh ? 6 : 1;
    FInfo.Se = band == Band::Dc ? 0 : band == Band::AcLow ? 5 : DCTSIZE2 - 1;
    FInfo.Ah = band == Band::AcRefine ? 1 : 0;
    return FInfo.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&FInfo), FArrays[static_cast<std::size_t>(c)],
                                         start, count, writable ? TRUE : FALSE);
}

// Writes the coefficients in scans as a progressive file delivers them: scan 1 holds every DC
// value, then one scan per component for AcLow and then for AcHigh; with three components these
// are scans 2 to 4 and 5 to 7.
void CoefficientArrays::WriteScans()
{
    for (int c = 0; c < FInfo.num_components; ++c) {
        const auto step = static_cast<JDIMENSION>(FInfo.comp_info[c].v_samp_factor);
        for (JDIMENSION start = 0; start < Rows(c); start += step) {
            JBLOCKARRAY rows = Access(c, start, step, true, 1, Band::Dc);
            for (JDIMENSION i = 0; i < step; ++i)
                for (JDIMENSION column = 0; column < Columns(c); ++column)
                    rows[i][column][0] = Original(c, start + i, column, 0);
        }
    }
    int scan = 2;
    for (Band band : {Band::AcLow, Band::AcHigh})
        for (int c = 0; c < FInfo.num_components; ++c) {
            const auto step = static_cast<JDIMENSION>(FInfo.comp_info[c].v_samp_factor);
            const int first = band == Band::AcLow ? 1 : 6, last = band == Band::AcLow ? 5 : DCTSIZE2 - 1;
            // Only non-zero AC values are written, relying on the arrays starting zero-filled.
            for (JDIMENSION start = 0; start < Rows(c); start += step) {
                JBLOCKARRAY rows = Access(c, start, step, true, scan, band);
                for (JDIMENSION i = 0; i < step; ++i)
                    for (JDIMENSION column = 0; column < Columns(c); ++column)
                        for (int k = first; k <= last; ++k)
                            if (const JCOEF value = Original(c, start + i, column, k))
                                rows[i][column][k] = value;
            }
            ++scan;
        }
}

// Reads every block twice, first as a refinement scan (scan 20 + c, writable), then as the output
// pass (scan 30, read-only). A block that whole accepts must hold all 64 original values in both
// passes; other blocks are checked only on their DC value in the output pass and their AC values
// in the refinement pass.
std::string CoefficientArrays::Mismatches(const WholeBlocks& whole)
{
    std::string out;
    int reported = 0;
    // refinement: a later scan of AC coefficients; output: the output pass.
    for (bool refinement : {true, false}) {
        for (int c = 0; c < FInfo.num_components; ++c) {
            const auto step = static_cast<JDIMENSION>(FInfo.comp_info[c].v_samp_factor);
            for (JDIMENSION start = 0; start < Rows(c); start += step) {
                JBLOCKARRAY rows = refinement ? Access(c, start, step, true, 20 + c, Band::AcRefine)
                                              : Access(c, start, step, false, 30, Band::Dc);
                for (JDIMENSION i = 0; i < step; ++i)
                    for (JDIMENSION column = 0; column < Columns(c); ++column) {
                        const JDIMENSION row = start + i;
                        const bool kept = whole(c, row, column);
                        for (int k = 0; k < DCTSIZE2; ++k) {
                            const JCOEF original = Original(c, row, column, k);
                            JCOEF expected = original;
                            // An output pass reads only the DC value, a scan
                            // of AC coefficients only those.
                            if (!kept && (k > 0) != refinement)
                                continue;
                            // In a block that is not whole, an AC value is expected to read 1
                            // where the original is non-zero and 0 elsewhere, so -3 reads 1.
                            if (!kept && k > 0)
                                expected = original != 0 ? 1 : 0;
                            // Every mismatch is counted, but only the first 10 are written out; an
                            // empty result means all matched.
                            if (rows[i][column][k] != expected && ++reported <= 10)
                                out += std::string(refinement ? "refinement" : "output") + " component " +
                                       std::to_string(c) + " block " + std::to_string(row) + "," +
                                       std::to_string(column) + "[" + std::to_string(k) +
                                       "]: " + std::to_string(rows[i][column][k]) + " for " +
                                       std::to_string(expected) + "\n";
                        }
                    }
            }
        }
    }
    return out;
}
