#pragma once
// Driving SparseCoefficients as libjpeg's coefficient controller does,
// without decoding: a picture's header is read, the block arrays requested
// through the decompressor's memory manager, and each scan's rows written
// and read through the access hook. Every block is given known coefficients
// (Original), so that what comes back can be told apart: a block kept whole
// returns them all, any other its DC value to the output pass and, to a
// refining scan of AC coefficients, a stand-in 1 for each nonzero one (no
// original value is 1 or -1). Block row EmptyRow has no nonzero AC coefficient.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

// A libjpeg error raised through the decompressor's error exit.
struct JpegFailure {
    int Code;
};

constexpr JDIMENSION EmptyRow = 1;

JCOEF Original(int component, JDIMENSION row, JDIMENSION column, int k);

class CoefficientArrays {
public:
    // Reads the header of bytes (a file of several scans).
    explicit CoefficientArrays(std::string bytes);
    ~CoefficientArrays();
    CoefficientArrays(const CoefficientArrays&) = delete;
    CoefficientArrays& operator=(const CoefficientArrays&) = delete;

    jpeg_decompress_struct& Info() { return FInfo; }
    // Requests every component's array as libjpeg does at the start of
    // decompression; SparseCoefficients must be installed before.
    void Request();
    // Blocks of component c a row, and rows.
    JDIMENSION Columns(int c) const;
    JDIMENSION Rows(int c) const;
    // What a scan decodes: the DC coefficients, a first scan of the AC
    // coefficients 1 to 5 or 6 to 63, or a refining scan of 1 to 63 (a
    // later bit of them).
    enum class Band { Dc, AcLow, AcHigh, AcRefine };
    JBLOCKARRAY Access(int c, JDIMENSION start, JDIMENSION count, bool writable, int scan, Band band);

    // The scans of a progressive file, component by component: a DC scan
    // writing the DC values, two first AC scans writing every Original
    // coefficient of their bands. Raises JpegFailure.
    void WriteScans();
    // Describes the blocks that do not come back as promised in a later
    // refinement scan and in the output pass (the first few), given the
    // blocks kept whole (whole(component, row, column)); empty when all do.
    using WholeBlocks = std::function<bool(int component, JDIMENSION row, JDIMENSION column)>;
    std::string Mismatches(const WholeBlocks& whole);

private:
    std::string FBytes;
    jpeg_error_mgr FErrors{};
    jpeg_decompress_struct FInfo{};
    std::vector<jvirt_barray_ptr> FArrays;
};
