/*
 * Prints a TFormObject tree as form text into one growing string, checking as it goes that
 * everything printed can be read back. Object prints the header line, then calls Properties, then
 * recurses into the children, then writes end. Properties and Value print property values,
 * recursing for lists and collections. Every recursion level adds two spaces of indent. A check
 * that throws EWriteError leaves FOut holding the part printed so far.
 */
#include "platform/classes/TextFormPrinter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/classes/TextForm.h"
#include "platform/classes/TextFormCurrency.h"
#include "platform/classes/TextFormLexer.h"
#include "platform/classes/Utf16.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/TextCase.h"

namespace {

// Gives the shortest text that converts back to the same value, using float precision when single
// is set. A result with no '.' or exponent gets ".0", so 3 prints as "3.0" and does not read back
// as an integer, while 1e+20 keeps its exponent.
std::string FloatText(double d, bool single)
{
    if (!std::isfinite(d))
        throw EWriteError(Format(SFormWriteError, {"float", "not a finite number"}));
    char buf[64];
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d))
                    : std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

// Puts runs of printable ASCII inside quotes, doubling any quote in them, and writes every other
// unit as #code outside the quotes. For example u"it's\n" prints as 'it''s'#10. An empty string
// prints as '' so the value is never blank.
std::string QuoteUnits(std::u16string_view units)
{
    if (units.empty())
        return "''";
    std::string out;
    bool open = false;
    for (char16_t u : units) {
        if (u >= 32 && u <= 126) {
            if (!open)
                out.push_back('\'');
            open = true;
            if (u == '\'')
                out.push_back('\'');
            out.push_back(static_cast<char>(u));
        } else {
            if (open)
                out.push_back('\'');
            open = false;
            out += "#" + std::to_string(static_cast<unsigned>(u));
        }
    }
    if (open)
        out.push_back('\'');
    return out;
}

// The UTF-16 units a string value prints as.
std::u16string StringUnits(const TFormValue& v)
{
    if (v.Type == vaWString)
        return v.Wide;
    std::u16string units;
    if (!Utf8ToUtf16(v.Text, units)) {
        // FIXME: bytes that are not UTF-8 print one #nnn per byte, which reads
        // back as those code points, not as the original bytes.
        units.assign(v.Text.begin(), v.Text.end());
        for (char16_t& u : units)
            u &= 0xFF;
    }
    return units;
}

// Strings longer than this many units print as lines joined with +.
constexpr std::size_t StringLineUnits = 64;

// Decides whether Properties prints the value as joined lines; only string kinds can qualify.
bool IsLongString(const TFormValue& v)
{
    return v.IsString() && StringUnits(v).size() > StringLineUnits;
}

// Names the text syntax can hold: identifiers, and for properties dotted
// ones whose first part is not the keyword end.
bool IsIdentifier(std::string_view s)
{
    if (s.empty() || !IsIdentStart(s[0]))
        return false;
    for (char c : s)
        if (!IsIdentChar(c))
            return false;
    return true;
}

// With dotted set, each part between dots must be an identifier on its own, so "Font.Size" passes
// while "Font..Size" and "Font." fail on their empty part. The first part must also not match
// "end" under SameText. The error message shows at most 64 characters of the name.
void CheckName(std::string_view s, bool dotted, const char* what)
{
    bool ok = true;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = dotted ? s.find('.', start) : std::string_view::npos;
        ok = ok && IsIdentifier(s.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (dotted && ok)
        ok = !SameText(s.substr(0, s.find('.')), "end");
    if (!ok)
        throw EWriteError(Format(SFormWriteError, {std::string(what) + " '" + std::string(s.substr(0, 64)) + "'",
                                                   "not an identifier the text syntax can hold"}));
}

}

// Each object is written as a header line, its properties and children two spaces deeper, and a
// closing end. ffInline wins over ffInherited when both flags are set; with neither, the keyword
// is object. The name and its colon are left out when the name is empty, and " [n]" follows the
// class name only when ffChildPos is set.
void TTextFormPrinter::Object(const TFormObject& obj, int indent)
{
    CheckName(obj.ClassName, false, "class name");
    if (!obj.Name.empty())
        CheckName(obj.Name, false, "object name");
    Pad(indent);
    FOut += (obj.Flags & ffInline) ? "inline " : (obj.Flags & ffInherited) ? "inherited " : "object ";
    if (!obj.Name.empty())
        FOut += obj.Name + ": ";
    FOut += obj.ClassName;
    if (obj.Flags & ffChildPos)
        FOut += " [" + std::to_string(obj.ChildPos) + "]";
    FOut += "\n";
    Properties(obj.Properties, indent + 2);
    for (const TFormObject& child : obj.Children)
        Object(child, indent + 2);
    Pad(indent);
    FOut += "end\n";
}

void TTextFormPrinter::Properties(const std::vector<TFormProperty>& props, int indent)
{
    for (const TFormProperty& p : props) {
        CheckName(p.Name, true, "property name");
        Pad(indent);
        // A long string leaves "=" at the end of the name line, and its quoted pieces follow on
        // lines indented two more spaces.
        if (IsLongString(p.Value)) {
            FOut += p.Name + " =";
            LongString(StringUnits(p.Value), indent + 2);
        } else {
            FOut += p.Name + " = ";
            Value(p.Value, indent);
        }
        FOut += "\n";
    }
}

// Cuts the units into pieces of 64, and each piece goes on its own line joined to the next by "
// +". If a piece would end on a high surrogate (D800–DBFF) and more units follow, it takes one
// more unit so the pair stays together. For example, 130 units give pieces of 64, 64 and 2.
void TTextFormPrinter::LongString(const std::u16string& units, int indent)
{
    for (std::size_t at = 0; at < units.size();) {
        std::size_t n = std::min(StringLineUnits, units.size() - at);
        if (at + n < units.size() && units[at + n - 1] >= 0xD800 && units[at + n - 1] <= 0xDBFF)
            ++n;
        FOut += "\n";
        Pad(indent);
        FOut += QuoteUnits(std::u16string_view(units).substr(at, n));
        at += n;
        if (at < units.size())
            FOut += " +";
    }
}

// indent is the level of the line the value starts on; nested lines go two spaces deeper.
void TTextFormPrinter::Value(const TFormValue& v, int indent)
{
    switch (v.Type) {
    case vaNull: FOut += "Null"; break;
    case vaNil: FOut += "nil"; break;
    case vaFalse: FOut += "False"; break;
    case vaTrue: FOut += "True"; break;
    case vaInt8: case vaInt16: case vaInt32: case vaInt64: FOut += std::to_string(v.Int); break;
    case vaExtended: FOut += FloatText(v.Float, false); break;
    // The suffixes s, d and c mark the float kind, so reading the text back restores the same
    // value type.
    case vaSingle: FOut += FloatText(v.Float, true) + "s"; break;
    case vaDate: FOut += FloatText(v.Float, false) + "d"; break;
    case vaCurrency: FOut += CurrencyText(v.Int) + "c"; break;
    case vaString: case vaLString: case vaUTF8String: case vaWString: FOut += QuoteUnits(StringUnits(v)); break;
    case vaIdent:
        CheckName(v.Text, false, "identifier");
        FOut += v.Text;
        break;
    case vaSet:
        FOut += "[";
        for (std::size_t i = 0; i < v.Set.size(); ++i) {
            CheckName(v.Set[i], false, "set element");
            FOut += (i ? ", " : "") + v.Set[i];
        }
        FOut += "]";
        break;
    case vaBinary: {
        static const char hex[] = "0123456789ABCDEF";
        FOut += "{";
        // Each run of 32 bytes starts on a new indented line, in uppercase hex, with two
        // characters per byte. Empty data prints as {}.
        for (std::size_t i = 0; i < v.Text.size(); ++i) {
            if (i % 32 == 0) {
                FOut += "\n";
                Pad(indent + 2);
            }
            unsigned char b = static_cast<unsigned char>(v.Text[i]);
            FOut.push_back(hex[b >> 4]);
            FOut.push_back(hex[b & 15]);
        }
        FOut += "}";
        break;
    }
    case vaList:
        FOut += "(";
        // Each item goes on its own line; the closing parenthesis follows the last item directly.
        for (const TFormValue& item : v.List) {
            FOut += "\n";
            Pad(indent + 2);
            Value(item, indent + 2);
        }
        FOut += ")";
        break;
    case vaCollection:
        FOut += "<";
        for (const TFormItem& item : v.Items) {
            FOut += "\n";
            Pad(indent + 2);
            FOut += "item";
            // The order number is printed only when the item has one, as " [n]" after item.
            if (item.HasOrder)
                FOut += " [" + std::to_string(item.Order.Int) + "]";
            FOut += "\n";
            Properties(item.Properties, indent + 4);
            Pad(indent + 2);
            FOut += "end";
        }
        FOut += ">";
        break;
    }
}
