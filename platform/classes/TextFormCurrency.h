#pragma once
// Currency values of the form text syntax ("12.5c"): a 64-bit count of
// 1/10000.
//
// CurrencyUnits reads decimal text (an optional "-", digits, an optional
// fraction, or exponent notation) into units, scaled exactly and rounded half
// away from zero beyond the fourth decimal; it returns false, leaving units
// as they were, when the value lies outside the 64-bit range. CurrencyText
// writes units back as the shortest decimal text with at least one fraction
// digit ("-0.5", "3.0"), which CurrencyUnits reads back unchanged.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Export.h"

RUPINAKO_API bool CurrencyUnits(std::string_view text, std::int64_t& units);
RUPINAKO_API std::string CurrencyText(std::int64_t units);
