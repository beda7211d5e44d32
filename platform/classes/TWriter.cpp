/*
 * Builds a TFormObject tree from a live component tree and encodes it as a binary or text form.
 * WriteObject records each component's class, name and properties, then recurses into the children
 * GetChildren reports. WriteProperties hands each property to OrdinalValue, TextValue or
 * ReferenceValue, or recurses into a nested object, and leaves out values at their default. root
 * is passed down unchanged so references are named relative to it, and both recursions fail past
 * MaxFormDepth.
 */
#include "platform/classes/TWriter.h"

#include <optional>

#include "platform/classes/BinaryForm.h"
#include "platform/classes/TComponent.h"
#include "platform/classes/TFormObject.h"
#include "platform/classes/TextForm.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& why)
{
    throw EWriteError(Format(SFormWriteError, {what, why}));
}

// Returns the first entry whose value matches, or null when there is no table or no match. With
// as32Bits only the low 32 bits are compared, so an entry holding 0x80000008 matches a getter
// result of -2147483640.
const char* IdentName(const TIdentTable* idents, std::int64_t value, bool as32Bits = false)
{
    if (idents)
        for (const TIdent& i : *idents)
            if (i.Value == value ||
                (as32Bits && static_cast<std::int32_t>(i.Value) == static_cast<std::int32_t>(value)))
                return i.Name;
    return nullptr;
}

// The value an ordinal property (integer, character, enumeration, set)
// stores, or none when it holds its default.
std::optional<TFormValue> OrdinalValue(TObject* instance, const TPropInfo& p, const std::string& name)
{
    std::int64_t ord = p.GetOrd(instance);
    std::optional<std::int64_t> def = p.OrdDefault;
    if (p.Kind == tkInteger) {
        // 32-bit: a colour table may hold 0x80000008 where the getter gives it negative.
        ord = static_cast<std::int32_t>(ord);
        // The default is narrowed the same way, so a default stored as 4294967295 still equals a
        // value of -1 and the property is left out.
        if (def)
            def = static_cast<std::int32_t>(*def);
    }
    if (def && ord == *def)
        return std::nullopt;
    TFormValue v;
    if (p.Kind == tkSet) {
        v.Type = vaSet;
        // Each set bit is named through the same table by its index. A value of 5 yields the names
        // of elements 0 and 2, and a set bit without a name fails.
        for (int bit = 0; bit < 64; ++bit) {
            if (!(static_cast<std::uint64_t>(ord) >> bit & 1))
                continue;
            const char* ident = IdentName(p.Idents, bit);
            if (!ident)
                Fail(name, "set element " + IntToStr(bit) + " has no name");
            v.Set.push_back(ident);
        }
    } else if (const char* ident = IdentName(p.Idents, ord, p.Kind == tkInteger)) {
        std::string s = ident;
        // The names True and False become booleans rather than identifiers.
        v = s == "True" ? TFormValue::Boolean(true) : s == "False" ? TFormValue::Boolean(false) : TFormValue::Ident(s);
    } else if (p.Kind == tkEnumeration) {
        // An enumeration must have a name. An unnamed integer, Int64 or character falls through to
        // its number below.
        Fail(name, "value " + IntToStr(ord) + " has no name");
    } else {
        v = TFormValue::Integer(ord);
    }
    return v;
}

// The value a text or binary property stores, or none when it is empty.
std::optional<TFormValue> TextValue(TObject* instance, const TPropInfo& p)
{
    std::string s = p.GetStr(instance);
    if (s.empty())
        return std::nullopt;
    TFormValue v;
    if (p.Kind == tkBinary) {
        v.Type = vaBinary;
        v.Text = std::move(s);
        return v;
    }
    v = TFormValue::String(s);
    // When String chose a non-wide type for a wide property, each byte becomes one UTF-16 unit, so
    // the property is still stored as vaWString.
    if (p.Kind == tkWString && v.Type != vaWString) {
        v.Wide.assign(v.Text.begin(), v.Text.end());   // ASCII: one unit a byte
        v.Text.clear();
        v.Type = vaWString;
    }
    return v;
}

// How a form names a referenced component: by its name in the form being
// written, or as Form.Name in another form.
TFormValue ReferenceValue(TComponent* c, TComponent* root, const std::string& name)
{
    // Fails when a needed name is empty: the component's own, or for a component outside root, its
    // owner's. An outside component without an owner fails too.
    if (c == root || c->Owner() == root) {
        if (c->Name().empty())
            Fail(name, "it refers to a component without a name");
        return TFormValue::Ident(c->Name());
    }
    TComponent* form = c->Owner();
    if (!form || form->Name().empty() || c->Name().empty())
        Fail(name, "it refers to a component that no form names");
    return TFormValue::Ident(form->Name() + "." + c->Name());
}

// prefix is empty for a component and "Font." inside its Font. Nested values are therefore
// appended to the same out list, as Font.Name, at the position of the property that holds them.
// depth counts that nesting.
void WriteProperties(TObject* instance, TComponent* root, const std::string& prefix, std::vector<TFormProperty>& out,
                     int depth)
{
    if (depth > MaxFormDepth)
        Fail(prefix, "objects nested deeper than " + IntToStr(MaxFormDepth));
    for (const TPropInfo* p : instance->ClassType().AllProperties()) {
        if (p->IsStored && !p->IsStored(instance))
            continue;
        std::string name = prefix + p->Name;
        std::optional<TFormValue> v;
        switch (p->Kind) {
        case tkInteger: case tkInt64: case tkChar: case tkEnumeration: case tkSet:
            v = OrdinalValue(instance, *p, name);
            break;
        case tkFloat:
            if (const double d = p->GetFloat(instance); d != 0) {
                v.emplace();
                v->Type = vaExtended;
                v->Float = d;
            }
            break;
        case tkString: case tkWString: case tkBinary:
            v = TextValue(instance, *p);
            break;
        case tkClass:
            // A component reference writes nothing when it is unassigned or when its object is not
            // a TComponent.
            if (p->RefClass) {
                if (auto* c = dynamic_cast<TComponent*>(p->GetObject(instance)))
                    v = ReferenceValue(c, root, name);
            } else if (TPersistent* sub = p->GetObject(instance)) {
                // The nested object adds its own properties; the property that holds it writes
                // nothing itself.
                WriteProperties(sub, root, name + ".", out, depth + 1);
            }
            break;
        case tkMethod:
            if (std::string method = p->GetMethodName(instance); !method.empty())
                v = TFormValue::Ident(method);
            break;
        }
        if (v)
            out.push_back({std::move(name), std::move(*v)});
    }
}

void WriteObject(TComponent* c, TComponent* root, TFormObject& obj, int depth)
{
    // Component depth is counted separately from property nesting, which restarts at 1 for each
    // object.
    if (depth > MaxFormDepth)
        Fail(c->Name(), "components nested deeper than " + IntToStr(MaxFormDepth));
    obj.ClassName = c->ClassName();
    obj.Name = c->Name();
    WriteProperties(c, root, "", obj.Properties, 1);
    // The designer position of a non-visual component that lies on the form itself.
    if (c != root && !c->HasParent() && !c->ClassType().FindProperty("Left")) {
        // These are appended after every published property, so the position comes last in the
        // object.
        obj.Properties.push_back({"Left", TFormValue::Integer(c->DesignLeft())});
        obj.Properties.push_back({"Top", TFormValue::Integer(c->DesignTop())});
    }
    // Each child fills its own TFormObject before it is moved into Children, so children keep the
    // order GetChildren reports them in.
    c->GetChildren([&](TComponent* child) {
        TFormObject sub;
        WriteObject(child, root, sub, depth + 1);
        obj.Children.push_back(std::move(sub));
    }, root);
}

}

TFormObject WriteComponentTree(TComponent* root)
{
    TFormObject form;
    WriteObject(root, root, form, 1);
    return form;
}

std::string WriteComponent(TComponent* root)
{
    return WriteBinaryForm(WriteComponentTree(root));
}

std::string WriteComponentText(TComponent* root)
{
    return PrintTextForm(WriteComponentTree(root));
}
