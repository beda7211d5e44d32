/*
 * Builds and compares form values. The factories pick the value type a writer would store,
 * StringAsUtf8 reads any string type back as UTF-8, and equality compares only the fields that the
 * value's type uses.
 */
#include "platform/classes/TFormObject.h"

#include <cmath>

#include "platform/classes/Utf16.h"

TFormValue::TFormValue() = default;
TFormValue::~TFormValue() = default;
TFormValue::TFormValue(const TFormValue&) = default;
TFormValue::TFormValue(TFormValue&&) noexcept = default;
TFormValue& TFormValue::operator=(const TFormValue&) = default;
TFormValue& TFormValue::operator=(TFormValue&&) noexcept = default;

TFormValue TFormValue::Boolean(bool v)
{
    TFormValue r;
    r.Type = v ? vaTrue : vaFalse;
    return r;
}

// Picks the type by range: 100 is vaInt8, 200 and -129 are vaInt16, 40000 is vaInt32, 3000000000
// is vaInt64. Int holds the value whatever the type.
TFormValue TFormValue::Integer(std::int64_t v)
{
    TFormValue r;
    r.Int = v;
    if (v >= -128 && v <= 127)
        r.Type = vaInt8;
    else if (v >= -32768 && v <= 32767)
        r.Type = vaInt16;
    else if (v >= INT32_MIN && v <= INT32_MAX)
        r.Type = vaInt32;
    else
        r.Type = vaInt64;
    return r;
}

TFormValue TFormValue::Ident(std::string name)
{
    TFormValue r;
    r.Type = vaIdent;
    r.Text = std::move(name);
    return r;
}

// ASCII text stays in Text, as vaString up to 255 bytes (a short string's length byte) and
// vaLString beyond. Other valid UTF-8 goes to Wide as vaWString, leaving Text empty.
TFormValue TFormValue::String(const std::string& utf8)
{
    TFormValue r;
    if (IsAscii(utf8)) {
        r.Type = utf8.size() <= 255 ? vaString : vaLString;
        r.Text = utf8;
    } else if (Utf8ToUtf16(utf8, r.Wide)) {
        r.Type = vaWString;
    } else {
        // Not UTF-8: keep the bytes as they are rather than lose them.
        r.Type = vaLString;
        r.Text = utf8;
    }
    return r;
}

std::string TFormValue::StringAsUtf8() const
{
    return Type == vaWString ? Utf16ToUtf8(Wide) : Text;
}

// Fields the type does not use are ignored, so two vaTrue or two vaNil values are always equal.
// Floats compare with ==, so 0.0 equals -0.0.
bool TFormValue::operator==(const TFormValue& o) const
{
    if (Type != o.Type)
        return false;
    switch (Type) {
    case vaInt8: case vaInt16: case vaInt32: case vaInt64: case vaCurrency:
        return Int == o.Int;
    case vaExtended: case vaSingle: case vaDate:
        // NaN is one value in a form: a NaN read back is the same NaN.
        return Float == o.Float || (std::isnan(Float) && std::isnan(o.Float));
    case vaString: case vaLString: case vaUTF8String: case vaIdent: case vaBinary:
        return Text == o.Text;
    case vaWString:
        return Wide == o.Wide;
    case vaSet:
        return Set == o.Set;
    case vaList:
        return List == o.List;
    case vaCollection:
        return Items == o.Items;
    default:
        return true;
    }
}

const char* ValueTypeName(TValueType type)
{
    static const char* const names[] = {"Null", "List", "Int8", "Int16", "Int32", "Extended", "String",
                                        "Ident", "False", "True", "Binary", "Set", "LString", "Nil",
                                        "Collection", "Single", "Currency", "Date", "WString", "Int64",
                                        "UTF8String"};
    // A type past vaLast gives "unknown" instead of an index beyond the table.
    return type <= vaLast ? names[type] : "unknown";
}

// Only the text after the last dot counts: "Font.OnChange" gives "OnChange". A bare "On", or a
// value that is not an identifier, is not a binding.
bool TFormProperty::IsEventBinding() const
{
    const std::size_t dot = Name.rfind('.');
    const std::string last = dot == std::string::npos ? Name : Name.substr(dot + 1);
    return Value.Type == vaIdent && last.size() > 2 && last.compare(0, 2, "On") == 0;
}
