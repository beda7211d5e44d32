// The shine button's message map: the accelerator character and the
// notices of the class library.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/controls/TWinControl.h"
#include "platform/graphics/TFont.h"
#include "tests/components/shinebutton/ShineLoopFixture.h"

namespace {

// A container that writes down the enter and leave notices its children pass on.
class TListeningPanel : public TWinControl {
    RUPINAKO_CLASS(TListeningPanel)
    RUPINAKO_MESSAGES(TListeningPanel)
public:
    using TWinControl::TWinControl;
    // Message numbers, in the order they arrived.
    std::vector<unsigned> Heard;

private:
    // Note is the handler for both CM_MOUSEENTER and CM_MOUSELEAVE.
    void Note(TMessage& m) { Heard.push_back(m.Msg); }
};

}

const TClassInfo& TListeningPanel::StaticClassInfo()
{
    // The class is registered under its own name with TWinControl as its parent class. The
    // function-local static builds it only once.
    static const TClassInfo info = TClassBuilder<TListeningPanel>("TListeningPanel", TWinControl::StaticClassInfo())
                                       .Build();
    return info;
}

const TMessageMap& TListeningPanel::StaticMessageMap()
{
    // The map extends TWinControl's map, so every other message keeps its inherited handling. Only
    // enter and leave go to Note.
    static const TMessageMap map = TMessageMapBuilder<TListeningPanel>(TWinControl::StaticMessageMap())
                                       .On(CM_MOUSEENTER, &TListeningPanel::Note)
                                       .On(CM_MOUSELEAVE, &TListeningPanel::Note)
                                       .Build();
    return map;
}

namespace {

using ShineMessages = ShineLoop;

TEST_F(ShineMessages, TheHotKeyClicksAndAnswersOne)
{
    TLoggedButton* a = Add("a", 10, 10);
    a->SetCaption("&Open");
    scope.Fake->PushChar(window, "o");
    // "x" matches no accelerator, so only the "o" is logged.
    scope.Fake->PushChar(window, "x");
    Application->ProcessMessages();
    EXPECT_EQ(Take(), (EventLog{"a click"}));
    // The answer is 1 when a button takes the character and 0 otherwise. The upper-case 'O' still
    // matches the marked letter, while 'p' is in the caption but not marked.
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'O', 0), 1);
    EXPECT_EQ(form->Perform(CM_DIALOGCHAR, 'p', 0), 0);
    EXPECT_EQ(Take(), (EventLog{"a click"}));
    EXPECT_FALSE(a->Down()); // without AccelCharDown the hot key leaves Down alone
    a->SetGroupIndex(1);
    form->Perform(CM_DIALOGCHAR, 'o', 0);
    // Even in a group, the hot key leaves Down as it is while AccelCharDown is off.
    EXPECT_FALSE(a->Down());
}

TEST_F(ShineMessages, WithAccelCharDownTheHotKeyTogglesDownBeforeTheClick)
{
    TLoggedButton* a = Add("a", 10, 10);
    TLoggedButton* b = Add("b", 100, 10);
    a->SetCaption("&Open");
    for (TLoggedButton* x : {a, b})
        x->SetGroupIndex(1);
    b->SetDown(true);
    a->SetAccelCharDown(true);
    std::vector<std::string> seen;
    // Each click records whether a and b are Down at that moment. The expected "a-", "a-", "--"
    // shows that Down has already changed and b has been released before OnClick runs.
    a->OnClick = TNotifyEvent::FromFunction(
        [&](TObject*) { seen.push_back(std::string(a->Down() ? "a" : "-") + (b->Down() ? "b" : "-")); });
    form->Perform(CM_DIALOGCHAR, 'o', 0);
    EXPECT_EQ(a->State(), sbsDown);
    EXPECT_EQ(b->State(), sbsUp);
    form->Perform(CM_DIALOGCHAR, 'o', 0); // the Down member of a group without AllowAllUp stays Down
    a->SetAllowAllUp(true);
    form->Perform(CM_DIALOGCHAR, 'o', 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"a-", "a-", "--"}));
    EXPECT_EQ(a->State(), sbsUp);
}

TEST_F(ShineMessages, TheHotKeyPassesOnUnlessTheButtonCanBeSeenAndUsed)
{
    // Three buttons with the same hot key: the character goes to the first
    // one that answers. a lies on a panel that may be hidden, b and c on
    // another panel that stays shown.
    auto* hiddenPanel = new TWinControl(form.get());
    // Both panels are owned by the form, so NewForm or the fixture's end frees them with it.
    hiddenPanel->SetParent(form.get());
    hiddenPanel->SetBounds(0, 0, 60, 60);
    auto* panel = new TWinControl(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(60, 0, 140, 60);
    TLoggedButton* a = Add("a", 10, 10, 40, 30, hiddenPanel);
    TLoggedButton* b = Add("b", 10, 10, 40, 30, panel);
    TLoggedButton* c = Add("c", 60, 10, 40, 30, panel);
    for (TLoggedButton* x : {a, b, c})
        x->SetCaption("&Go");
    auto typeG = [&] {
        // The answer is appended to the log, so each entry shows which button clicked and whether
        // the form's call reported that it was taken.
        const auto answer = form->Perform(CM_DIALOGCHAR, 'g', 0);
        EventLog taken = Take();
        taken.push_back(std::to_string(answer));
        return taken;
    };
    EXPECT_EQ(typeG(), (EventLog{"a click", "1"}));
    // Hiding a's panel hides a from the search, even though a itself stays visible.
    hiddenPanel->SetVisible(false);
    EXPECT_EQ(typeG(), (EventLog{"b click", "1"}));
    b->SetVisible(false);
    EXPECT_EQ(typeG(), (EventLog{"c click", "1"}));
    c->SetEnabled(false);
    // With a hidden and c disabled, no button answers, nothing is logged, and the call returns 0.
    EXPECT_EQ(typeG(), (EventLog{"0"}));
}

TEST_F(ShineMessages, NoticesRepaintAndEnterLeaveStayWithTheButton)
{
    auto* panel = new TListeningPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 100, 100);
    TLoggedButton* a = Add("a", 10, 10, 40, 30, panel);
    // Each of these notices must cause exactly one Invalidate.
    for (unsigned msg : {CM_FONTCHANGED, CM_TEXTCHANGED, CM_SYSCOLORCHANGE}) {
        a->Invalidations = 0;
        a->Perform(msg, 0, 0);
        EXPECT_EQ(a->Invalidations, 1) << std::hex << msg;
    }
    a->Invalidations = 0;
    a->SetCaption("New");
    a->TControl::Font()->SetSize(20);
    // The caption change and the font size change each cause one repaint.
    EXPECT_EQ(a->Invalidations, 2);

    // The cursor comes onto the button and then leaves it, with only idle steps and no move events
    // in between.
    PutCursor(20, 20);
    Idle();
    PutCursor(150, 100);
    Idle();
    EXPECT_EQ(Take(), (EventLog{"a enter", "a leave"}));
    // The button handles enter and leave itself, so nothing reaches its parent panel's map.
    EXPECT_EQ(panel->Heard, std::vector<unsigned>{}); // the panel hears of neither
}

}
