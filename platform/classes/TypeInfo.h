#pragma once
// Run-time type information: the published interface of a class.
//
// Each class has one TClassInfo (its StaticClassInfo()), built once with
// TClassBuilder in its .cpp. It holds, in declaration order:
//  - the properties the class declares (Properties), published or not: a
//    class may declare a property for its descendants without publishing it;
//  - its published order (Published): its own published properties and the
//    inherited ones it publishes by name, as rows of the class that declared
//    them (never copies). Properties published by the ancestors come first:
//    AllProperties() gives the full list in stream order, and form reading
//    and writing see only those;
//  - its published methods, which form streams bind events to by name;
//  - its published fields, which form reading binds to components by name;
//  - a factory for components, so that a form can create them by class name.
//
// Property kinds and how their values travel:
//   tkInteger, tkInt64, tkEnumeration, tkSet, tkChar -> ordinal (int64)
//     enumerations and sets carry their identifier table (Idents); booleans
//     are enumerations with {"False", "True"}; sets are bit masks over the
//     ident table; an integer property with Idents (colours, charsets) also
//     accepts and prints those identifiers.
//   tkFloat -> double;   tkString, tkWString (UTF-8 text stored as a wide
//     string), tkBinary (raw bytes) -> std::string
//   tkClass -> a nested TPersistent whose own properties stream as Name.Prop,
//     or, for a reference (RefClass set), another component named by an
//     identifier: "Act1" in the same form, "OtherForm.Act1" in another one
//   tkMethod -> an event: bound from a method name of the root
// Writing a form (TWriter.h) leaves out an ordinal property while it equals
// its stored default (one without a default is always written), empty
// strings and binaries, floats equal to 0, unassigned events, and any
// property whose IsStored predicate answers false.
//
// Failure: lookups return null; the streaming code turns that into an
// EReadError naming the class, property or method.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

#include "platform/classes/TEvent.h"
#include "platform/classes/TObject.h"

class TComponent;
class TPersistent;

enum TTypeKind {
    tkInteger,
    tkInt64,
    tkChar,
    tkEnumeration,
    tkSet,
    tkFloat,
    tkString,
    tkWString,
    tkBinary,
    tkClass,
    tkMethod
};

struct RUPINAKO_API TIdent {
    std::int64_t Value;
    const char* Name;
};
using TIdentTable = std::vector<TIdent>;

// Identifier table of the Boolean type.
RUPINAKO_API const TIdentTable& BooleanIdents();

struct RUPINAKO_API TPropInfo {
    std::string Name;
    TTypeKind Kind = tkInteger;
    const TIdentTable* Idents = nullptr;                     // enumerations, sets, named integers
    std::optional<std::int64_t> OrdDefault;                  // stored default of ordinal kinds
    std::function<std::int64_t(TObject*)> GetOrd;
    std::function<void(TObject*, std::int64_t)> SetOrd;
    std::function<double(TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<std::string(TObject*)> GetStr;
    std::function<void(TObject*, const std::string&)> SetStr;
    std::optional<std::pair<std::int64_t, std::int64_t>> Range;   // ordinals narrower than 32 bits: lowest, highest
    std::function<TPersistent*(TObject*)> GetObject;         // tkClass: the owned sub-object, or the referenced one
    // tkClass references: the class a referenced component must inherit
    // from, and the setter (null clears the reference).
    const TClassInfo* RefClass = nullptr;
    std::function<void(TObject*, TComponent*)> SetReference;
    // tkMethod: the published method name of the handler (empty when none or
    // unnamed), and binding from the root's method of that name (false when
    // the root has no such method or its signature differs).
    std::function<std::string(TObject*)> GetMethodName;
    std::function<bool(TObject* instance, TObject* root, const std::string& method)> BindMethod;
    std::function<void(TObject*)> ClearMethod;
    // Whether a written form stores the property now; null: always (subject
    // to its default). A property whose value follows from others says no.
    std::function<bool(TObject*)> IsStored;
};

struct RUPINAKO_API TMethodInfo {
    std::string Name;
    // Returns a pointer to a freshly made TEvent<...> bound to root (owned by
    // the caller through the deleter), and the event's type for checking.
    std::function<std::shared_ptr<void>(TObject* root)> Make;
    const std::type_info* EventType = nullptr;
};

struct RUPINAKO_API TFieldInfo {
    std::string Name;
    // Stores component into the root's field; false when its class does not fit.
    std::function<bool(TObject* root, TComponent* component)> Bind;
};

struct RUPINAKO_API TClassInfo {
    TClassInfo() = default;
    // Published points into Properties: moving keeps the rows where they are, copying would not.
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;
    TClassInfo(TClassInfo&&) = default;
    TClassInfo& operator=(TClassInfo&&) = default;

    std::string Name;
    const TClassInfo* Parent = nullptr;
    std::function<TComponent*(TComponent* owner)> Create;   // null: not creatable from a form
    std::vector<TPropInfo> Properties;          // declared here, published or not
    std::vector<const TPropInfo*> Published;    // published here, in stream order
    std::vector<TMethodInfo> Methods;
    std::vector<TFieldInfo> Fields;

    bool InheritsFrom(const TClassInfo& other) const;
    // The published properties, the ancestors' first, in stream order.
    std::vector<const TPropInfo*> AllProperties() const;
    // A published property by name; null when there is none.
    const TPropInfo* FindProperty(const std::string& name) const;
    // A property declared by this class or an ancestor, published or not.
    const TPropInfo* FindDeclared(const std::string& name) const;
    const TMethodInfo* FindMethod(const std::string& name) const;
    const TFieldInfo* FindField(const std::string& name) const;
};

// The class registry that form reading creates components from.
RUPINAKO_API void RegisterClass(const TClassInfo& info);
RUPINAKO_API const TClassInfo* FindClass(const std::string& name);   // null when not registered

#include "platform/classes/TypeInfoBuilder.h"
#include "platform/rtl/Export.h"
