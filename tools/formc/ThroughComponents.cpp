/*
 * Registers the component classes, parses a text form, reads it into a live component tree and
 * writes that tree back as text. When the root's class is not registered, the root is read as a
 * TForm with every event binding lifted out first. Afterwards its class name is restored and each
 * binding is reinserted among its object's properties by its place in the class's published order.
 */
#include "tools/formc/ThroughComponents.h"

#include <map>
#include <memory>
#include <vector>

#include "components/search/SearchFileRegister.h"
#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "platform/classes/TComponent.h"
#include "platform/classes/TFormObject.h"
#include "platform/classes/TReader.h"
#include "platform/classes/TWriter.h"
#include "platform/classes/TextForm.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/ControlClasses.h"

namespace {

using TEventsByObject = std::map<std::string, std::vector<TFormProperty>>;

// Takes the event bindings out of every object: a stand-in root has none of
// the methods they name.
void TakeEvents(TFormObject& object, TEventsByObject& events)
{
    std::vector<TFormProperty> kept;
    for (TFormProperty& p : object.Properties)
        (p.IsEventBinding() ? events[object.Name] : kept).push_back(std::move(p));
    object.Properties = std::move(kept);
    for (TFormObject& child : object.Children)
        TakeEvents(child, events);
}

// Where a property stands in its class's published order (nested ones by
// their object); properties the class does not publish come last.
std::size_t PublishedIndex(const TClassInfo* info, const std::string& name)
{
    // A nested name such as "Font.Name" is looked up as "Font".
    const std::string top = name.substr(0, name.find('.'));
    if (info) {
        const std::vector<const TPropInfo*> all = info->AllProperties();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->Name == top)
                return i;
    }
    return SIZE_MAX;
}

void PutEventsBack(TFormObject& object, TEventsByObject& events, const TClassInfo* rootInfo, bool isRoot)
{
    // The root's ClassName is unregistered again by now, so TForm's info is passed in for it.
    const TClassInfo* info = isRoot ? rootInfo : FindClass(object.ClassName);
    auto it = events.find(object.Name);
    if (it != events.end()) {
        for (TFormProperty& e : it->second) {
            const std::size_t index = PublishedIndex(info, e.Name);
            auto at = object.Properties.begin();
            // The binding goes after every property whose index is not greater than its own. For
            // example, with properties at indices 2, 5 and 9, a binding at index 6 goes before the
            // 9.
            while (at != object.Properties.end() && PublishedIndex(info, at->Name) <= index)
                ++at;
            object.Properties.insert(at, std::move(e));
        }
        events.erase(it);
    }
    for (TFormObject& child : object.Children)
        PutEventsBack(child, events, rootInfo, false);
}

}

std::string ThroughComponents(std::string_view text)
{
    RegisterControlClasses();
    Register();
    ShineSpdBtn::Register();

    TFormObject tree = ParseTextForm(text);
    const std::string rootClass = tree.ClassName;
    const bool standIn = !FindClass(rootClass);
    TEventsByObject events;
    if (standIn) {
        tree.ClassName = "TForm";
        TakeEvents(tree, events);
    }
    // The unique_ptr owns the read tree and frees it when the function returns.
    std::unique_ptr<TComponent> root(ReadComponentTree(tree, nullptr));
    TFormObject out = WriteComponentTree(root.get());
    if (standIn) {
        out.ClassName = rootClass;
        PutEventsBack(out, events, FindClass("TForm"), true);
    }
    return PrintTextForm(out);
}
