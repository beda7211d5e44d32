/*
 * Builds a TFormObject by recursive descent over the lexer's tokens. ParseObject reads the header,
 * then children and properties until end. ParseProperty reads a dotted name and its value, and
 * ParseValue picks a reader by the current token. Objects and values share one depth count that
 * Enter checks against MaxFormDepth, so deep lists and deep objects both stop there. Each reader
 * consumes its tokens and leaves the next token current.
 */
#include "platform/classes/TextFormParser.h"

#include <charconv>
#include <cmath>

#include "platform/classes/BinaryForm.h"
#include "platform/classes/TextFormCurrency.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextCase.h"

TFormObject TTextFormParser::ParseForm()
{
    TFormObject root;
    ParseObject(root, 1);
    // Anything after the root's end is rejected.
    if (Tok().Kind != tokEnd)
        Fail("end of text expected");
    return root;
}

bool TTextFormParser::IsKeyword(const char* k) const
{
    return Tok().Kind == tokIdent && SameText(Tok().Text, k);
}

void TTextFormParser::Expect(char c)
{
    if (!IsSymbol(c))
        Fail("'" + std::string(1, c) + "' expected");
    Next();
}

std::string TTextFormParser::ExpectIdent(const char* what)
{
    if (Tok().Kind != tokIdent)
        Fail(std::string(what) + " expected");
    std::string s = Tok().Text;
    Next();
    return s;
}

void TTextFormParser::Enter(int depth) const
{
    if (depth > MaxFormDepth)
        Fail("nesting deeper than " + IntToStr(MaxFormDepth));
}

bool TTextFormParser::AtObjectStart() const
{
    return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline");
}

void TTextFormParser::ParseObject(TFormObject& obj, int depth)
{
    Enter(depth);
    // Keywords compare case-insensitively. inherited and inline set their flag; object sets none.
    if (IsKeyword("inherited"))
        obj.Flags |= ffInherited;
    else if (IsKeyword("inline"))
        obj.Flags |= ffInline;
    else if (!IsKeyword("object"))
        Fail("'object' expected");
    Next();
    // The header is either Name: Class or a bare class name, which leaves Name empty.
    std::string first = ExpectIdent("object name or class name");
    if (IsSymbol(':')) {
        Next();
        obj.Name = first;
        obj.ClassName = ExpectIdent("class name");
    } else {
        obj.ClassName = first;
    }
    // An optional [n] records the child position and sets ffChildPos.
    if (IsSymbol('[')) {
        Next();
        if (Tok().Kind != tokInteger)
            Fail("child position expected");
        obj.Flags |= ffChildPos;
        obj.ChildPos = Tok().Int;
        Next();
        Expect(']');
    }
    for (;;) {
        if (IsKeyword("end")) {
            Next();
            return;
        }
        // Text that ends before end fails here instead of looping.
        if (Tok().Kind == tokEnd)
            Fail("'end' expected");
        // An identifier followed by = or . is a property, even one named like
        // the keyword of a child object.
        if (AtObjectStart() && !FLexer.NextCharIsOneOf("=.")) {
            obj.Children.emplace_back();
            ParseObject(obj.Children.back(), depth + 1);
        } else {
            obj.Properties.push_back(ParseProperty(depth));
        }
    }
}

TFormProperty TTextFormParser::ParseProperty(int depth)
{
    TFormProperty prop;
    // Dotted parts are joined, so Font . Style gives "Font.Style".
    prop.Name = ExpectIdent("property name");
    while (IsSymbol('.')) {
        Next();
        prop.Name += "." + ExpectIdent("property name after '.'");
    }
    Expect('=');
    // A value sits one level below its object, and each list or collection inside it adds another
    // level.
    prop.Value = ParseValue(depth + 1);
    return prop;
}

TFormValue TTextFormParser::ParseValue(int depth)
{
    Enter(depth);
    TFormValue v;
    switch (Tok().Kind) {
    case tokInteger:
        v = TFormValue::Integer(Tok().Int);
        Next();
        return v;
    case tokFloat:
        v = ParseFloat();
        Next();
        return v;
    case tokString:
        return ParseString();
    case tokBinary:
        v.Type = vaBinary;
        v.Text = std::move(Tok().Text);
        Next();
        return v;
    case tokIdent:
        return ParseIdentValue();
    default:
        break;
    }
    if (IsSymbol('['))
        return ParseSet();
    if (IsSymbol('('))
        return ParseList(depth);
    if (IsSymbol('<'))
        return ParseCollection(depth);
    Fail("property value expected");
}

TFormValue TTextFormParser::ParseIdentValue()
{
    TFormValue v;
    // Keyword values compare case-insensitively, so TRUE and Nil read the same as True and nil.
    if (SameText(Tok().Text, "True"))
        v.Type = vaTrue;
    else if (SameText(Tok().Text, "False"))
        v.Type = vaFalse;
    else if (SameText(Tok().Text, "nil"))
        v.Type = vaNil;
    else if (SameText(Tok().Text, "Null"))
        v.Type = vaNull;
    else
        v = TFormValue::Ident(Tok().Text);
    Next();
    // A reference to a component of another form: Form.Name.
    while (v.Type == vaIdent && IsSymbol('.')) {
        Next();
        v.Text += "." + ExpectIdent("component name after '.'");
    }
    return v;
}

TFormValue TTextFormParser::ParseSet()
{
    Next();
    TFormValue v;
    v.Type = vaSet;
    // An empty [] is allowed. A trailing comma fails as a missing element.
    if (!IsSymbol(']')) {
        v.Set.push_back(ExpectIdent("set element"));
        while (IsSymbol(',')) {
            Next();
            v.Set.push_back(ExpectIdent("set element"));
        }
    }
    Expect(']');
    return v;
}

TFormValue TTextFormParser::ParseList(int depth)
{
    Next();
    TFormValue v;
    v.Type = vaList;
    // Values follow one another without separators, as in ('a' 'b'), and each is one level deeper.
    while (!IsSymbol(')')) {
        // Checking here gives a clearer message than ParseValue would give at end of text.
        if (Tok().Kind == tokEnd)
            Fail("')' expected");
        v.List.push_back(ParseValue(depth + 1));
    }
    Next();
    return v;
}

TFormValue TTextFormParser::ParseCollection(int depth)
{
    Next();
    TFormValue v;
    v.Type = vaCollection;
    while (!IsSymbol('>')) {
        if (!IsKeyword("item"))
            Fail("'item' or '>' expected");
        Next();
        TFormItem item;
        if (IsSymbol('[')) {
            Next();
            if (Tok().Kind != tokInteger)
                Fail("item order expected");
            item.HasOrder = true;
            item.Order = TFormValue::Integer(Tok().Int);
            // An item order must fit in 32 bits, so a value that TFormValue::Integer stores as
            // vaInt64 fails.
            if (item.Order.Type == vaInt64)
                Fail("item order in the 32-bit range expected");
            Next();
            Expect(']');
        }
        // Each item's properties run until its own end, after which the next item or > follows.
        while (!IsKeyword("end")) {
            if (Tok().Kind == tokEnd)
                Fail("'end' expected");
            item.Properties.push_back(ParseProperty(depth + 1));
        }
        Next();
        v.Items.push_back(std::move(item));
    }
    Next();
    return v;
}

TFormValue TTextFormParser::ParseFloat()
{
    TFormValue v;
    std::string_view text = Tok().Text;
    // The lexer leaves the suffix letter in Text, so it is cut off before parsing.
    if (Tok().Suffix)
        text.remove_suffix(1);
    double d = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(d))
        Fail("number in range expected");
    switch (Tok().Suffix) {
    case 's':
        v.Type = vaSingle;
        // A single is checked against the largest finite float before it is narrowed.
        if (std::fabs(d) > 3.4028234663852886e38)
            Fail("number in the range of a single expected");
        v.Float = static_cast<float>(d);
        break;
    case 'd':
        v.Type = vaDate;
        v.Float = d;
        break;
    case 'c':
        v.Type = vaCurrency;
        // Currency is read again from the text rather than from d, so "1.5c" gives exactly 15000
        // units.
        if (!CurrencyUnits(text, v.Int))
            Fail("currency in range expected");
        break;
    default:
        v.Type = vaExtended;
        v.Float = d;
    }
    return v;
}

TFormValue TTextFormParser::ParseString()
{
    std::u16string units = std::move(Tok().Wide);
    Next();
    // Strings joined by + may span lines and are concatenated as UTF-16.
    while (IsSymbol('+')) {
        Next();
        if (Tok().Kind != tokString)
            Fail("string expected after '+'");
        units += Tok().Wide;
        Next();
    }
    TFormValue v;
    bool ascii = true;
    for (char16_t u : units)
        if (u >= 0x80)
            ascii = false;
    // When all units are below 0x80, the string keeps the 8-bit form with one byte per unit, and
    // becomes vaLString past 255 bytes. An empty '' is 8-bit too.
    if (ascii) {
        v.Text.assign(units.begin(), units.end());
        v.Type = v.Text.size() <= 255 ? vaString : vaLString;
    } else {
        v.Type = vaWString;
        v.Wide = std::move(units);
    }
    return v;
}
