#pragma once
// Sets a flag for one scope and clears it on every way out of it, an
// exception included: a search's busy flag, a guard against re-entering a
// change handler. The flag must outlive the scope. Not copyable.

#include "platform/rtl/Export.h"

class RUPINAKO_API FlagScope {
public:
    explicit FlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagScope() { FFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
};
