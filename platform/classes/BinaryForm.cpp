/*
 * Reads and writes the binary form stream. TBinaryFormReader walks a byte view with one cursor,
 * FPos, checks every read against the bytes left before touching them, and builds the TFormObject
 * tree recursively through objects, properties, values, lists and collections. TBinaryFormWriter
 * appends the same layout to one string. Both sides use little-endian integers and one-byte
 * lengths for names and short strings. Zero bytes end property lists, child lists, sets and
 * collections, and a vaNull byte ends lists. The reader fails past MaxFormDepth, while the writer
 * widens types where a value does not fit and fails where the format cannot hold it.
 */
#include "platform/classes/BinaryForm.h"

#include <cstring>

#include "platform/classes/Extended.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace {

// Every failure goes through Fail, which reports FPos, so the offset in the message is the cursor
// position when the check failed.
class TBinaryFormReader {
public:
    explicit TBinaryFormReader(std::string_view bytes) : FBytes(bytes) {}

    TFormObject ReadForm()
    {
        if (FBytes.size() < 4 || FBytes.substr(0, 4) != "TPF0")
            Fail("signature TPF0 missing");
        // Reading starts right after the signature, and the root counts as depth 1, so
        // MaxFormDepth includes the root itself.
        FPos = 4;
        TFormObject root;
        ReadObject(root, 1);
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EReadError(Format(SInvalidFormStream, {what, static_cast<std::int64_t>(FPos)}));
    }

    void Need(std::size_t n) const
    {
        // Compares the bytes left with n instead of computing FPos + n, so a huge n cannot
        // overflow. FPos never passes the size, so the subtraction cannot wrap.
        if (FBytes.size() - FPos < n)
            Fail("unexpected end of data");
    }

    std::uint8_t Byte()
    {
        Need(1);
        return static_cast<std::uint8_t>(FBytes[FPos++]);
    }

    // Checks that a byte is left but does not advance, for callers that branch on the next byte
    // before consuming it.
    std::uint8_t PeekByte() const
    {
        Need(1);
        return static_cast<std::uint8_t>(FBytes[FPos]);
    }

    std::uint64_t Unsigned(int size)
    {
        Need(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        // Little-endian: the loop starts at the last byte so it ends up most significant, and the
        // bytes 01 02 read as 0x0201.
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | static_cast<std::uint8_t>(FBytes[FPos + static_cast<std::size_t>(i)]);
        FPos += static_cast<std::size_t>(size);
        return v;
    }

    std::string Bytes(std::size_t n)
    {
        Need(n);
        std::string s(FBytes.substr(FPos, n));
        FPos += n;
        return s;
    }

    // The length byte is read first, so a zero byte yields an empty string, which the callers
    // treat as an end marker.
    std::string ShortString() { return Bytes(Byte()); }

    // An int32 length that the remaining data can hold, each unit `unit` bytes.
    std::size_t Length(std::size_t unit)
    {
        // The four bytes are reinterpreted as int32, so FF FF FF FF reads as -1 and fails.
        std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4)));
        if (n < 0)
            Fail("negative length");
        // Divides the bytes left by the unit instead of multiplying n, which avoids overflow. With
        // 7 bytes left and a unit of 2, at most 3 units pass.
        if (static_cast<std::size_t>(n) > (FBytes.size() - FPos) / unit)
            Fail("length " + IntToStr(n) + " beyond the data");
        return static_cast<std::size_t>(n);
    }

    // Depth rises by one for each nested object and for each property value, list item or
    // collection level, so deep chains of any of these hit the same limit.
    void Enter(int depth) const
    {
        if (depth > MaxFormDepth)
            Fail("nesting deeper than " + IntToStr(MaxFormDepth));
    }

    std::int64_t SignedInteger(TValueType type)
    {
        switch (type) {
        case vaInt8: return static_cast<std::int8_t>(Unsigned(1));
        case vaInt16: return static_cast<std::int16_t>(Unsigned(2));
        case vaInt32: return static_cast<std::int32_t>(Unsigned(4));
        default: return static_cast<std::int64_t>(Unsigned(8));
        }
    }

    void ReadObject(TFormObject& obj, int depth)
    {
        Enter(depth);
        std::uint8_t first = PeekByte();
        // A high nibble of F marks a flags prefix whose low nibble holds the flags. A class name's
        // length byte of 240 or more looks the same, which is why the writer emits an explicit
        // prefix in that case.
        if ((first & 0xF0) == 0xF0) {
            ++FPos;
            obj.Flags = first & 0x0F;
            if (obj.Flags & ffChildPos) {
                std::uint8_t t = Byte();
                // Only 8-, 16- or 32-bit child positions are accepted.
                if (t != vaInt8 && t != vaInt16 && t != vaInt32)
                    Fail("child position is not an integer");
                obj.ChildPos = SignedInteger(static_cast<TValueType>(t));
            }
        }
        obj.ClassName = ShortString();
        if (obj.ClassName.empty())
            Fail("empty class name");
        obj.Name = ShortString();
        ReadProperties(obj.Properties, depth);
        // Children follow the properties up to a zero byte, which the increment after the loop
        // consumes.
        while (PeekByte() != 0) {
            obj.Children.emplace_back();
            ReadObject(obj.Children.back(), depth + 1);
        }
        ++FPos;
    }

    void ReadProperties(std::vector<TFormProperty>& props, int depth)
    {
        for (;;) {
            std::string name = ShortString();
            if (name.empty())
                return;
            // The property is appended before its value is read so that nested reads fill it in
            // place.
            props.push_back({std::move(name), {}});
            ReadValue(props.back().Value, depth + 1);
        }
    }

    void ReadValue(TFormValue& v, int depth)
    {
        Enter(depth);
        std::size_t at = FPos;
        std::uint8_t t = Byte();
        if (t > vaLast) {
            // Moves the cursor back onto the bad type byte so that the reported offset points at
            // it rather than past it.
            FPos = at;
            Fail("bad value type " + IntToStr(t));
        }
        v.Type = static_cast<TValueType>(t);
        switch (v.Type) {
        // These types carry no payload beyond the type byte.
        case vaNull: case vaNil: case vaFalse: case vaTrue:
            break;
        case vaInt8: case vaInt16: case vaInt32: case vaInt64:
            v.Int = SignedInteger(v.Type);
            break;
        case vaCurrency:
            // Currency keeps its raw eight bytes in Int, read as unsigned and cast.
            v.Int = static_cast<std::int64_t>(Unsigned(8));
            break;
        case vaExtended: case vaSingle: case vaDate:
            v.Float = ReadFloat(v.Type);
            break;
        case vaString: case vaIdent:
            v.Text = ShortString();
            break;
        case vaLString: case vaUTF8String: case vaBinary:
            // Long strings, UTF-8 strings and binary share one int32 byte length checked against
            // the data.
            v.Text = Bytes(Length(1));
            break;
        case vaWString:
            v.Wide = ReadWide();
            break;
        case vaSet:
            // Identifiers run until an empty short string, which is a zero length byte.
            for (std::string s = ShortString(); !s.empty(); s = ShortString())
                v.Set.push_back(std::move(s));
            break;
        case vaList:
            ReadList(v.List, depth);
            break;
        case vaCollection:
            ReadCollection(v.Items, depth);
            break;
        }
    }

    // The 10-byte extended, 4-byte single or 8-byte date value.
    double ReadFloat(TValueType type)
    {
        if (type == vaExtended) {
            Need(10);
            TExtendedBytes b;
            // The ten bytes are copied raw and converted by ExtendedToDouble, so the result is
            // limited to double precision.
            std::memcpy(b.data(), FBytes.data() + FPos, 10);
            FPos += 10;
            return ExtendedToDouble(b);
        }
        if (type == vaSingle) {
            std::uint32_t u = static_cast<std::uint32_t>(Unsigned(4));
            float f;
            // memcpy reinterprets the bits as a float without an aliasing cast, and the date below
            // does the same with a double.
            std::memcpy(&f, &u, 4);
            return f;
        }
        std::uint64_t u = Unsigned(8);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }

    std::u16string ReadWide()
    {
        // The length counts UTF-16 units of two bytes each, so the whole string is known to fit
        // before it is allocated.
        std::size_t n = Length(2);
        std::u16string wide(n, u'\0');
        for (std::size_t i = 0; i < n; ++i)
            wide[i] = static_cast<char16_t>(Unsigned(2));
        return wide;
    }

    // Values up to a null value.
    void ReadList(std::vector<TFormValue>& list, int depth)
    {
        while (PeekByte() != vaNull) {
            list.emplace_back();
            ReadValue(list.back(), depth + 1);
        }
        ++FPos;
    }

    // Items, each with an optional integer order and its properties, up to a
    // zero byte.
    void ReadCollection(std::vector<TFormItem>& items, int depth)
    {
        while (PeekByte() != 0) {
            items.emplace_back();
            TFormItem& item = items.back();
            std::uint8_t o = PeekByte();
            // An item opens with its order only when the next byte is an 8-, 16- or 32-bit integer
            // type; otherwise that byte starts the item's properties.
            if (o == vaInt8 || o == vaInt16 || o == vaInt32) {
                ++FPos;
                item.HasOrder = true;
                item.Order.Type = static_cast<TValueType>(o);
                item.Order.Int = SignedInteger(item.Order.Type);
            }
            // Each item's properties end at their own zero byte, and the collection ends at a
            // further zero byte.
            ReadProperties(item.Properties, depth + 1);
        }
        ++FPos;
    }

    std::string_view FBytes;
    std::size_t FPos = 0;
};

class TBinaryFormWriter {
public:
    std::string Take() { return std::move(FOut); }

    void Object(const TFormObject& obj)
    {
        // A class name of 240 bytes or more would read as the flags prefix:
        // an explicit prefix (flags 0) keeps it a name.
        if (obj.Flags || obj.ClassName.size() >= 0xF0) {
            // Only the low nibble of Flags fits in the prefix byte.
            FOut.push_back(static_cast<char>(0xF0 | (obj.Flags & 0x0F)));
            if (obj.Flags & ffChildPos) {
                TFormValue pos = TFormValue::Integer(obj.ChildPos);
                // Integer picks the smallest integer type for the value, so vaInt64 means the
                // position needs more than 32 bits, which the reader refuses.
                if (pos.Type == vaInt64)
                    Fail("child position", "out of the 32-bit range");
                Value(pos);
            }
        }
        if (obj.ClassName.empty())
            Fail("object " + obj.Name, "empty class name");
        ShortString(obj.ClassName, "class name");
        ShortString(obj.Name, "object name");
        Properties(obj.Properties);
        for (const TFormObject& child : obj.Children)
            Object(child);
        // This zero byte ends the child list, matching the reader's loop over children.
        FOut.push_back(0);
    }

private:
    [[noreturn]] static void Fail(const std::string& what, const std::string& why)
    {
        throw EWriteError(Format(SFormWriteError, {what, why}));
    }

    // Ranks integer types by width: vaInt8 is 1, vaInt64 is 4, and the others rank by their
    // distance from vaInt8.
    static int IntegerRank(TValueType t) { return t == vaInt64 ? 4 : t - vaInt8 + 1; }

    void Unsigned(std::uint64_t v, int size)
    {
        // Low byte first, so 0x0201 with a size of 2 is written as 01 02.
        for (int i = 0; i < size; ++i)
            FOut.push_back(static_cast<char>(v >> (8 * i)));
    }

    void ShortString(const std::string& s, const char* what)
    {
        // The message quotes only the first 32 bytes of the over-long text.
        if (s.size() > 255)
            Fail(std::string(what) + " " + s.substr(0, 32) + "...", "longer than 255 bytes");
        FOut.push_back(static_cast<char>(s.size()));
        FOut += s;
    }

    void Length(std::size_t n)
    {
        // Matches the reader, which treats the four length bytes as a signed int32 and refuses
        // negative values.
        if (n > INT32_MAX)
            Fail("value", "longer than 2 GiB");
        Unsigned(n, 4);
    }

    void Properties(const std::vector<TFormProperty>& props)
    {
        for (const TFormProperty& p : props) {
            if (p.Name.empty())
                Fail("property", "empty name");
            ShortString(p.Name, "property name");
            Value(p.Value);
        }
        // The zero byte reads back as an empty property name, which ends the reader's property
        // list.
        FOut.push_back(0);
    }

    void Value(const TFormValue& v)
    {
        TValueType type = v.Type;
        // An 8-bit string too long for its length byte goes out as a long string,
        // an integer too large for its type in the smallest type that holds it.
        if (type == vaString && v.Text.size() > 255)
            type = vaLString;
        // An integer is only widened, never narrowed: 300 stored as vaInt8 goes out as vaInt16,
        // while 5 stored as vaInt32 stays vaInt32.
        if (v.IsInteger() && IntegerRank(TFormValue::Integer(v.Int).Type) > IntegerRank(type))
            type = TFormValue::Integer(v.Int).Type;
        FOut.push_back(static_cast<char>(type));
        switch (type) {
        case vaNull: case vaNil: case vaFalse: case vaTrue:
            break;
        // After the widening above, the chosen width holds v.Int, so writing only the low bytes
        // loses nothing for these integer types.
        case vaInt8: Unsigned(static_cast<std::uint64_t>(v.Int), 1); break;
        case vaInt16: Unsigned(static_cast<std::uint64_t>(v.Int), 2); break;
        case vaInt32: Unsigned(static_cast<std::uint64_t>(v.Int), 4); break;
        case vaInt64: case vaCurrency: Unsigned(static_cast<std::uint64_t>(v.Int), 8); break;
        case vaExtended: {
            TExtendedBytes b = DoubleToExtended(v.Float);
            FOut.append(reinterpret_cast<const char*>(b.data()), b.size());
            break;
        }
        case vaSingle: {
            float f = static_cast<float>(v.Float);
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            Unsigned(u, 4);
            break;
        }
        case vaDate: {
            std::uint64_t u;
            std::memcpy(&u, &v.Float, 8);
            Unsigned(u, 8);
            break;
        }
        case vaString: ShortString(v.Text, "string"); break;
        case vaIdent: ShortString(v.Text, "identifier"); break;
        case vaLString: case vaUTF8String: case vaBinary:
            Length(v.Text.size());
            FOut += v.Text;
            break;
        case vaWString:
            Length(v.Wide.size());
            for (char16_t u : v.Wide)
                Unsigned(u, 2);
            break;
        case vaSet:
            for (const std::string& s : v.Set) {
                // An empty identifier would read back as the end of the set.
                if (s.empty())
                    Fail("set", "empty identifier");
                ShortString(s, "identifier");
            }
            FOut.push_back(0);
            break;
        case vaList:
            for (const TFormValue& item : v.List)
                Value(item);
            // A vaNull byte ends the list, which is what ReadList stops at.
            FOut.push_back(vaNull);
            break;
        case vaCollection:
            for (const TFormItem& item : v.Items) {
                if (item.HasOrder) {
                    TFormValue order = TFormValue::Integer(item.Order.Int);
                    // The reader takes collection orders only as 8-, 16- or 32-bit integers, so a
                    // wider order cannot be written.
                    if (order.Type == vaInt64)
                        Fail("collection item order", "out of the 32-bit range");
                    Value(order);
                }
                Properties(item.Properties);
            }
            FOut.push_back(0);
            break;
        }
    }

    std::string FOut;
};

}

TFormObject ReadBinaryForm(std::string_view bytes)
{
    // Each call gets its own reader, so the cursor starts fresh and the view must outlive only
    // this call.
    return TBinaryFormReader(bytes).ReadForm();
}

std::string WriteBinaryForm(const TFormObject& form)
{
    TBinaryFormWriter w;
    // The signature is prepended here, and Object writes everything after it: the root and its
    // whole tree.
    std::string out = "TPF0";
    w.Object(form);
    return out + w.Take();
}
