/*
 * Keeps the actions that joined through TAction::SetActionList, in joining order. This list only
 * reads FActions; TAction adds and removes the entries through friend access.
 */
#include "platform/controls/TActionList.h"

#include "platform/classes/TypeInfo.h"
#include "platform/controls/TAction.h"

const TClassInfo& TActionList::StaticClassInfo()
{
    static const TClassInfo info =
        TClassBuilder<TActionList>("TActionList", TComponent::StaticClassInfo()).Creatable().Build();
    return info;
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {}

TActionList::~TActionList()
{
    // Each action leaves FActions in its destructor.
    while (!FActions.empty())
        delete FActions.back();
}

TAction* TActionList::Actions(int index) const
{
    // Both -1 and ActionCount() are out of range and raise EListError.
    if (index < 0 || index >= ActionCount())
        throw EListError("action index out of range");
    return FActions[static_cast<std::size_t>(index)];
}

void TActionList::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Copied: a writer must not see the list change under it.
    std::vector<TAction*> actions = FActions;
    // Only actions owned by root are reported, so an action owned by another component is not
    // written inside this list.
    for (TAction* a : actions)
        if (a->Owner() == root)
            proc(a);
}
