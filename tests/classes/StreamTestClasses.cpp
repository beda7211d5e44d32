/*
 * Defines test component classes and their property metadata for the streaming tests. Nearly every
 * scalar property setter, and the setters of Parent and of the font's name and size, append an
 * entry to one shared log. Each Loaded override appends a "Loaded" line, so a test can check both
 * the order in which the reader sets properties and when loading ends. RegisterStreamTestClasses
 * adds TTestControl, TTestNonVisual and TTestForm to the class registry; TTestFont and
 * TTestMisfitForm are described but never registered.
 */
#include "tests/classes/StreamTestClasses.h"

#include "platform/classes/TypeInfo.h"

// One function-local log for the whole process, built on first use. Entries stay until a caller
// clears it.
std::vector<std::string>& StreamLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

const TIdentTable& StyleIdents()
{
    // Style values are element ordinals; the reader test expects [fsBold, fsItalic] to give Style
    // 3, that is bits 0 and 1.
    static const TIdentTable idents = {{0, "fsBold"}, {1, "fsItalic"}, {2, "fsUnderline"}};
    return idents;
}

const TIdentTable& AlignIdents()
{
    static const TIdentTable idents = {{alNone, "alNone"}, {alTop, "alTop"}, {alClient, "alClient"}};
    return idents;
}

const TIdentTable& ColorIdents()
{
    // Lets Color be written by name; clWindowText reads as 0x80000008, and any other name is
    // rejected as not a value of Color.
    static const TIdentTable idents = {{0xFFFFFF, "clWhite"}, {0x80000008, "clWindowText"}};
    return idents;
}

// Builds a setter that logs "Name.property" and then assigns. The name pointer is kept, so it must
// outlive the class info; string literals do.
template <class C, class V>
auto Logged(const char* name, V C::*member)
{
    return [name, member](C& c, const V& v) {
        StreamLog().push_back(c.Name() + "." + name);
        c.*member = v;
    };
}

std::string LoadState(TComponent* c)
{
    // Adds " loading" when csLoading is still set as Loaded runs; the reader test expects it for
    // every component.
    return "Loaded " + c->Name() + ((c->ComponentState() & csLoading) ? " loading" : "");
}

}

TTestControl::TTestControl(TComponent* owner) : TComponent(owner), Font(new TTestFont) {}

void TTestControl::SetParentComponent(TComponent* parent)
{
    // A null parent is logged as "nil".
    StreamLog().push_back(Name() + ".Parent=" + (parent ? parent->Name() : "nil"));
    Parent = parent;
}

void TTestControl::Loaded()
{
    // Logging comes before TComponent::Loaded, so the state recorded is the state on entry.
    StreamLog().push_back(LoadState(this));
    TComponent::Loaded();
}

void TTestNonVisual::Loaded()
{
    StreamLog().push_back(LoadState(this));
    TComponent::Loaded();
}

void TTestForm::Loaded()
{
    // " fields" shows that Panel1 was already bound to its field when the root's Loaded ran.
    StreamLog().push_back(LoadState(this) + (Panel1 ? " fields" : ""));
    TComponent::Loaded();
}

const TClassInfo& TTestFont::StaticClassInfo()
{
    // The font setters log without a component name, because the font has none. Style is given the
    // plain member as its setter, so it never logs, and the reader test's log has no Font.Style
    // entry.
    static const TClassInfo info = TClassBuilder<TTestFont>("TTestFont", TPersistent::StaticClassInfo())
                                       .Str("Name", &TTestFont::Name, [](TTestFont& f, const std::string& v) {
                                           StreamLog().push_back("Font.Name");
                                           f.Name = v;
                                       })
                                       .Int("Size", &TTestFont::Size, [](TTestFont& f, int v) {
                                           StreamLog().push_back("Font.Size");
                                           f.Size = v;
                                       }, 8)
                                       .Set("Style", StyleIdents(), &TTestFont::Style, &TTestFont::Style, 0)
                                       .Build();
    return info;
}

const TClassInfo& TTestControl::StaticClassInfo()
{
    // Every scalar property logs through Logged; Font and OnClick do not. Big is declared as
    // tkInt64, so 5000000000 fits it while the same value is out of range for Width.
    static const TClassInfo info = TClassBuilder<TTestControl>("TTestControl", TComponent::StaticClassInfo())
                                       .Creatable()
                                       .Int("Left", &TTestControl::Left, Logged("Left", &TTestControl::Left))
                                       .Int("Top", &TTestControl::Top, Logged("Top", &TTestControl::Top))
                                       .Int("Width", &TTestControl::Width, Logged("Width", &TTestControl::Width))
                                       .Int("Color", &TTestControl::Color, Logged("Color", &TTestControl::Color),
                                           0xFFFFFF, &ColorIdents())
                                       .Enum("Align", AlignIdents(), &TTestControl::Align,
                                           Logged("Align", &TTestControl::Align), alNone)
                                       .Bool("Visible", &TTestControl::Visible,
                                           Logged("Visible", &TTestControl::Visible), true)
                                       .Float("Ratio", &TTestControl::Ratio, Logged("Ratio", &TTestControl::Ratio))
                                       .Str(
                                           "Caption", &TTestControl::Caption, Logged("Caption", &TTestControl::Caption))
                                       .Binary("Data", &TTestControl::Data, Logged("Data", &TTestControl::Data))
                                       .Ord("Big", tkInt64, &TTestControl::Big, Logged("Big", &TTestControl::Big), 0)
                                       .Object("Font", &TTestControl::Font)
                                       .Event("OnClick", &TTestControl::OnClick)
                                       .Build();
    return info;
}

const TClassInfo& TTestNonVisual::StaticClassInfo()
{
    // No Left or Top property is declared, yet the reader test expects numeric Left and Top to
    // reach DesignLeft and DesignTop, and a string Left to be rejected as a missing property.
    static const TClassInfo info =
        TClassBuilder<TTestNonVisual>("TTestNonVisual", TComponent::StaticClassInfo())
            .Creatable()
            .Str("Directory", &TTestNonVisual::Directory, Logged("Directory", &TTestNonVisual::Directory))
            .Bool("Recursive", &TTestNonVisual::Recursive, Logged("Recursive", &TTestNonVisual::Recursive), false)
            .Event("OnFind", &TTestNonVisual::OnFind)
            .Build();
    return info;
}

const TClassInfo& TTestForm::StaticClassInfo()
{
    // Caption is a wide string so 'Straße' can be read. The fields are bound to child components
    // of the same name. Stream text can name the listed methods as event handlers, though
    // WrongSignature is expected to be refused for OnClick.
    static const TClassInfo info = TClassBuilder<TTestForm>("TTestForm", TComponent::StaticClassInfo())
                                       .Creatable()
                                       .WStr("Caption", &TTestForm::Caption, Logged("Caption", &TTestForm::Caption))
                                       .Int("Left", &TTestForm::Left, Logged("Left", &TTestForm::Left))
                                       .Field("Panel1", &TTestForm::Panel1)
                                       .Field("Button1", &TTestForm::Button1)
                                       .Field("Finder1", &TTestForm::Finder1)
                                       .Method("Button1Click", &TTestForm::Button1Click)
                                       .Method("Finder1Find", &TTestForm::Finder1Find)
                                       .Method("WrongSignature", &TTestForm::WrongSignature)
                                       .Build();
    return info;
}

const TClassInfo& TTestMisfitForm::StaticClassInfo()
{
    // Its Panel1 field is expected to be unable to hold a TTestControl; the class is not Creatable
    // and is not registered.
    static const TClassInfo info = TClassBuilder<TTestMisfitForm>("TTestMisfitForm", TComponent::StaticClassInfo())
                                       .Field("Panel1", &TTestMisfitForm::Panel1)
                                       .Build();
    return info;
}

void RegisterStreamTestClasses()
{
    // This must run before any read, because the reader finds classes by name in the registry.
    RegisterClass(TTestControl::StaticClassInfo());
    RegisterClass(TTestNonVisual::StaticClassInfo());
    RegisterClass(TTestForm::StaticClassInfo());
}
