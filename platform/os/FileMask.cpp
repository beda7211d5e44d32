/*
 * Matching walks name and mask one character at a time, taking each character's length from
 * CharLength so a multi-byte character counts as one. ASCII case is folded through UpCase.
 */
#include "platform/os/FileMask.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/TextCase.h"

namespace {

bool SameChar(const std::string& name, std::size_t ni, std::size_t nlen, const std::string& mask, std::size_t mi,
              std::size_t mlen)
{
    if (nlen != mlen)
        return false;
    // Only single-byte characters are case-folded; longer ones must match byte for byte.
    if (nlen == 1)
        return UpCase(name[ni]) == UpCase(mask[mi]);
    return name.compare(ni, nlen, mask, mi, mlen) == 0;
}

}

bool HasWildcards(const std::string& mask)
{
    return mask.find_first_of("*?") != std::string::npos;
}

bool MatchesFileMask(const std::string& name, const std::string& mask)
{
    if (mask == "*.*")
        return true;
    // Greedy matching with one back-up point: the last "*" seen and where in
    // the name it started to match. Linear in practice, never exponential.
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            // The back-up point: the mask resumes after the star, and the star has so far matched
            // nothing from n.
            starMask = ++m;
            starName = n;
            continue;
        }
        const std::size_t nlen = CharLength(name, n);
        if (m < mask.size()) {
            const std::size_t mlen = CharLength(mask, m);
            if ((mlen == 1 && mask[m] == '?') || SameChar(name, n, nlen, mask, m, mlen)) {
                n += nlen;
                m += mlen;
                continue;
            }
        }
        // On a mismatch, the last star takes one more name character and both sides restart; "a*c"
        // on "abc" fails at "b", then resumes with "c".
        if (starMask == std::string::npos)
            return false;
        starName += CharLength(name, starName);
        n = starName;
        m = starMask;
    }
    // Stars left at the mask's end match the empty rest.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

bool FileNameLess(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(UpCase(a[i]));
        const auto y = static_cast<unsigned char>(UpCase(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names that are equal apart from case still get a strict order: "Abc" before "abc".
    return a < b;
}
