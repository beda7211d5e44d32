// A parent placing its children: alignment, anchors and size constraints.

#include <gtest/gtest.h>

#include <string>

#include "platform/controls/TForm.h"
#include "platform/controls/TSizeConstraints.h"
#include "platform/controls/TSpeedButton.h"
#include "tests/controls/FakeDisplay.h"

namespace {

class Layout : public ::testing::Test {
protected:
    ControlsTestScope scope;
    // Declared after the scope, so it is destroyed while the fake display is still installed.
    TForm form{nullptr};

    void SetUp() override { Resize(200, 100); }
    void Resize(int w, int h)
    {
        form.SetClientWidth(w);
        form.SetClientHeight(h);
    }
    TSpeedButton* Add(int left, int top, int w, int h, TAlign align = alNone)
    {
        // The bounds are set before parent and alignment, so they are the starting place that
        // alignment then replaces.
        auto* s = new TSpeedButton(&form);
        s->SetBounds(left, top, w, h);
        s->SetParent(&form);
        s->SetAlign(align);
        return s;
    }
};

TRect B(const TControl* c) { return c->BoundsRect(); }

TEST_F(Layout, AllKindsOfAlignmentShareTheParentAndFollowItsSize)
{
    // Aligned tops are ordered by their Top: top2 at 5 follows top1 at 0, so top1 takes y 0 to 10
    // and top2 y 10 to 30.
    TSpeedButton* top2 = Add(7, 5, 10, 20, alTop);   // below top1: its Top is larger
    TSpeedButton* top1 = Add(3, 0, 10, 10, alTop);
    TSpeedButton* bottom = Add(0, 0, 10, 15, alBottom);
    TSpeedButton* left = Add(0, 0, 30, 10, alLeft);
    TSpeedButton* right = Add(0, 0, 40, 10, alRight);
    TSpeedButton* client = Add(0, 0, 5, 5, alClient);
    TSpeedButton* custom = Add(50, 60, 11, 12, alCustom);
    EXPECT_EQ(B(top1), Bounds(0, 0, 200, 10));
    EXPECT_EQ(B(top2), Bounds(0, 10, 200, 20));
    // Bottom takes 100 - 15 = 85; left, right and client share y 30 to 85 (height 55): left width
    // 30, right at 200 - 40 = 160, client 30 to 160 (width 130).
    EXPECT_EQ(B(bottom), Bounds(0, 85, 200, 15));
    EXPECT_EQ(B(left), Bounds(0, 30, 30, 55));
    EXPECT_EQ(B(right), Bounds(160, 30, 40, 55));
    EXPECT_EQ(B(client), Bounds(30, 30, 130, 55));
    // alCustom keeps its own bounds, through the resize too.
    EXPECT_EQ(B(custom), Bounds(50, 60, 11, 12));

    Resize(300, 150);
    EXPECT_EQ(B(top1), Bounds(0, 0, 300, 10));
    EXPECT_EQ(B(top2), Bounds(0, 10, 300, 20));
    EXPECT_EQ(B(bottom), Bounds(0, 135, 300, 15));
    EXPECT_EQ(B(left), Bounds(0, 30, 30, 105));
    EXPECT_EQ(B(right), Bounds(260, 30, 40, 105));
    EXPECT_EQ(B(client), Bounds(30, 30, 230, 105));
    EXPECT_EQ(B(custom), Bounds(50, 60, 11, 12));

    // Hiding one, changing a size, or dropping an alignment moves the others at once.
    top2->SetVisible(false);
    // With top2 hidden, the tops end at 10, so left spans 10 to 135 (height 125).
    EXPECT_EQ(B(left), Bounds(0, 10, 30, 125));
    top1->SetHeight(25);
    // top1 grown to 25 pushes the client down: 135 - 25 = 110.
    EXPECT_EQ(B(client), Bounds(30, 25, 230, 110));
    bottom->SetAlign(alNone);
    // Without alignment, bottom no longer takes space, and the client reaches 150: height 125.
    EXPECT_EQ(B(client), Bounds(30, 25, 230, 125));
}

TEST_F(Layout, AnchorsKeepTheDistancesToTheAnchoredEdges)
{
    struct Case {
        TAnchors Anchors;
        TRect Expected;   // after the client grows from 200 x 100 to 260 x 130
    };
    // Each anchor is a bit; cases combine them with |.
    const TAnchors L = AnchorBit(akLeft), T = AnchorBit(akTop), R = AnchorBit(akRight), Bt = AnchorBit(akBottom);
    // The client grows by 60 x 30. A right anchor alone moves Left 10 to 70; left and right
    // stretch the width 30 to 90; neither moves the control half the growth, 10 to 40; the same
    // holds vertically (20 to 50, 35, or height 70).
    const Case cases[] = {
        {L | T, Bounds(10, 20, 30, 40)},
        {R | T, Bounds(70, 20, 30, 40)},
        {L | R | T, Bounds(10, 20, 90, 40)},
        {T, Bounds(40, 20, 30, 40)},
        {L | Bt, Bounds(10, 50, 30, 40)},
        {L | T | Bt, Bounds(10, 20, 30, 70)},
        {L, Bounds(10, 35, 30, 40)},
        {R | Bt, Bounds(70, 50, 30, 40)},
        {L | T | R | Bt, Bounds(10, 20, 90, 70)},
        {0, Bounds(40, 35, 30, 40)},
        {R, Bounds(70, 35, 30, 40)},
        {Bt, Bounds(40, 50, 30, 40)},
        {L | R, Bounds(10, 35, 90, 40)},
        {T | Bt, Bounds(40, 20, 30, 70)},
        {L | R | Bt, Bounds(10, 50, 90, 40)},
        {R | T | Bt, Bounds(70, 20, 30, 70)},
    };
    for (const Case& c : cases) {
        Resize(200, 100);
        TSpeedButton* s = Add(10, 20, 30, 40);
        s->SetAnchors(c.Anchors);
        Resize(260, 130);
        EXPECT_EQ(B(s), c.Expected) << "anchors " << c.Anchors;
        // Back to the first size: back to the first place, without drift.
        Resize(200, 100);
        EXPECT_EQ(B(s), Bounds(10, 20, 30, 40)) << "anchors " << c.Anchors;
        // Deleting removes the button from the form, so each case starts with one control.
        delete s;
    }
}

TEST_F(Layout, ConstraintsLimitOwnWritesAndAlignment)
{
    TSpeedButton* s = Add(0, 0, 50, 50);
    s->Constraints()->SetMinWidth(40);
    s->Constraints()->SetMaxHeight(30);
    // The new maximum applies at once: height 50 becomes 30.
    EXPECT_EQ(B(s), Bounds(0, 0, 50, 30));   // applied at once
    s->SetBounds(5, 5, 10, 100);
    // The requested width 10 is raised to 40 and the height 100 is cut to 30.
    EXPECT_EQ(B(s), Bounds(5, 5, 40, 30));
    s->Constraints()->SetMaxWidth(20);   // below the minimum: the minimum follows it down
    EXPECT_EQ(s->Constraints()->MinWidth(), 20);
    EXPECT_EQ(B(s), Bounds(5, 5, 20, 30));

    TSpeedButton* client = Add(0, 0, 10, 10, alClient);
    client->Constraints()->SetMaxWidth(120);
    // Capped at 120 wide; alignment still gives it the full height of 100.
    EXPECT_EQ(B(client), Bounds(0, 0, 120, 100));
    TSpeedButton* top = Add(0, 0, 10, 5, alTop);
    top->Constraints()->SetMinHeight(15);
    EXPECT_EQ(B(top), Bounds(0, 0, 200, 15));
    // The minimum raises top to 15, and the client moves below it (100 - 15 = 85).
    EXPECT_EQ(B(client), Bounds(0, 15, 120, 85));
    TSpeedButton* bottom = Add(0, 0, 10, 50, alBottom);
    bottom->Constraints()->SetMaxHeight(20);
    // Height 50 is capped at 20, so bottom sits at 100 - 20 = 80.
    EXPECT_EQ(B(bottom), Bounds(0, 80, 200, 20));
}

TEST_F(Layout, AFormsOwnConstraintsLimitItsClientArea)
{
    form.Constraints()->SetMaxWidth(150);
    // The form's outer Width is checked, and a larger client request still cannot exceed the
    // maximum.
    EXPECT_LE(form.Width(), 150);
    Resize(400, 100);
    EXPECT_LE(form.Width(), 150);
    // A minimum no screen holds is refused before a buffer of that size is made.
    const int width = form.Width();
    // The too-large minimum throws, and the form keeps its width.
    EXPECT_THROW(form.Constraints()->SetMinWidth(100000), EOutOfResources);
    EXPECT_EQ(form.Width(), width);
}

}
