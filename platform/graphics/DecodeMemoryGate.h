#pragma once
// DecodeMemoryGate: keeps pictures that need much working memory to decode
// from being decoded at the same time as each other (private to the
// graphics layer; pictures loaded on several threads go through it).
//
// A decode that holds at most SmallLimit bytes of working memory runs
// whenever it comes; of the larger ones only one runs at a time, the others
// wait for it. The figure given must be what the decode holds in memory:
// data it keeps in scratch files does not count, data that could not go
// there does. The memory of all decodes at once thus stays below the
// largest one plus SmallLimit per thread. Hold is a scope guard: the gate is
// taken, when needed, for the guard's life.
//
// Its user is the fitted load of a JPEG file (TJPEGImage), with the
// decoder's WorkingMemory(): for a file of several scans (a progressive one)
// the sparse coefficient arrays of SparseCoefficients (every block's DC
// coefficient and which coefficients are nonzero, a window of block rows,
// and the blocks kept whole while they stay in memory; of those in a
// scratch file, one row passing through), else a few rows of blocks. A
// whole load does not go through the gate (the program's worker threads
// load every tile fitted).

#include <cstdint>
#include <mutex>

#include "platform/rtl/Export.h"

class RUPINAKO_API DecodeMemoryGate {
public:
    static constexpr std::uint64_t SmallLimit = 16 * 1024 * 1024;

    class Hold {
    public:
        explicit Hold(std::uint64_t workingMemory);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        bool FLarge;
    };

private:
    static std::mutex& LargeDecode();
};
