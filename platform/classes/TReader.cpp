/*
 * Turns a TFormObject tree into components. ReadComponentTree creates or checks the root, then a
 * TFormReader walks the form depth first. Each child is found (inherited) or created, owned by the
 * root, given its parent, and has its properties set through its class's published property info.
 * Identifier references to components are queued and resolved only once the whole tree exists.
 * Then csReading is cleared, the root's fields are bound to components of the same name, and
 * Loaded runs on every component and finally on the root. ReadComponent and ReadComponentResource
 * supply the form from binary bytes or from an RCDATA resource.
 */
#include "platform/classes/TReader.h"

#include "platform/classes/BinaryForm.h"
#include "platform/classes/GlobalComponents.h"
#include "platform/classes/Resources.h"
#include "platform/classes/TComponent.h"
#include "platform/classes/TFormObject.h"
#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/TextCase.h"

namespace {

// The value of an identifier in a table; an exact match wins over one that
// differs only in case, as identifiers in forms are case-insensitive.
const TIdent* FindIdent(const TIdentTable* idents, const std::string& name)
{
    // Without a table no name resolves, so the callers report an unknown identifier.
    if (!idents)
        return nullptr;
    // Two passes: with entries "RED" and "Red", the name "Red" takes the second, because the exact
    // pass runs before the case-insensitive one.
    for (const TIdent& i : *idents)
        if (name == i.Name)
            return &i;
    for (const TIdent& i : *idents)
        if (SameText(i.Name, name))
            return &i;
    return nullptr;
}

// Used once per form. It keeps the root, every component it creates or finds in reading order, and
// the references whose resolution waits until the whole tree exists.
class TFormReader {
public:
    explicit TFormReader(TComponent* root) : FRoot(root) {}

    void Read(const TFormObject& form)
    {
        // The root and each component carry csLoading and csReading for the whole read. csReading
        // drops before fields are bound and Loaded runs; csLoading is left for Loaded to clear.
        FRoot->SetComponentState(csLoading | csReading);
        try {
            // A root the caller already named keeps its name. Only an unnamed root takes the
            // form's name, made unique under its owner.
            if (FRoot->Name().empty() && !form.Name.empty())
                FRoot->SetName(UniqueRootName(form.Name));
            ReadProperties(FRoot, form.Properties);
            ReadChildren(form, FRoot, 1);
            // Runs after every child exists, so a property may name a component that the form
            // lists later.
            ResolveReferences();
            // csReading leaves every component before any Loaded runs, so each Loaded sees the
            // others out of reading.
            for (TComponent* c : FLoaded)
                c->ClearComponentState(csReading);
            FRoot->ClearComponentState(csReading);
            // Comes before Loaded, so the root's fields already point at their components when the
            // Loaded methods run.
            BindFields();
            // Children run in the order they were read, and the root runs last.
            for (TComponent* c : FLoaded)
                c->Loaded();
            FRoot->Loaded();
        } catch (...) {
            for (TComponent* c : FLoaded)
                c->ClearComponentState(csLoading | csReading);
            FRoot->ClearComponentState(csLoading | csReading);
            throw;
        }
    }

private:
    // A second form of the same class under one owner gets Name_1, Name_2...
    std::string UniqueRootName(const std::string& name) const
    {
        // With no owner, or a name the owner lacks, the name stays. If the owner has "MainForm"
        // and "MainForm_1", the result is "MainForm_2".
        TComponent* owner = FRoot->Owner();
        if (!owner || !owner->FindComponent(name))
            return name;
        for (int i = 1;; ++i) {
            std::string candidate = name + "_" + IntToStr(i);
            if (!owner->FindComponent(candidate))
                return candidate;
        }
    }

    // Messages name an unnamed component by its class.
    static std::string Label(TComponent* c) { return c->Name().empty() ? c->ClassName() : c->Name(); }

    [[noreturn]] static void Fail(TComponent* c, const std::string& prop, const std::string& what)
    {
        throw EReadError(Format(SFormReadError, {Label(c), prop, what}));
    }

    void ReadChildren(const TFormObject& obj, TComponent* parent, int depth)
    {
        // The root's children are read at depth 1 and each level of nesting adds one, so nesting
        // beyond MaxFormDepth raises before any object of that level is made.
        if (depth > MaxFormDepth)
            throw EReadError(Format(SFormTooDeep, {static_cast<std::int64_t>(MaxFormDepth)}));
        for (const TFormObject& child : obj.Children) {
            // An inherited object is one the root already has from its ancestor class; any other
            // object is created here.
            TComponent* c = child.Flags & ffInherited ? FindInherited(child) : Create(child);
            // The parent is set before any property, so the properties apply to a component
            // already under its parent.
            c->SetParentComponent(parent);
            ReadProperties(c, child.Properties);
            ReadChildren(child, c, depth + 1);
        }
    }

    TComponent* FindInherited(const TFormObject& obj)
    {
        // The component is found among the root's own components by name, and its class name must
        // match exactly, not merely derive. It joins FLoaded, so it is loaded and cleaned up like
        // a created one.
        TComponent* c = FRoot->FindComponent(obj.Name);
        if (!c || c->ClassName() != obj.ClassName)
            throw EReadError(Format(SFormInheritedMissing, {obj.Name, FRoot->ClassName()}));
        c->SetComponentState(csLoading | csReading);
        FLoaded.push_back(c);
        return c;
    }

    TComponent* Create(const TFormObject& obj)
    {
        const TClassInfo* info = FindClass(obj.ClassName);
        if (!info)
            throw EClassNotFound(Format(SFormClassNotFound, {obj.ClassName}));
        // A class registered without a creator cannot be made from a form.
        if (!info->Create)
            throw EClassNotFound(Format(SFormClassNotCreatable, {obj.ClassName}));
        TComponent* c = info->Create(FRoot);
        // Whatever owner the constructor chose, the component ends up owned by the root, which
        // then deletes it.
        if (c->Owner() != FRoot)
            FRoot->InsertComponent(c);   // owned by the root whatever its constructor did
        // The flags and FLoaded are set before SetName, which can raise for a duplicate or invalid
        // name; the failure path then still clears this component's flags.
        c->SetComponentState(csLoading | csReading);
        FLoaded.push_back(c);
        c->SetName(obj.Name);
        return c;
    }

    void ReadProperties(TComponent* c, const std::vector<TFormProperty>& props)
    {
        for (const TFormProperty& p : props)
            SetProperty(c, p);
    }

    void SetProperty(TComponent* c, const TFormProperty& prop)
    {
        TObject* target = c;
        std::size_t start = 0;
        // Each dotted part must be an object property holding a non-null object. For "Font.Name",
        // Font's object becomes the target and Name is looked up on its class.
        for (std::size_t dot; (dot = prop.Name.find('.', start)) != std::string::npos; start = dot + 1) {
            std::string part = prop.Name.substr(start, dot - start);
            const TPropInfo* p = target->ClassType().FindProperty(part);
            if (!p)
                Fail(c, prop.Name, Format(SUnknownFormProperty, {part, target->ClassName()}));
            TPersistent* sub = p->Kind == tkClass ? p->GetObject(target) : nullptr;
            if (!sub)
                Fail(c, prop.Name, part + " is not an object");
            target = sub;
        }
        std::string last = prop.Name.substr(start);
        const TPropInfo* p = target->ClassType().FindProperty(last);
        if (!p) {
            // The fallback applies only to the component itself and only to integers. "Left = 120"
            // on a class without a published Left stores 120 as its designer position; any other
            // unknown name fails.
            if (target == c && (last == "Left" || last == "Top") && prop.Value.IsInteger()) {
                int v = static_cast<int>(prop.Value.Int);
                last == "Left" ? c->SetDesignLeft(v) : c->SetDesignTop(v);
                return;
            }
            Fail(c, prop.Name, Format(SUnknownFormProperty, {last, target->ClassName()}));
        }
        SetValue(c, prop.Name, target, *p, prop.Value);
    }

    // Sets one published property from a form value, by the property's kind.
    void SetValue(TComponent* c, const std::string& name, TObject* target, const TPropInfo& p, const TFormValue& v)
    {
        switch (p.Kind) {
        case tkInteger: case tkInt64: case tkChar:
            SetOrdinalValue(c, name, target, p, v);
            return;
        case tkEnumeration:
            SetEnumValue(c, name, target, p, v);
            return;
        case tkSet:
            SetSetValue(c, name, target, p, v);
            return;
        case tkFloat:
            SetFloatValue(c, name, target, p, v);
            return;
        case tkString: case tkWString:
            // Any of the four string types is taken; wide strings arrive converted to UTF-8.
            if (!v.IsString())
                Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
            p.SetStr(target, v.StringAsUtf8());
            return;
        case tkBinary:
            // Only binary values are taken, and their bytes go to the property unchanged.
            if (v.Type != vaBinary)
                Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
            p.SetStr(target, v.Text);
            return;
        case tkMethod:
            SetMethodValue(c, name, target, p, v);
            return;
        case tkClass:
            // A property with a referenced class takes nil at once and an identifier later; any
            // other value raises.
            if (p.RefClass && v.Type == vaNil) {
                p.SetReference(target, nullptr);
                return;
            }
            if (p.RefClass && v.Type == vaIdent) {
                // Later components of the form may be the ones named: resolved at the end.
                FReferences.push_back({c, name, target, &p, v.Text});
                return;
            }
            // FIXME: collections and lists of strings have no classes here yet to take them.
            Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
        }
    }

    // Holds what ResolveReferences needs later: the component and full property name for messages,
    // the object owning the final property (the component or one of its sub-objects), and that
    // property's info.
    struct TReference {
        TComponent* Component;
        std::string Property;
        TObject* Target;
        const TPropInfo* Info;
        std::string Name;   // "Act1" or "OtherForm.Act1"
    };

    // A component of this form by name (the form itself included), or of
    // another existing form as "Form.Name"; null when there is none.
    TComponent* FindReferenced(const std::string& name) const
    {
        // Splits at the first dot. "Act1" is searched in this root, and the root's own name gives
        // the root. In "OtherForm.Act1" the form part is this root when the names match exactly,
        // and otherwise comes from the installed global lookup.
        const std::size_t dot = name.find('.');
        TComponent* holder = FRoot;
        std::string rest = name;
        if (dot != std::string::npos) {
            const std::string formName = name.substr(0, dot);
            holder = formName == FRoot->Name() ? FRoot : FindGlobalComponent(formName);
            rest = name.substr(dot + 1);
            if (!holder)
                return nullptr;
        } else if (name == FRoot->Name()) {
            return FRoot;
        }
        return holder->FindComponent(rest);
    }

    void ResolveReferences()
    {
        // Resolves in reading order. The first failure stops the loop, leaving the references set
        // before it in place.
        for (const TReference& r : FReferences) {
            TComponent* found = FindReferenced(r.Name);
            if (!found)
                Fail(r.Component, r.Property, Format(SFormUnresolvedReference, {r.Name}));
            // The found component's class must be the property's referenced class or derive from
            // it.
            if (!found->ClassType().InheritsFrom(*r.Info->RefClass))
                Fail(r.Component, r.Property,
                     Format(SFormReferenceMismatch, {r.Name, found->ClassName(), r.Info->RefClass->Name}));
            r.Info->SetReference(r.Target, found);
        }
    }

    // An integer, an identifier of the property's table, or a one-byte string for a character.
    void SetOrdinalValue(
        TComponent* c, const std::string& name, TObject* target, const TPropInfo& p, const TFormValue& v)
    {
        std::int64_t value;
        // Tried in order: an integer, an identifier of the property's table, then, for a
        // character, a string of one UTF-8 byte. So "A" gives 65, and a non-ASCII letter fails.
        if (v.IsInteger()) {
            value = v.Int;
        } else if (v.Type == vaIdent) {
            const TIdent* i = FindIdent(p.Idents, v.Text);
            if (!i)
                Fail(c, name, Format(SUnknownFormIdent, {v.Text, name}));
            value = i->Value;
        } else if (p.Kind == tkChar && v.IsString() && v.StringAsUtf8().size() == 1) {
            value = static_cast<unsigned char>(v.StringAsUtf8()[0]);
        } else {
            Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
        }
        // 32-bit properties take signed values and unsigned ones (colours written in hex).
        bool fits = p.Kind == tkInt64 || (p.Kind == tkChar ? value >= 0 && value <= 255
                                                             : value >= INT32_MIN && value <= UINT32_MAX);
        if (p.Range)
            fits = value >= p.Range->first && value <= p.Range->second;
        if (!fits)
            Fail(c, name, IntToStr(value) + " is out of range");
        p.SetOrd(target, value);
    }

    // An identifier of the enumeration (True and False for Boolean properties).
    void SetEnumValue(TComponent* c, const std::string& name, TObject* target, const TPropInfo& p, const TFormValue& v)
    {
        std::string ident;
        // True and False values are looked up as the identifiers "True" and "False", so a Boolean
        // property's table must have them.
        if (v.Type == vaIdent)
            ident = v.Text;
        else if (v.Type == vaTrue || v.Type == vaFalse)
            ident = v.Type == vaTrue ? "True" : "False";
        else
            Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
        const TIdent* i = FindIdent(p.Idents, ident);
        if (!i)
            Fail(c, name, Format(SUnknownFormIdent, {ident, name}));
        p.SetOrd(target, i->Value);
    }

    // Set elements, each an identifier of the element enumeration below 64.
    void SetSetValue(TComponent* c, const std::string& name, TObject* target, const TPropInfo& p, const TFormValue& v)
    {
        if (v.Type != vaSet)
            Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
        // Each element sets bit Value: elements with values 0 and 3 give 9. A repeated element
        // changes nothing, and an empty set gives 0.
        std::uint64_t bits = 0;
        for (const std::string& s : v.Set) {
            const TIdent* i = FindIdent(p.Idents, s);
            if (!i)
                Fail(c, name, Format(SUnknownFormIdent, {s, name}));
            if (i->Value < 0 || i->Value > 63)
                Fail(c, name, s + " is out of range");
            bits |= std::uint64_t{1} << i->Value;
        }
        p.SetOrd(target, static_cast<std::int64_t>(bits));
    }

    // Any number: integers, floats, dates, and currency in its units of 1/10000.
    void SetFloatValue(TComponent* c, const std::string& name, TObject* target, const TPropInfo& p, const TFormValue& v)
    {
        if (v.IsInteger())
            p.SetFloat(target, static_cast<double>(v.Int));
        else if (v.Type == vaExtended || v.Type == vaSingle || v.Type == vaDate)
            p.SetFloat(target, v.Float);
        else if (v.Type == vaCurrency)
            p.SetFloat(target, static_cast<double>(v.Int) / 10000.0);
        else
            Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
    }

    // nil, or the name of a published method of the root.
    void SetMethodValue(
        TComponent* c, const std::string& name, TObject* target, const TPropInfo& p, const TFormValue& v)
    {
        if (v.Type == vaNil) {
            p.ClearMethod(target);
        } else if (v.Type == vaIdent) {
            // BindMethod looks the name up among the root's methods; false means the root has none
            // by that name.
            if (!p.BindMethod(target, FRoot, v.Text))
                Fail(c, name, Format(SUnknownFormMethod, {v.Text, FRoot->ClassName()}));
        } else {
            Fail(c, name, Format(SFormValueMismatch, {ValueTypeName(v.Type)}));
        }
    }

    // A published field of the root's class with the same name as a loaded component is bound to
    // it. Components without such a field are skipped, and a field whose Bind refuses the
    // component raises.
    void BindFields()
    {
        const TClassInfo& rootClass = FRoot->ClassType();
        for (TComponent* c : FLoaded) {
            const TFieldInfo* f = rootClass.FindField(c->Name());
            if (f && !f->Bind(FRoot, c))
                throw EReadError(Format(SFormFieldMismatch, {rootClass.Name, f->Name, c->ClassName()}));
        }
    }

    TComponent* FRoot;
    // Holds components in the order read: depth first, parents before children. Loaded follows
    // this order.
    std::vector<TComponent*> FLoaded;
    std::vector<TReference> FReferences;
};

}

TComponent* ReadComponentTree(const TFormObject& form, TComponent* root)
{
    // Without a root, the form's class is created with no owner and deleted again if reading
    // fails. A given root must have exactly the form's class name and is not deleted on failure.
    bool created = false;
    if (!root) {
        const TClassInfo* info = FindClass(form.ClassName);
        if (!info)
            throw EClassNotFound(Format(SFormClassNotFound, {form.ClassName}));
        if (!info->Create)
            throw EClassNotFound(Format(SFormClassNotCreatable, {form.ClassName}));
        root = info->Create(nullptr);
        created = true;
    } else if (root->ClassName() != form.ClassName) {
        throw EReadError(Format(SFormRootMismatch, {form.ClassName, root->ClassName()}));
    }
    try {
        TFormReader(root).Read(form);
    } catch (...) {
        if (created)
            delete root;
        throw;
    }
    return root;
}

TComponent* ReadComponent(std::string_view binary, TComponent* root)
{
    // Parses the binary form before the tree is read, so a malformed stream fails before any
    // component is created here.
    return ReadComponentTree(ReadBinaryForm(binary), root);
}

void ReadComponentResource(TComponent* root, const std::string& resourceName)
{
    // The resource is an RCDATA block, found case-insensitively; a missing one raises EResNotFound
    // before reading starts.
    ReadComponent(FindResource(RT_RCDATA, resourceName), root);
}
