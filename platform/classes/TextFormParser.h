#pragma once
// Reads the form text syntax (see TextForm.h) into a TFormObject: objects
// with their flags, names, class names and child positions, properties with
// dotted names, and every value kind, nested at most MaxFormDepth deep.
//
// Failure: EParserError "line N: <what was expected>, found <token>". The
// parser keeps a view of the text: the text must outlive it.

#include <string>
#include <string_view>

#include "platform/classes/TFormObject.h"
#include "platform/classes/TextFormLexer.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API TTextFormParser {
public:
    explicit TTextFormParser(std::string_view text) : FLexer(text) {}
    TFormObject ParseForm();

private:
    const TToken& Tok() const { return FLexer.Token(); }
    TToken& Tok() { return FLexer.Token(); }
    void Next() { FLexer.Next(); }
    [[noreturn]] void Fail(const std::string& what) const { FLexer.Fail(what); }
    bool IsSymbol(char c) const { return Tok().Kind == tokSymbol && Tok().Text[0] == c; }
    bool IsKeyword(const char* k) const;

    void Expect(char c);
    std::string ExpectIdent(const char* what);
    void Enter(int depth) const;
    bool AtObjectStart() const;
    void ParseObject(TFormObject& obj, int depth);
    TFormProperty ParseProperty(int depth);

    // One function per value kind; ParseValue picks by the current token.
    TFormValue ParseValue(int depth);
    TFormValue ParseIdentValue();
    TFormValue ParseFloat();
    TFormValue ParseString();
    TFormValue ParseSet();
    TFormValue ParseList(int depth);
    TFormValue ParseCollection(int depth);

    TTextFormLexer FLexer;
};
