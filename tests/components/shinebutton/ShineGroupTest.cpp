// Shine buttons in groups, together with the class library's speed buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/shinebutton/ShineSpdBtn.h"
#include "platform/classes/TReader.h"
#include "platform/classes/TextForm.h"
#include "platform/classes/TypeInfo.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/controls/TWinControl.h"
#include "platform/rtl/Format.h"
#include "tests/components/shinebutton/ShineLoopFixture.h"
#include "tests/controls/GroupListener.h"

namespace {

// Three shine buttons and a class-library speed button in group 1, and a
// shine button in group 2, under one parent.
struct MixedGroup {
    ControlsTestScope scope;
    TWinControl parent{nullptr};
    EventLog log;
    TLoggedButton* s[3]{};
    TSpeedButton* classic = nullptr;
    TLoggedButton* other = nullptr;
    TGroupListener* listener = nullptr;

    MixedGroup()
    {
        for (int i = 0; i < 3; ++i)
            s[i] = Add("s" + IntToStr(i), 1);
        classic = new TSpeedButton(&parent);
        classic->SetParent(&parent);
        classic->SetGroupIndex(1);
        other = Add("other", 2);
        listener = new TGroupListener(&parent);
        listener->SetParent(&parent);
    }
    TLoggedButton* Add(const std::string& name, int group)
    {
        auto* b = new TLoggedButton(&parent, name, &log);
        b->SetParent(&parent);
        b->SetGroupIndex(group);
        return b;
    }
    // Which members of group 1 are Down, as "s0 s1 s2 classic" flags.
    std::string Downs() const
    {
        std::string r;
        for (auto* b : s)
            r += b->Down() ? 'D' : '-';
        return r + (classic->Down() ? 'D' : '-');
    }
};

TEST(ShineGroup, AMemberBecomingDownReleasesTheOneThatWasDown)
{
    MixedGroup g;
    g.other->SetDown(true);
    g.s[0]->SetDown(true);
    EXPECT_EQ(g.Downs(), "D---");
    EXPECT_EQ(g.s[0]->State(), sbsDown);
    g.s[1]->SetDown(true);
    EXPECT_EQ(g.Downs(), "-D--");
    EXPECT_EQ(g.s[0]->State(), sbsUp);
    g.s[1]->SetDown(false); // without AllowAllUp the Down member stays Down
    EXPECT_EQ(g.Downs(), "-D--");
    g.classic->SetDown(true); // a class-library member releases a shine one ...
    EXPECT_EQ(g.Downs(), "---D");
    EXPECT_EQ(g.s[1]->State(), sbsUp);
    g.s[2]->SetDown(true); // ... and the reverse
    EXPECT_EQ(g.Downs(), "--D-");
    EXPECT_TRUE(g.other->Down()); // other groups are not touched

    // The carriers are gone again.
    EXPECT_EQ(g.parent.ControlCount(), 6);
    EXPECT_EQ(g.parent.ComponentCount(), 6);
    for (auto* b : g.s)
        EXPECT_EQ(b->GroupProxy(), nullptr);
}

TEST(ShineGroup, AllowAllUpIsOneValueForTheGroup)
{
    MixedGroup g;
    g.s[0]->SetAllowAllUp(true);
    for (auto* b : g.s)
        EXPECT_TRUE(b->AllowAllUp()) << b->Name();
    EXPECT_TRUE(g.classic->AllowAllUp());
    EXPECT_FALSE(g.other->AllowAllUp());

    g.s[1]->SetDown(true);
    g.s[1]->SetDown(false); // with AllowAllUp the Down member can be released
    EXPECT_EQ(g.Downs(), "----");
    EXPECT_EQ(g.s[1]->State(), sbsUp);

    g.classic->SetAllowAllUp(false); // the class-library member's value reaches the shine ones
    for (auto* b : g.s)
        EXPECT_FALSE(b->AllowAllUp()) << b->Name();
}

TEST(ShineGroup, GroupIndexWrites)
{
    MixedGroup g;
    g.s[0]->SetDown(true);
    g.other->SetDown(true);
    g.other->SetGroupIndex(1); // joining as a Down member releases the group's Down member
    EXPECT_EQ(g.Downs(), "----");
    EXPECT_TRUE(g.other->Down());

    g.other->SetGroupIndex(0); // leaving keeps Down; without a group it cannot be written
    EXPECT_TRUE(g.other->Down());
    g.other->SetDown(false);
    EXPECT_TRUE(g.other->Down());
    TLoggedButton* loose = g.Add("loose", 0);
    loose->SetDown(true);
    EXPECT_FALSE(loose->Down());
    EXPECT_EQ(loose->State(), sbsUp);

    EventLog log;
    TLoggedButton orphan(nullptr, "orphan", &log); // without a parent the index is only stored
    orphan.SetGroupIndex(1);
    orphan.SetDown(true);
    EXPECT_EQ(orphan.GroupIndex(), 1);
    EXPECT_TRUE(orphan.Down());
    EXPECT_EQ(orphan.GroupProxy(), nullptr);
}

TEST(ShineGroup, TheAnnouncementCarriesTheFinalValuesAndTheButtonIgnoresItsCarrier)
{
    MixedGroup g;
    TLoggedButton* a = g.Add("a", 1);
    a->SetAllowAllUp(true);
    a->SetDown(true);
    g.listener->Heard.clear();
    a->SetGroupIndex(3);
    // The carrier announces itself while it takes group, AllowAllUp and Down,
    // then the button announces with it.
    EXPECT_EQ(g.listener->Heard, (std::vector<std::string>{"3 up", "3 up allup", "3 down allup", "3 down allup"}));
    // The early announcements with AllowAllUp false did not reach the button itself.
    EXPECT_TRUE(a->AllowAllUp());
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), sbsDown);

    g.listener->Heard.clear();
    a->SetGroupIndex(0); // no group: nothing is announced
    a->SetAllowAllUp(false);
    EXPECT_EQ(g.listener->Heard, std::vector<std::string>{});
}

TEST(ShineGroup, AnnouncementsNotMeantForTheButtonChangeNothing)
{
    MixedGroup g;
    g.s[0]->SetDown(true);
    TSpeedButton downCarrier(nullptr);
    downCarrier.SetGroupIndex(1);
    downCarrier.SetAllowAllUp(true);
    downCarrier.SetDown(true);
    const auto carrier = reinterpret_cast<std::intptr_t>(&downCarrier);
    g.s[0]->Perform(CM_BUTTONPRESSED, 2, carrier); // another group
    g.s[0]->Perform(CM_BUTTONPRESSED, 1, 0); // no sender
    g.s[0]->Perform(CM_BUTTONPRESSED, 1, reinterpret_cast<std::intptr_t>(g.s[1])); // not a speed button
    EXPECT_TRUE(g.s[0]->Down());
    EXPECT_FALSE(g.s[0]->AllowAllUp());
    g.s[0]->Invalidations = 0;
    g.s[0]->Perform(CM_BUTTONPRESSED, 1, carrier);
    EXPECT_FALSE(g.s[0]->Down());
    EXPECT_TRUE(g.s[0]->AllowAllUp());
    EXPECT_EQ(g.s[0]->State(), sbsUp);
    EXPECT_EQ(g.s[0]->Invalidations, 1);
    g.s[0]->Perform(CM_BUTTONPRESSED, 1, carrier); // heard again: nothing more
    EXPECT_EQ(g.s[0]->Invalidations, 1);
}

TEST(ShineGroup, ClickingAMemberFollowsTheGroupRules)
{
    ControlsTestScope scope;
    TWinControl parent(nullptr);
    EventLog log;
    auto* a = new TLoggedButton(&parent, "a", &log);
    a->SetParent(&parent);
    a->SetGroupIndex(1);
    auto* classic = new TSpeedButton(&parent);
    classic->SetParent(&parent);
    classic->SetGroupIndex(1);
    classic->SetDown(true);
    auto click = [&] {
        a->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(5, 5));
        a->Perform(WM_LBUTTONUP, 0, MakeMouseLParam(5, 5));
    };
    click();
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(classic->Down());
    click(); // the Down member stays Down without AllowAllUp, and still clicks
    EXPECT_TRUE(a->Down());
    a->SetAllowAllUp(true);
    click();
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(log,
        (EventLog{"a down", "a up", "a click", "a leave", "a down", "a up", "a click", "a leave", "a down", "a up",
            "a click", "a leave"}));
}

TEST(ShineGroup, AFormFileStoringGroupAndDownReadsTheButtonDown)
{
    ShineSpdBtn::Register();
    RegisterControlClasses();
    const char* text = R"(object F: TForm
  object A: TShineSpeedButton
    GroupIndex = 1
    Down = True
  end
  object B: TShineSpeedButton
    Left = 30
    GroupIndex = 1
  end
  object C: TSpeedButton
    Left = 60
    GroupIndex = 1
  end
end
)";
    ControlsTestScope scope;
    TForm form(nullptr);
    ReadComponentTree(ParseTextForm(text), &form);
    auto* a = dynamic_cast<TShineSpeedButton*>(form.FindComponent("A"));
    auto* b = dynamic_cast<TShineSpeedButton*>(form.FindComponent("B"));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Down());
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(form.ControlCount(), 3); // no carrier left behind
    EXPECT_EQ(form.ComponentCount(), 3);
}

}
