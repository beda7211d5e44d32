// Controls linked to actions: values that follow, clicks that execute,
// updates in the idle step, and unlinking when either side is freed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/TReader.h"
#include "platform/classes/TWriter.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TAction.h"
#include "platform/controls/TActionList.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TSpeedButton.h"
#include "tests/controls/FakeDisplay.h"

namespace {

// Each handler appends its name to Log, so the tests can read the order and the number of calls.
class TActionForm : public TForm {
public:
    using TForm::TForm;
    std::vector<std::string> Log;
    void Run(TObject*) { Log.push_back("run"); }
    void Other(TObject*) { Log.push_back("other"); }
    void Refresh(TObject*) { Log.push_back("update"); }
};

// Members are built in declaration order. The scope comes before the form, and the form comes
// before the list, action and buttons it owns, because Button() needs the form to exist.
class ActionLink : public ::testing::Test {
protected:
    ControlsTestScope scope;
    TActionForm form{nullptr};
    TActionList* list = new TActionList(&form);
    TAction* action = new TAction(&form);
    TSpeedButton* a = Button();
    TSpeedButton* b = Button();

    // The action is joined to its list and given a caption and an execute handler only once every
    // member exists.
    void SetUp() override
    {
        action->SetActionList(list);
        action->SetCaption("Run");
        action->OnExecute = TNotifyEvent(&form, &TActionForm::Run);
    }

    TSpeedButton* Button()
    {
        auto* s = new TSpeedButton(&form);
        s->SetParent(&form);
        return s;
    }
};

// Linking copies the caption, hint and help values into each control, and later changes to the
// action reach every linked control. Clients lists the controls in the order they linked.
TEST_F(ActionLink, LinkedControlsTakeTheActionsValuesAndFollowThem)
{
    action->SetHint("Runs|Runs the thing");
    action->SetHelpKeyword("run");
    a->SetAction(action);
    b->SetAction(action);
    for (TSpeedButton* s : {a, b}) {
        EXPECT_EQ(s->Caption(), "Run");
        EXPECT_EQ(s->Hint(), "Runs|Runs the thing");
        EXPECT_EQ(s->HelpType(), htKeyword);
        EXPECT_EQ(s->HelpKeyword(), "run");
    }
    action->SetCaption("Go");
    action->SetEnabled(false);
    action->SetVisible(false);
    action->SetHelpContext(9);
    for (TSpeedButton* s : {a, b}) {
        EXPECT_EQ(s->Caption(), "Go");
        EXPECT_FALSE(s->Enabled());
        EXPECT_FALSE(s->Visible());
        // Setting a help context switches the help type from keyword to context on the linked
        // controls.
        EXPECT_EQ(s->HelpType(), htContext);
        EXPECT_EQ(s->HelpContext(), 9);
    }
    EXPECT_EQ(action->Clients(), (std::vector<TControl*>{a, b}));
}

// Click goes through the action's OnExecute unless OnClick holds some other handler. The log
// records which handler ran each time.
TEST_F(ActionLink, ClickRunsOnExecuteUnlessOnClickIsAnotherHandler)
{
    a->SetAction(action);
    a->Click();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"run"}));
    // Set to the action's own handler: it runs once, through the action.
    a->OnClick = TNotifyEvent(&form, &TActionForm::Run);
    a->Click();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"run", "run"}));
    a->OnClick = TNotifyEvent(&form, &TActionForm::Other);
    a->Click();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"run", "run", "other"}));
    // A disabled action does not execute.
    a->OnClick.Clear();
    action->SetEnabled(false);
    a->Click();
    EXPECT_EQ(form.Log.size(), 3u);
}

// OnUpdate runs in an idle step only while the form is shown and at least one linked control is
// visible. It runs once per action, however many controls link to it.
TEST_F(ActionLink, OnUpdateRunsInTheIdleStepForActionsOfVisibleControls)
{
    action->OnUpdate = TNotifyEvent(&form, &TActionForm::Refresh);
    a->SetAction(action);
    b->SetAction(action);
    Application->HandleMessage();
    EXPECT_TRUE(form.Log.empty());   // the form is not shown yet
    form.Show();
    Application->HandleMessage();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"update"}));   // once, though two controls link it
    form.Log.clear();
    a->SetVisible(false);
    b->SetVisible(false);
    Application->HandleMessage();
    EXPECT_TRUE(form.Log.empty());
    b->SetVisible(true);
    Application->HandleMessage();
    EXPECT_EQ(form.Log, (std::vector<std::string>{"update"}));
}

// Deleting a client removes it from Clients. Deleting the action clears the control's link and
// leaves its caption as it was.
TEST_F(ActionLink, FreeingEitherSideUnlinks)
{
    a->SetAction(action);
    b->SetAction(action);
    delete a;
    EXPECT_EQ(action->Clients(), (std::vector<TControl*>{b}));
    delete action;
    EXPECT_EQ(b->Action(), nullptr);
    EXPECT_EQ(b->Caption(), "Run");   // keeps what it had
    EXPECT_EQ(list->ActionCount(), 0);
    b->Click();   // no action to run, nothing else either
    EXPECT_TRUE(form.Log.empty());
    auto* again = new TAction(&form);
    again->SetActionList(list);
    b->SetAction(again);
    // Deleting the list frees the actions it holds, and that also unlinks b.
    delete list;   // frees its actions
    EXPECT_EQ(b->Action(), nullptr);
}

// Values that come from the action are not written for a linked control. Only a value the control
// set itself, like B's caption, follows the Action property.
TEST_F(ActionLink, AFormDoesNotStoreWhatComesFromTheAction)
{
    form.SetName("F");
    list->SetName("List");
    action->SetName("Act");
    a->SetName("A");
    b->SetName("B");
    a->SetAction(action);
    b->SetAction(action);
    b->SetCaption("Own");
    const TFormObject tree = ParseTextForm(WriteComponentText(&form));
    auto props = [&](const std::string& name) {
        for (const TFormObject& c : tree.Children)
            if (c.Name == name) {
                std::vector<std::string> names;
                for (const TFormProperty& p : c.Properties)
                    names.push_back(p.Name);
                return names;
            }
        return std::vector<std::string>{};
    };
    EXPECT_EQ(props("A"), (std::vector<std::string>{"Left", "Top", "Width", "Height", "Action"}));
    EXPECT_EQ(props("B"), (std::vector<std::string>{"Left", "Top", "Width", "Height", "Action", "Caption"}));
    // The action is written inside its list, and read back linked.
    RegisterControlClasses();
    TForm copy(nullptr);
    ReadComponentTree(tree, &copy);
    auto* readB = dynamic_cast<TSpeedButton*>(copy.FindComponent("B"));
    auto* readA = dynamic_cast<TSpeedButton*>(copy.FindComponent("A"));
    ASSERT_TRUE(readA && readB && readA->Action());
    EXPECT_EQ(readA->Caption(), "Run");
    EXPECT_EQ(readB->Caption(), "Own");
    EXPECT_EQ(readA->Action()->ActionList(), copy.FindComponent("List"));
}

}
