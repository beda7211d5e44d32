/*
 * Keeps one installed lookup; finding returns null without a lookup or for an empty name.
 */
#include "platform/classes/GlobalComponents.h"

namespace {
TFindGlobalComponent gLookup = nullptr;
}

void SetFindGlobalComponent(TFindGlobalComponent lookup)
{
    gLookup = lookup;
}

TComponent* FindGlobalComponent(const std::string& name)
{
    return gLookup && !name.empty() ? gLookup(name) : nullptr;
}
