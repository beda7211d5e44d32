/*
 * Links an action to the controls that show it. Each property setter stores the value in the
 * action and then passes it to every linked control through that control's own setter; help
 * settings are instead copied straight into the controls' fields. Controls join and leave FClients
 * through AddClient and RemoveClient, and the action joins its TActionList by editing the list's
 * FActions directly. The destructor unlinks every control before it leaves its list, so no control
 * keeps a pointer to a freed action.
 */
#include "platform/controls/TAction.h"

#include <algorithm>

#include "platform/controls/ControlIdents.h"
#include "platform/controls/TActionList.h"
#include "platform/controls/TControl.h"

const TClassInfo& TAction::StaticClassInfo()
{
    using A = TAction;
    // Adapts a bool setter to the builder's integer setter: any nonzero stored value means true,
    // so a stored 2 calls SetChecked(true).
    auto flag = [](void (A::*set)(bool)) { return [set](A& a, std::int64_t v) { (a.*set)(v != 0); }; };
    auto text = [](void (A::*set)(const std::string&)) { return [set](A& a, const std::string& v) { (a.*set)(v); }; };
    // The defaults given to Bool, Int and Enum match the field initializers in the header: Checked
    // false, Enabled and Visible true, HelpContext 0 and HelpType htContext.
    static const TClassInfo info =
        TClassBuilder<A>("TAction", TComponent::StaticClassInfo())
            .Creatable()
            .WStr("Caption", &A::Caption, text(&A::SetCaption))
            .Bool("Checked", &A::Checked, flag(&A::SetChecked), false)
            .Bool("Enabled", &A::Enabled, flag(&A::SetEnabled), true)
            .Int("HelpContext", &A::HelpContext, [](A& a, std::int64_t v) { a.SetHelpContext(static_cast<int>(v)); }, 0)
            .Str("HelpKeyword", &A::HelpKeyword, text(&A::SetHelpKeyword))
            .Enum("HelpType", HelpTypeIdents(), &A::HelpType,
                  [](A& a, std::int64_t v) { a.SetHelpType(static_cast<THelpType>(v)); }, htContext)
            .Str("Hint", &A::Hint, text(&A::SetHint))
            .Bool("Visible", &A::Visible, flag(&A::SetVisible), true)
            .Event<TNotifyEvent>("OnExecute", &A::OnExecute)
            .Event<TNotifyEvent>("OnUpdate", &A::OnUpdate)
            .Build();
    return info;
}

TAction::TAction(TComponent* owner) : TComponent(owner) {}

TAction::~TAction()
{
    // The controls keep their values; they only forget the action.
    while (!FClients.empty()) {
        // Popping before the pointer is cleared means each client is visited exactly once. FAction
        // is cleared directly rather than through a setter, so no value on the control changes.
        TControl* c = FClients.back();
        FClients.pop_back();
        c->FAction = nullptr;
    }
    // The action leaves its list only after its clients are unlinked; this removal is what lets
    // the loop in TActionList's destructor end.
    SetActionList(nullptr);
}

void TAction::SetCaption(const std::string& value)
{
    FCaption = value;
    // The loop runs over a copy of FClients, so a change to the client list during a control's
    // setter cannot invalidate the iteration.
    for (TControl* c : std::vector<TControl*>(FClients))
        c->SetCaption(value);
}

void TAction::SetEnabled(bool value)
{
    FEnabled = value;
    for (TControl* c : std::vector<TControl*>(FClients))
        c->SetEnabled(value);
}

void TAction::SetVisible(bool value)
{
    FVisible = value;
    for (TControl* c : std::vector<TControl*>(FClients))
        c->SetVisible(value);
}

void TAction::SetHint(const std::string& value)
{
    FHint = value;
    for (TControl* c : std::vector<TControl*>(FClients))
        c->SetHint(value);
}

void TAction::SetHelpType(THelpType value)
{
    FHelpType = value;
    ChangeHelp();
}

void TAction::SetHelpKeyword(const std::string& value)
{
    FHelpKeyword = value;
    // While a form is being read, HelpType keeps the value read for it. This way a HelpKeyword
    // read after HelpType does not overwrite the stored type.
    if (!(ComponentState() & csReading))
        FHelpType = htKeyword;
    ChangeHelp();
}

void TAction::SetHelpContext(int value)
{
    FHelpContext = value;
    if (!(ComponentState() & csReading))
        FHelpType = htContext;
    ChangeHelp();
}

void TAction::ChangeHelp()
{
    // Unlike the other setters, this writes the controls' fields directly. No control setter runs,
    // so no control code runs during the change.
    for (TControl* c : FClients) {
        c->FHelpType = FHelpType;
        c->FHelpKeyword = FHelpKeyword;
        c->FHelpContext = FHelpContext;
    }
}

void TAction::SetActionList(TActionList* value)
{
    // Setting the same list again does nothing. Because of this check the action is never pushed
    // onto one list twice.
    if (value == FActionList)
        return;
    if (FActionList) {
        auto& list = FActionList->FActions;
        // Erase-remove deletes every occurrence of this action from the old list.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FActionList = value;
    if (FActionList)
        FActionList->FActions.push_back(this);
}

TComponent* TAction::GetParentComponent() const
{
    return FActionList;
}

void TAction::SetParentComponent(TComponent* parent)
{
    // Any parent that is not a TActionList, including null, leaves the current list unchanged.
    if (auto* list = dynamic_cast<TActionList*>(parent))
        SetActionList(list);
}

bool TAction::Execute()
{
    // A disabled action, or one with no OnExecute, returns false and runs nothing, even when
    // OnExecute is assigned.
    if (!FEnabled || !Assigned(OnExecute))
        return false;
    OnExecute(this);
    return true;
}

void TAction::Update()
{
    if (Assigned(OnUpdate))
        OnUpdate(this);
}

void TAction::AddClient(TControl* control)
{
    // Linking a control twice keeps a single entry, so each setter reaches that control only once.
    if (std::find(FClients.begin(), FClients.end(), control) == FClients.end())
        FClients.push_back(control);
}

void TAction::RemoveClient(TControl* control)
{
    // Removing a control that is not linked does nothing.
    FClients.erase(std::remove(FClients.begin(), FClients.end(), control), FClients.end());
}
