/*
 * Checks speed button groups and mouse handling. Buttons under one parent that share a non-zero
 * group index keep at most one member down and share a single AllowAllUp value. A button announces
 * a change by CM_BUTTONPRESSED, with the group in WParam and the sender in LParam, and each
 * sibling decides whether the announcement applies to it; TGroupListener records what it hears.
 * The mouse fixture drives a shown form through the application's loop with fake input and reads
 * the look back from the presented pixels.
 */
#include "platform/controls/TSpeedButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/TReader.h"
#include "platform/classes/TextForm.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TWinControl.h"
#include "platform/rtl/Format.h"
#include "tests/controls/FakeDisplay.h"
#include "tests/controls/GroupListener.h"

namespace {

// Three buttons in group 1 and one in group 2 share one parent, which also owns them as
// components.
struct Group {
    TWinControl parent{nullptr};
    TSpeedButton* b[4]{};
    Group()
    {
        for (auto*& button : b) {
            button = new TSpeedButton(&parent);
            // Announcements reach only buttons under the same parent, so each button needs one.
            button->SetParent(&parent);
        }
        for (int i = 0; i < 3; ++i)
            b[i]->SetGroupIndex(1);
        b[3]->SetGroupIndex(2);   // another group
    }
};

TEST(SpeedButton, OneMemberDownAtATime)
{
    Group g;
    g.b[3]->SetDown(true);
    g.b[0]->SetDown(true);
    // Pressing b1 releases b0 in the same group.
    g.b[1]->SetDown(true);
    EXPECT_FALSE(g.b[0]->Down());
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_TRUE(g.b[3]->Down());   // other groups are not touched

    g.b[1]->SetDown(false);   // without AllowAllUp the down member stays down
    EXPECT_TRUE(g.b[1]->Down());

    g.b[2]->SetAllowAllUp(true);   // one value for the whole group
    EXPECT_TRUE(g.b[0]->AllowAllUp());
    EXPECT_TRUE(g.b[1]->AllowAllUp());
    EXPECT_FALSE(g.b[3]->AllowAllUp());
    g.b[1]->SetDown(false);
    EXPECT_FALSE(g.b[1]->Down());

    TSpeedButton loose(nullptr);
    loose.SetDown(true);   // no group: never down
    EXPECT_FALSE(loose.Down());

    g.b[3]->SetGroupIndex(1);   // joining announces; b3 is down and nobody else is
    g.b[0]->SetDown(true);
    // b3 now takes b0's announcement for group 1 and is released.
    EXPECT_FALSE(g.b[3]->Down());
}

TEST(SpeedButton, AnnouncesGroupIndexAllowAllUpAndBecomingDown)
{
    // The sequence a carrier goes through when another kind of control
    // announces itself: inserted, given group, AllowAllUp and Down, removed.
    Group g;
    g.b[0]->SetDown(true);
    g.b[3]->SetDown(true);
    // Records each announcement it hears as the group number, then up or down, then allup when
    // that is set.
    auto* listener = new TGroupListener(&g.parent);
    g.parent.InsertControl(listener);
    auto* carrier = new TSpeedButton(&g.parent);
    g.parent.InsertControl(carrier);
    // Each setter that changes state sends one announcement, giving the three expected lines for
    // group, AllowAllUp and the first SetDown.
    carrier->SetGroupIndex(1);
    carrier->SetAllowAllUp(true);
    EXPECT_TRUE(g.b[0]->Down());   // an up announcer releases nobody
    carrier->SetDown(true);
    carrier->SetDown(true);   // no change: no announcement
    EXPECT_EQ(listener->Heard, (std::vector<std::string>{"1 up", "1 up allup", "1 down allup"}));
    // The carrier's down announcement had already released b0 and given group 1 AllowAllUp; once
    // it is gone no group 1 member is down, and five controls remain: four buttons and the
    // listener.
    g.parent.RemoveControl(carrier);
    delete carrier;
    EXPECT_EQ(g.parent.ControlCount(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(g.b[i]->Down()) << i;
        EXPECT_TRUE(g.b[i]->AllowAllUp()) << i;
    }
    EXPECT_TRUE(g.b[3]->Down());
    EXPECT_FALSE(g.b[3]->AllowAllUp());

    // Releasing with AllowAllUp announces nothing; a button without parent announces nothing.
    listener->Heard.clear();
    // b1 going down is heard as "1 down allup"; going back up is not heard at all.
    g.b[1]->SetDown(true);
    g.b[1]->SetDown(false);
    TSpeedButton orphan(nullptr);
    orphan.SetGroupIndex(1);
    EXPECT_EQ(orphan.GroupIndex(), 1);
    EXPECT_EQ(listener->Heard, (std::vector<std::string>{"1 down allup"}));
}

TEST(SpeedButton, IgnoresAnnouncementsNotMeantForIt)
{
    Group g;
    g.b[0]->SetDown(true);
    // With no parent, the carrier's own announcements reach nobody, so b0 is still down when the
    // cases start.
    TSpeedButton downCarrier(nullptr);
    downCarrier.SetGroupIndex(1);
    downCarrier.SetAllowAllUp(true);
    downCarrier.SetDown(true);
    auto* other = new TGroupListener(&g.parent);   // not a speed button
    struct Case {
        const char* What;
        std::uintptr_t Group;
        std::intptr_t Sender;
    };
    // Each case must leave b0 untouched: wrong group, zero sender, a sender that is no speed
    // button, or b0 itself.
    const Case cases[] = {
        {"other group", 2, reinterpret_cast<std::intptr_t>(&downCarrier)},
        {"no sender", 1, 0},
        {"not a speed button", 1, reinterpret_cast<std::intptr_t>(static_cast<TObject*>(other))},
        {"itself", 1, reinterpret_cast<std::intptr_t>(static_cast<TObject*>(g.b[0]))},
    };
    for (const Case& c : cases) {
        g.b[0]->Perform(CM_BUTTONPRESSED, c.Group, c.Sender);
        EXPECT_TRUE(g.b[0]->Down()) << c.What;
        EXPECT_FALSE(g.b[0]->AllowAllUp()) << c.What;
    }
    // A real group 1 announcement from another button releases b0 and hands it the carrier's
    // AllowAllUp.
    g.b[0]->Perform(CM_BUTTONPRESSED, 1, reinterpret_cast<std::intptr_t>(&downCarrier));
    EXPECT_FALSE(g.b[0]->Down());
    EXPECT_TRUE(g.b[0]->AllowAllUp());
}

TEST(SpeedButton, AFormFileStoringGroupAndDownReadsTheButtonDown)
{
    RegisterControlClasses();
    const char* text = R"(object F: TForm
  object A: TSpeedButton
    GroupIndex = 1
    Down = True
  end
  object B: TSpeedButton
    Left = 30
    AllowAllUp = True
    GroupIndex = 1
  end
  object C: TSpeedButton
    Left = 60
    GroupIndex = 1
    Down = True
  end
end
)";
    ControlsTestScope scope;
    // The text is turned into binary form and read; each button's properties are applied in the
    // order they appear in the file.
    std::unique_ptr<TComponent> form(ReadComponent(ObjectTextToBinary(text), nullptr));
    auto* a = dynamic_cast<TSpeedButton*>(form->FindComponent("A"));
    auto* b = dynamic_cast<TSpeedButton*>(form->FindComponent("B"));
    auto* c = dynamic_cast<TSpeedButton*>(form->FindComponent("C"));
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->Parent() == form.get());
    EXPECT_FALSE(a->Down());   // C, read later, took the group
    EXPECT_TRUE(c->Down());
    // The group shares the value of its latest announcement: C joined after B.
    for (auto* member : {a, b, c})
        EXPECT_FALSE(member->AllowAllUp()) << member->Name();
}

// A speed button on a shown form, driven through the application's loop.
class SpeedButtonMouse : public ::testing::Test {
protected:
    ControlsTestScope scope;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TSpeedButton* button = nullptr;
    std::vector<std::string> log;

    void SetUp() override
    {
        form->SetClientWidth(100);
        form->SetClientHeight(50);
        button = new TSpeedButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(10, 10, 30, 20);
        auto put = [this](const std::string& s) { log.push_back(s); };
        // The shift state of a press carries ssDouble when it follows an earlier press within the
        // double-click time.
        button->OnMouseDown = TMouseEvent::FromFunction([put](TObject*, TMouseButton, TShiftState s, int, int) {
            put(s & ssDouble ? "double" : "down");
        });
        button->OnMouseUp = TMouseEvent::FromFunction(
            [put](TObject*, TMouseButton, TShiftState, int, int) { put("up"); });
        button->OnClick = TNotifyEvent::FromFunction([put](TObject*) { put("click"); });
        button->OnDblClick = TNotifyEvent::FromFunction([put](TObject*) { put("dblclick"); });
        form->Show();
    }
    // Only queues the input for the form's window; nothing is handled until Run.
    void Mouse(TInputKind kind, int x, int y) { scope.Fake->Push(kind, form->Handle(), x, y, 1); }
    void Run() { Application->ProcessMessages(); }
    // The presented pixel at a client point.
    std::uint32_t Pixel(int x, int y) const
    {
        // Row-major index into the presented buffer, with the presented width as the row length.
        return scope.Fake->Presented[static_cast<std::size_t>(y * scope.Fake->PresentedWidth + x)];
    }
};

TEST_F(SpeedButtonMouse, TheLookFollowsThePressAndOnlyAReleaseOnItClicks)
{
    // The button's top-left pixel is its frame edge: highlight while raised, shadow while sunken.
    const std::uint32_t highlight = ColorToPixelWord(clBtnHighlight), shadow = ColorToPixelWord(clBtnShadow);
    Run();
    EXPECT_EQ(Pixel(10, 10), highlight);   // raised
    Mouse(TInputKind::MouseDown, 15, 15);
    Run();
    EXPECT_TRUE(button->PushedIn());
    EXPECT_EQ(Pixel(10, 10), shadow);   // sunken
    // Moving off the button while the press is held raises it; moving back presses it in again.
    Mouse(TInputKind::MouseMove, 80, 40);
    Run();
    EXPECT_FALSE(button->PushedIn());
    EXPECT_EQ(Pixel(10, 10), highlight);
    Mouse(TInputKind::MouseMove, 20, 15);
    Run();
    EXPECT_TRUE(button->PushedIn());
    Mouse(TInputKind::MouseMove, 80, 40);
    // Released outside the button: up is reported but no click.
    Mouse(TInputKind::MouseUp, 80, 40);
    Run();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    log.clear();
    button->SetGroupIndex(3);
    // Moves the fake clock well past the double-click time, so this press is not paired with the
    // earlier one.
    scope.Now += 10 * TApplication::DoubleClickTime;
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Run();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(button->Down());
    EXPECT_FALSE(button->PushedIn());
    EXPECT_EQ(Pixel(10, 10), shadow);                                  // down: sunken
    EXPECT_EQ(Pixel(20, 15), ColorToPixelWord(clBtnHighlight));        // with the light face
}

TEST_F(SpeedButtonMouse, OnlyADownButtonReportsADoubleClick)
{
    // Up (no group): the second press is a press and nothing more.
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Run();
    // The second press comes within the double-click time and is logged as double, but an up
    // button fires no OnDblClick.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "double", "up", "click"}));

    // Down in a group without AllowAllUp, so it stays down: reported once.
    button->SetGroupIndex(1);
    button->SetDown(true);
    scope.Now += 10 * TApplication::DoubleClickTime;
    log.clear();
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Run();
    // The down button turns the double press into OnDblClick as well, and stays down afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "double", "dblclick", "up", "click"}));
    EXPECT_TRUE(button->Down());
}

TEST_F(SpeedButtonMouse, AHandlerMayFreeTheButton)
{
    // Each handler in turn frees the button; nothing touches it afterwards.
    for (int which = 0; which < 3; ++which) {
        auto* b = new TSpeedButton(form.get());
        b->SetParent(form.get());
        b->SetBounds(50, 10, 30, 20);
        b->SetGroupIndex(7);
        // The lambda deletes the very button whose handler it is, while that button is still
        // dispatching.
        auto die = TNotifyEvent::FromFunction([b](TObject*) { delete b; });
        auto dieMouse = TMouseEvent::FromFunction([b](TObject*, TMouseButton, TShiftState, int, int) { delete b; });
        if (which == 0)
            b->OnMouseDown = dieMouse;
        else if (which == 1)
            b->OnMouseUp = dieMouse;
        else
            b->OnClick = die;
        // Advanced each round so no press pairs with the previous round's.
        scope.Now += 10 * TApplication::DoubleClickTime;
        Mouse(TInputKind::MouseDown, 60, 15);
        Mouse(TInputKind::MouseMove, 61, 15);
        Mouse(TInputKind::MouseUp, 61, 15);
        Run();
        // After each round only the fixture's button is left on the form, and mouse capture has
        // been released.
        EXPECT_EQ(form->ControlCount(), 1) << which;
        EXPECT_EQ(CaptureControl(), nullptr) << which;
    }
}

}
