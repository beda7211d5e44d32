#pragma once
// TActionList: a non-visual component that holds a form's actions.
//
// Actions join a list through TAction::SetActionList (form reading does it
// for the actions written inside the list's object); Actions(i) lists them
// in that order. Freeing the list frees its actions, as they belong to it;
// freeing an action takes it off the list.
// A form writes the list's actions inside the list's object.

#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/rtl/Export.h"

class TAction;

class RUPINAKO_API TActionList : public TComponent {
    RUPINAKO_CLASS(TActionList)
public:
    explicit TActionList(TComponent* owner);
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    // EListError for an index out of range.
    TAction* Actions(int index) const;

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

private:
    friend class TAction;

    std::vector<TAction*> FActions;
};
