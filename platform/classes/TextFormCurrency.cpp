/*
 * Converts between decimal currency text and a signed count of 1/10000 units. Plain decimals are
 * converted exactly; exponent notation goes through a double.
 */
#include "platform/classes/TextFormCurrency.h"

#include <charconv>
#include <cmath>

bool CurrencyUnits(std::string_view text, std::int64_t& result)
{
    if (text.find_first_of("eE") != std::string_view::npos) {
        double d = 0;
        std::from_chars(text.data(), text.data() + text.size(), d);
        // Exponent notation is scaled in floating point: "1.5e2" gives 150, hence 1500000 units.
        // The 9.2e18 bound keeps the cast within int64.
        double units = std::round(d * 10000.0);
        if (!(std::fabs(units) < 9.2e18))
            return false;
        result = static_cast<std::int64_t>(units);
        return true;
    }
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    unsigned __int128 units = 0;
    int decimals = -1;
    bool roundUp = false;
    for (char c : text) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        // Digits past the fourth decimal are dropped, and only the fifth decides rounding on the
        // magnitude. "-1.23456" becomes 12346 units before it is negated.
        if (decimals >= 4) {
            if (decimals == 4)
                roundUp = c >= '5';
            ++decimals;
            continue;
        }
        units = units * 10 + static_cast<unsigned>(c - '0');
        if (decimals >= 0)
            ++decimals;
        // The 128-bit accumulator lets this test catch overflow before the final range check.
        if (units > (static_cast<unsigned __int128>(1) << 64))
            return false;
    }
    // Missing decimals are filled in: "2.5" holds 25 with one decimal and becomes 25000.
    for (int d = decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals); d < 4; ++d)
        units *= 10;
    if (roundUp)
        ++units;
    // The negative range reaches one unit further than the positive one.
    if (units > static_cast<unsigned __int128>(INT64_MAX) + (negative ? 1 : 0))
        return false;
    std::uint64_t magnitude = static_cast<std::uint64_t>(units);
    result = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

std::string CurrencyText(std::int64_t units)
{
    bool negative = units < 0;
    // Negating in unsigned arithmetic also covers INT64_MIN. -5000 gives "-0.5" and 30000 gives
    // "3.0".
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string frac = std::to_string(u % 10000);
    frac.insert(0, 4 - frac.size(), '0');
    while (frac.size() > 1 && frac.back() == '0')
        frac.pop_back();
    return (negative ? "-" : "") + std::to_string(u / 10000) + "." + frac;
}
