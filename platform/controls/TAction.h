#pragma once
// TAction: a command that controls link to (their Action property).
//
// The action holds what its controls show: Caption, Enabled, Visible, Hint,
// HelpType, HelpKeyword, HelpContext (and Checked, for the program's own
// use). Linking a control copies these to it; every later write of one of
// them reaches every linked control. Execute runs OnExecute (sender: the
// action) when the action is enabled and the handler is set, and says
// whether it ran; a linked control's Click calls it. Update runs OnUpdate;
// the application's idle step calls it for every action that has a visible
// linked control on a showing form.
//
// In a form an action is a child of its TActionList (ActionList), which
// writes it inside its own object. Freeing an action unlinks its controls
// and leaves its list; its controls keep the values they had.

#include <string>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/controls/ControlTypes.h"
#include "platform/rtl/Export.h"

class TActionList;
class TControl;

class RUPINAKO_API TAction : public TComponent {
    RUPINAKO_CLASS(TAction)
public:
    explicit TAction(TComponent* owner);
    ~TAction() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value);
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType value);
    const std::string& HelpKeyword() const { return FHelpKeyword; }
    // Outside form reading, also sets HelpType to htKeyword.
    void SetHelpKeyword(const std::string& value);
    int HelpContext() const { return FHelpContext; }
    // Outside form reading, also sets HelpType to htContext.
    void SetHelpContext(int value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value) { FChecked = value; }

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* value);

    virtual bool Execute();
    virtual void Update();

    // The controls linked to this action, in the order they were linked.
    const std::vector<TControl*>& Clients() const { return FClients; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

private:
    friend class TControl;
    friend class TActionList;

    void AddClient(TControl* control);
    void RemoveClient(TControl* control);
    void ChangeHelp();

    std::string FCaption;
    bool FEnabled = true;
    bool FVisible = true;
    std::string FHint;
    THelpType FHelpType = htContext;
    std::string FHelpKeyword;
    int FHelpContext = 0;
    bool FChecked = false;
    TActionList* FActionList = nullptr;
    std::vector<TControl*> FClients;
};
