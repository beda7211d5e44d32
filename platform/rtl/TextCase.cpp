/*
 * Folds only ASCII letters, byte by byte, so multi-byte text passes through unchanged and compares
 * exactly.
 */
#include "platform/rtl/TextCase.h"

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = UpCase(c);
    return result;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

bool SameText(std::string_view a, std::string_view b)
{
    // A size difference alone settles inequality, because folding never changes a byte count.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpCase(a[i]) != UpCase(b[i]))
            return false;
    return true;
}
