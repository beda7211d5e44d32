// The common control properties: publishing by name, storage rules, the
// parent chains of ShowHint and BiDiMode, help values and cursor identifiers.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/classes/TReader.h"
#include "platform/classes/TWriter.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlIdents.h"
#include "platform/controls/TButton.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TImage.h"
#include "platform/controls/TSpeedButton.h"
#include "tests/controls/FakeDisplay.h"

namespace {

// Keeps AllProperties' order, so a comparison against a literal list checks order as well as
// membership.
std::vector<std::string> Names(const TClassInfo& info)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : info.AllProperties())
        names.push_back(p->Name);
    return names;
}

TEST(CommonProperties, ClassesPublishTheDeclaringClassesRowsByName)
{
    const TClassInfo& control = TControl::StaticClassInfo();
    // Declared on TControl, published only where a class names it: the same row everywhere.
    EXPECT_EQ(control.FindProperty("Caption"), nullptr);
    // FindDeclared finds the row TControl declares even though TControl does not publish it, which
    // is why FindProperty returned null just above.
    const TPropInfo* caption = control.FindDeclared("Caption");
    ASSERT_NE(caption, nullptr);
    // Pointer equality: each publishing class must hand back the very row TControl declared, not a
    // row of its own.
    for (const TClassInfo* c :
        {&TSpeedButton::StaticClassInfo(), &TButton::StaticClassInfo(), &TForm::StaticClassInfo()})
        EXPECT_EQ(c->FindProperty("Caption"), caption) << c->Name;
    EXPECT_EQ(TImage::StaticClassInfo().FindProperty("Caption"), nullptr);
    // A form has no Align, Anchors or Action, but the rest of the set.
    for (const char* name : {"Align", "Anchors", "Action"})
        EXPECT_EQ(TForm::StaticClassInfo().FindProperty(name), nullptr) << name;
    for (const char* name : {"ShowHint", "BiDiMode", "ParentBiDiMode", "Constraints", "Cursor", "Hint", "HelpType",
                             "HelpKeyword", "HelpContext"})
        EXPECT_NE(TForm::StaticClassInfo().FindProperty(name), nullptr) << name;
    // Compared as a whole vector, so an extra, missing or reordered property fails this check.
    EXPECT_EQ(Names(TSpeedButton::StaticClassInfo()),
              (std::vector<std::string>{"Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpType",
                                        "HelpKeyword", "HelpContext", "Action", "Align", "AllowAllUp", "Anchors",
                                        "BiDiMode", "Constraints", "GroupIndex", "Down", "Caption", "Enabled",
                                        "ParentShowHint", "ParentBiDiMode", "ShowHint", "Visible", "OnClick",
                                        "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"}));
}

// A bare TControl subclass whose builder is exercised by the refusal test below; its own class
// info is built at the end of the file without publishing anything.
class TPublisher : public TControl {
    RUPINAKO_CLASS(TPublisher)
public:
    using TControl::TControl;
};

TEST(CommonProperties, PublishingWhatNoAncestorDeclaresOrAlreadyPublishesIsRefused)
{
    // "Colour" is declared by no ancestor, "Hint" is taken as already published higher up, and
    // "Visible" is declared but not yet published, so only the last is accepted.
    EXPECT_THROW(TClassBuilder<TPublisher>("TPublisher", TControl::StaticClassInfo()).Publish("Colour"),
                 std::logic_error);
    EXPECT_THROW(TClassBuilder<TPublisher>("TPublisher", TControl::StaticClassInfo()).Publish("Hint"),
                 std::logic_error);
    EXPECT_NO_THROW(TClassBuilder<TPublisher>("TPublisher", TControl::StaticClassInfo()).Publish("Visible"));
}

TEST(CommonProperties, ShowHintAndBiDiModeFollowTheParentUntilSetThemselves)
{
    // Declared before the form so the form, destroyed first, still finds the fake display and the
    // test application in place.
    ControlsTestScope scope;
    TForm form(nullptr);
    // The form owns the button through the owner argument and frees it, so the test never deletes
    // it.
    auto* button = new TSpeedButton(&form);
    button->SetParent(&form);
    EXPECT_TRUE(button->ParentShowHint());
    EXPECT_FALSE(button->ShowHint());
    form.SetShowHint(true);
    EXPECT_TRUE(button->ShowHint());   // follows the parent's change
    form.SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(button->BiDiMode(), bdRightToLeft);

    button->SetShowHint(true);   // its own now, even when equal
    EXPECT_FALSE(button->ParentShowHint());
    form.SetShowHint(false);
    EXPECT_TRUE(button->ShowHint());
    // Turning the parent link back on re-reads the form's current false at once.
    button->SetParentShowHint(true);
    EXPECT_FALSE(button->ShowHint());

    button->SetParentBiDiMode(false);   // keeps what it showed
    form.SetBiDiMode(bdLeftToRight);
    EXPECT_EQ(button->BiDiMode(), bdRightToLeft);
    button->SetBiDiMode(bdRightToLeftNoAlign);
    EXPECT_FALSE(button->ParentBiDiMode());

    // Stored only while not following the parent.
    const TPropInfo* showHint = TSpeedButton::StaticClassInfo().FindProperty("ShowHint");
    const TPropInfo* biDi = TSpeedButton::StaticClassInfo().FindProperty("BiDiMode");
    // ShowHint follows the parent again, so it is not stored; BiDiMode was set locally, so it is.
    EXPECT_FALSE(showHint->IsStored(button));
    EXPECT_TRUE(biDi->IsStored(button));
    button->SetShowHint(false);
    button->SetParentBiDiMode(true);
    // Each property's stored state flips with its parent flag.
    EXPECT_TRUE(showHint->IsStored(button));
    EXPECT_FALSE(biDi->IsStored(button));
}

TEST(CommonProperties, HelpWritesSetTheHelpTypeExceptWhileReading)
{
    ControlsTestScope scope;
    TSpeedButton button(nullptr);
    // Defaults to htContext; each help write switches the type to match what was written.
    EXPECT_EQ(button.HelpType(), htContext);
    button.SetHelpKeyword("topic");
    EXPECT_EQ(button.HelpType(), htKeyword);
    button.SetHelpContext(12);
    EXPECT_EQ(button.HelpType(), htContext);

    RegisterControlClasses();
    TForm form(nullptr);
    // HelpContext is read after HelpType, yet the read keeps htKeyword: the switch on write is
    // suppressed while reading.
    ReadComponentTree(ParseTextForm("object F: TForm\n  object S: TSpeedButton\n    HelpType = htKeyword\n"
                                    "    HelpContext = 5\n  end\nend\n"),
                      &form);
    auto* read = dynamic_cast<TSpeedButton*>(form.FindComponent("S"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->HelpType(), htKeyword);
    EXPECT_EQ(read->HelpContext(), 5);
}

TEST(CommonProperties, CursorsStreamAsTheirIdentifiersAndOthersAsNumbers)
{
    ControlsTestScope scope;
    RegisterControlClasses();
    // Round trip for every named cursor: read the identifier, check its value, write it back.
    for (const TIdent& ident : CursorIdents()) {
        const std::string cursor = ident.Name;
        TForm form(nullptr);
        ReadComponentTree(
            ParseTextForm("object F: TForm\n  object S: TSpeedButton\n    Cursor = " + cursor + "\n  end\nend\n"),
            &form);
        auto* s = dynamic_cast<TSpeedButton*>(form.FindComponent("S"));
        EXPECT_EQ(s->Cursor(), ident.Value) << cursor;
        const std::string text = WriteComponentText(&form);
        // The identifier read as crSize is expected back as crSizeAll, since the written name
        // comes from the value.
        const std::string written = cursor == "crSize" ? "crSizeAll" : cursor;
        // crDefault is left out of the text entirely, as the unchanged default.
        if (ident.Value == crDefault)
            EXPECT_EQ(text.find("Cursor"), std::string::npos);
        else
            EXPECT_NE(text.find("Cursor = " + written + "\n"), std::string::npos) << text;
    }
    TForm form(nullptr);
    auto* own = new TSpeedButton(&form);
    own->SetParent(&form);
    own->SetName("Own");
    own->SetCursor(5);   // a cursor of the program's own has no name
    // A value with no identifier is written as a bare number.
    EXPECT_NE(WriteComponentText(&form).find("Cursor = 5\n"), std::string::npos);
}

TEST(CommonProperties, CursorOfAControlIsItsOwnOrItsParents)
{
    ControlsTestScope scope;
    TForm form(nullptr);
    auto* button = new TSpeedButton(&form);
    button->SetParent(&form);
    // With no cursor of its own, the button reports its parent's; its own setting then wins.
    EXPECT_EQ(button->EffectiveCursor(), crDefault);
    form.SetCursor(crHourGlass);
    EXPECT_EQ(button->EffectiveCursor(), crHourGlass);
    button->SetCursor(crHandPoint);
    EXPECT_EQ(button->EffectiveCursor(), crHandPoint);
}

}

const TClassInfo& TPublisher::StaticClassInfo()
{
    // Built once on first call; this builder publishes nothing of its own.
    static const TClassInfo info = TClassBuilder<TPublisher>("TPublisher", TControl::StaticClassInfo()).Build();
    return info;
}
