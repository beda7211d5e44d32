/*
 * Answers lookups on class descriptions by walking the Parent chain from a class up to the root,
 * so the nearest class's entry wins. Class descriptions are also kept in a name-keyed registry
 * that form reading uses to find a class by name.
 */
#include "platform/classes/TypeInfo.h"

#include <map>

const TIdentTable& BooleanIdents()
{
    static const TIdentTable idents = {{0, "False"}, {1, "True"}};
    return idents;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    // The walk starts at this class, so a class counts as inheriting from itself.
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &other)
            return true;
    return false;
}

std::vector<const TPropInfo*> TClassInfo::AllProperties() const
{
    // Recursion builds the parent's list first, so ancestors' published rows come before this
    // class's own.
    std::vector<const TPropInfo*> props = Parent ? Parent->AllProperties() : std::vector<const TPropInfo*>{};
    props.insert(props.end(), Published.begin(), Published.end());
    return props;
}

// Searches only the Published lists, so a declared but unpublished property is not found here;
// FindDeclared searches all declared properties.
const TPropInfo* TClassInfo::FindProperty(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPropInfo* p : c->Published)
            if (p->Name == name)
                return p;
    return nullptr;
}

const TPropInfo* TClassInfo::FindDeclared(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
            if (p.Name == name)
                return &p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TMethodInfo& m : c->Methods)
            if (m.Name == name)
                return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const std::string& name) const
{
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TFieldInfo& f : c->Fields)
            if (f.Name == name)
                return &f;
    return nullptr;
}

namespace {
// A function-local static is built on first use, so a RegisterClass call made during static
// initialisation in another file finds the map already constructed.
std::map<std::string, const TClassInfo*>& Registry()
{
    static std::map<std::string, const TClassInfo*> registry;
    return registry;
}
}

void RegisterClass(const TClassInfo& info)
{
    // Registering a second class with the same name replaces the first. Only the address is kept,
    // so info must outlive every lookup.
    Registry()[info.Name] = &info;
}

const TClassInfo* FindClass(const std::string& name)
{
    // Uses an exact, case-sensitive std::map lookup.
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}
