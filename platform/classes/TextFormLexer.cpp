/*
 * Turns form text into tokens on demand. The constructor reads the first token, and each Next()
 * skips blanks and replaces FTok, choosing a reader by the first character. FLine advances on
 * every newline, including newlines inside binary data. Each token records the line it starts on,
 * and errors raise EParserError through FailAt with a line number.
 */
#include "platform/classes/TextFormLexer.h"

#include <charconv>

#include "platform/classes/TextForm.h"
#include "platform/classes/Utf16.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}

void TTextFormLexer::FailAt(int line, const std::string& what) const
{
    throw EParserError(Format(SFormParseError, {static_cast<std::int64_t>(line), what}));
}

void TTextFormLexer::Fail(const std::string& what) const
{
    // Uses the current token's starting line, which can be earlier than FLine after a multi-line
    // binary token.
    FailAt(FTok.Line, what + ", found " + Describe(FTok));
}

bool TTextFormLexer::NextCharIsOneOf(std::string_view chars) const
{
    // The scan starts just past the current token. A line break stops it, so a character on the
    // next line never counts.
    std::size_t p = FPos;
    while (p < FText.size() && (FText[p] == ' ' || FText[p] == '\t'))
        ++p;
    return p < FText.size() && chars.find(FText[p]) != std::string_view::npos;
}

std::string TTextFormLexer::Describe(const TToken& t)
{
    switch (t.Kind) {
    case tokEnd: return "end of text";
    case tokIdent: return "'" + t.Text + "'";
    case tokInteger: case tokFloat: return "number " + t.Text;
    case tokString: return "a string";
    case tokBinary: return "binary data";
    default: return "'" + t.Text + "'";
    }
}

void TTextFormLexer::SkipBlanks()
{
    while (!AtEnd()) {
        char c = FText[FPos];
        // Only \n counts as a line break. \r is skipped as a blank, so CRLF text counts each line
        // once.
        if (c == '\n')
            ++FLine;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v')
            return;
        ++FPos;
    }
}

void TTextFormLexer::Next()
{
    SkipBlanks();
    // Resetting the token clears the Suffix, Wide and Text left over from the previous token.
    FTok = TToken();
    FTok.Line = FLine;
    if (AtEnd())
        return;
    char c = Peek();
    if (IsIdentStart(c)) {
        std::size_t start = FPos;
        while (!AtEnd() && IsIdentChar(Peek()))
            ++FPos;
        FTok.Kind = tokIdent;
        FTok.Text = std::string(FText.substr(start, FPos - start));
    } else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
        // A minus sign starts a number only directly before a digit or $. Anywhere else it is an
        // unexpected character, because it is not a symbol.
        LexNumber();
    } else if (c == '\'' || c == '#') {
        LexString();
    } else if (c == '{') {
        LexBinary();
    } else if (std::string_view("=:[](),<>+.").find(c) != std::string_view::npos) {
        FTok.Kind = tokSymbol;
        FTok.Text = std::string(1, c);
        ++FPos;
    } else {
        FailAt(FLine, "unexpected character " + (static_cast<unsigned char>(c) < 0x80 && c >= ' '
                                                     ? "'" + std::string(1, c) + "'"
                                                     : "#" + IntToStr(static_cast<unsigned char>(c))));
    }
}

void TTextFormLexer::LexNumber()
{
    std::size_t start = FPos;
    bool negative = Peek() == '-';
    if (negative)
        ++FPos;
    if (Peek() == '$') {
        ++FPos;
        std::uint64_t v = 0;
        int digits = 0;
        for (; HexDigit(Peek()) >= 0; ++FPos, ++digits) {
            // A 17th digit fails. Sixteen digits may set the sign bit, so $FFFFFFFFFFFFFFFF and
            // -$1 both give -1, because the negation wraps in unsigned arithmetic.
            if (digits == 16)
                FailAt(FLine, "hexadecimal number too long");
            v = (v << 4) | static_cast<std::uint64_t>(HexDigit(Peek()));
        }
        if (digits == 0)
            FailAt(FLine, "hexadecimal digit expected after $");
        FTok.Kind = tokInteger;
        FTok.Int = static_cast<std::int64_t>(negative ? 0 - v : v);
    } else {
        while (IsDigit(Peek()))
            ++FPos;
        bool isFloat = false;
        // A dot with no digit after it ends the number and is left as the next token.
        if (Peek() == '.' && IsDigit(Peek(1))) {
            isFloat = true;
            ++FPos;
            while (IsDigit(Peek()))
                ++FPos;
        }
        if ((Peek() == 'e' || Peek() == 'E') &&
            (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
            isFloat = true;
            // Skips the e together with its sign or first digit, both checked above.
            FPos += 2;
            while (IsDigit(Peek()))
                ++FPos;
        }
        char s = Peek();
        // A suffix counts only when no identifier character follows it. "5c" is a currency value,
        // while "5cm" fails below as invalid number 5c.
        if ((s == 's' || s == 'S' || s == 'c' || s == 'C' || s == 'd' || s == 'D') && !IsIdentChar(Peek(1))) {
            FTok.Suffix = static_cast<char>(s | 0x20);
            isFloat = true;
            ++FPos;
        }
        // The integer text keeps its minus sign for from_chars and leaves out any suffix. Text
        // below keeps the suffix for the parser.
        std::string_view digits = FText.substr(start, FPos - start - (FTok.Suffix ? 1 : 0));
        FTok.Kind = isFloat ? tokFloat : tokInteger;
        if (!isFloat) {
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), FTok.Int);
            if (ec != std::errc() || p != digits.data() + digits.size())
                FailAt(FLine, "integer " + std::string(digits) + " out of range");
        }
    }
    if (IsIdentChar(Peek()))
        FailAt(FLine, "invalid number " + std::string(FText.substr(start, FPos - start + 1)));
    FTok.Text = std::string(FText.substr(start, FPos - start));
}

void TTextFormLexer::LexString()
{
    FTok.Kind = tokString;
    // Quoted runs and #codes that follow one another directly are joined, so 'It''s'#13#10 is one
    // token. Any other character, even a blank, ends the token.
    for (;;) {
        if (Peek() == '\'') {
            ++FPos;
            std::string raw;
            for (;;) {
                if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                    FailAt(FLine, "unterminated string");
                char c = FText[FPos++];
                if (c == '\'') {
                    if (Peek() != '\'')
                        break;
                    ++FPos;
                }
                raw.push_back(c);
            }
            std::u16string units;
            // Quoted text must be valid UTF-8 and is stored as UTF-16.
            if (!Utf8ToUtf16(raw, units))
                FailAt(FLine, "string is not valid UTF-8");
            FTok.Wide += units;
        } else if (Peek() == '#') {
            ++FPos;
            std::uint64_t v = 0;
            int digits = 0;
            if (Peek() == '$') {
                ++FPos;
                for (; HexDigit(Peek()) >= 0 && digits < 8; ++FPos, ++digits)
                    v = (v << 4) | static_cast<std::uint64_t>(HexDigit(Peek()));
            } else {
                for (; IsDigit(Peek()) && digits < 10; ++FPos, ++digits)
                    v = v * 10 + static_cast<std::uint64_t>(Peek() - '0');
            }
            if (digits == 0)
                FailAt(FLine, "character code expected after #");
            // The code fails when a digit is left after the limit, when a hex letter follows
            // decimal digits, or when the value is beyond U+10FFFF.
            if (v > 0x10FFFF || IsDigit(Peek()) || HexDigit(Peek()) >= 0)
                FailAt(FLine, "character code out of range");
            if (v > 0xFFFF) {
                // A code point above U+FFFF becomes a surrogate pair: #128512 is 0x1F600, which
                // gives 0xD83D and then 0xDE00.
                v -= 0x10000;
                FTok.Wide.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
                FTok.Wide.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else {
                FTok.Wide.push_back(static_cast<char16_t>(v));
            }
        } else {
            return;
        }
    }
}

void TTextFormLexer::LexBinary()
{
    ++FPos;
    FTok.Kind = tokBinary;
    int high = -1;
    for (;;) {
        if (AtEnd())
            FailAt(FTok.Line, "'}' expected at the end of binary data");
        char c = FText[FPos++];
        if (c == '}')
            break;
        if (c == '\n') {
            ++FLine;
            continue;
        }
        // Blanks and line breaks may fall anywhere, even between the two digits of a byte: {0 A0B}
        // gives bytes 0x0A and 0x0B.
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        int d = HexDigit(c);
        if (d < 0)
            FailAt(FLine, "hexadecimal digit expected in binary data");
        if (high < 0) {
            high = d;
        } else {
            FTok.Text.push_back(static_cast<char>(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0)
        FailAt(FLine, "odd number of hexadecimal digits in binary data");
}
