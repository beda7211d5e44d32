/*
 * Decodes that need more than SmallLimit bytes share one function-local mutex, so only one of them
 * runs at a time.
 */
#include "platform/graphics/DecodeMemoryGate.h"

std::mutex& DecodeMemoryGate::LargeDecode()
{
    static std::mutex gate;
    return gate;
}

DecodeMemoryGate::Hold::Hold(std::uint64_t workingMemory) : FLarge(workingMemory > SmallLimit)
{
    if (FLarge)
        LargeDecode().lock();
}

DecodeMemoryGate::Hold::~Hold()
{
    if (FLarge)
        LargeDecode().unlock();
}
