#pragma once
// DecodeMemoryGate: keeps pictures that need much working memory to decode
// from being decoded at the same time as each other (private to the
// graphics layer; pictures loaded on several threads go through it).
//
// A decode that holds at most SmallLimit bytes of working memory runs
// whenever it comes; of the larger ones (a progressive JPEG file keeps every
// coefficient of the picture while it decodes, or those kept whole for a
// fitted load when they stay in memory) only one runs at a time, the others
// wait for it. The figure given must be what the decode holds in memory:
// data it keeps in scratch files does not count, data that could not go
// there does. The memory of all decodes at once thus stays below the
// largest one plus SmallLimit per thread. Hold is a scope guard: the gate is
// taken, when needed, for the guard's life.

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
