#pragma once
// The tokens of the form text syntax (see TextForm.h), read one at a time for
// TTextFormParser: identifiers, integers, floats with their suffix, strings
// (quoted runs and #nnn codes joined, as UTF-16), binary data in braces, and
// one-character symbols. Token() is the current token; Next() reads the next.
//
// Failure: a malformed token raises EParserError "line N: ..."; Fail names
// the current token in the message. The lexer keeps a view of the text: the
// text must outlive it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Export.h"

enum TTokenKind { tokEnd, tokIdent, tokInteger, tokFloat, tokString, tokBinary, tokSymbol };

struct RUPINAKO_API TToken {
    TTokenKind Kind = tokEnd;
    int Line = 1;
    std::string Text;        // identifier, number text, binary bytes, symbol
    std::int64_t Int = 0;
    char Suffix = 0;         // floats: 0, 's', 'c' or 'd'
    std::u16string Wide;     // strings
};

inline bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

class RUPINAKO_API TTextFormLexer {
public:
    explicit TTextFormLexer(std::string_view text) : FText(text) { Next(); }

    const TToken& Token() const { return FTok; }
    TToken& Token() { return FTok; }
    void Next();

    // Whether the first character after the current token, past blanks on
    // its line, is one of chars.
    bool NextCharIsOneOf(std::string_view chars) const;

    [[noreturn]] void FailAt(int line, const std::string& what) const;
    // Fails at the current token: "<what>, found <the token>".
    [[noreturn]] void Fail(const std::string& what) const;

private:
    static std::string Describe(const TToken& t);
    char Peek(std::size_t ahead = 0) const { return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0'; }
    bool AtEnd() const { return FPos >= FText.size(); }
    void SkipBlanks();
    void LexNumber();
    void LexString();
    void LexBinary();

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
    TToken FTok;
};
