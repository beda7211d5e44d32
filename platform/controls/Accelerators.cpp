/*
 * Finds the hot key of a caption and matches typed characters against it. DecodeAt reads one UTF-8
 * character and returns its code point. GetHotkey scans the caption for the first single '&' and
 * decodes the character after it. IsAccel compares that character with the typed one through
 * UpCase.
 */
#include "platform/controls/Accelerators.h"
#include "platform/rtl/TextCase.h"

namespace {

// Decodes the UTF-8 character at text[i]; 0 when it is malformed.
char32_t DecodeAt(const std::string& text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    const auto b0 = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: below 0x80 is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx
    // is 4. A continuation byte or any other lead byte gives 0.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
        return 0;
    if (length == 1)
        return b0;
    // The lead byte keeps its low 6 - length bits. For "é" (0xC3 0xA9), 0xC3 & 0x1F is 0x03, and
    // (0x03 << 6) | 0x29 is 0xE9.
    char32_t c = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

}

char32_t FirstCodePoint(const std::string& text)
{
    return DecodeAt(text, 0);
}

char32_t GetHotkey(const std::string& caption)
{
    // A '&' in the last position has nothing after it, so the loop stops one byte early and such a
    // caption yields 0.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') {
            ++i;   // "&&" is a plain ampersand
            continue;
        }
        // The first single '&' decides the result; a malformed character after it returns 0
        // without scanning further.
        return DecodeAt(caption, i + 1);
    }
    return 0;
}

bool IsAccel(char32_t charCode, const std::string& caption)
{
    const char32_t hotkey = GetHotkey(caption);
    // Because of the zero test, a caption without a hot key never matches, even when charCode is
    // 0.
    return hotkey != 0 && UpCase(hotkey) == UpCase(charCode);
}
