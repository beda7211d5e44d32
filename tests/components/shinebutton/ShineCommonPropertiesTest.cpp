// The class library's common control properties on a shine button: published
// order, storage rules, references to actions, through formc and through a
// binary form.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "components/shinebutton/ShineSpdBtn.h"
#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "platform/classes/BinaryForm.h"
#include "platform/classes/TReader.h"
#include "platform/classes/TWriter.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TAction.h"
#include "platform/controls/TForm.h"
#include "tests/components/shinebutton/ShineForms.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Every one of the thirteen properties, scrambled, with a reference to an
// action that the form declares only after the button.
const char* const ScrambledForm = R"(object Form1: TForm1
  ClientWidth = 200
  ClientHeight = 100
  object B: TShineSpeedButton
    ShowHint = True
    Constraints.MinWidth = 40
    Action = Act1
    HelpContext = 7
    BiDiMode = bdRightToLeft
    Anchors = [akLeft, akTop, akRight]
    Cursor = crHandPoint
    Align = alTop
    ParentBiDiMode = False
    HelpType = htKeyword
    Hint = 'Short|Long'
    HelpKeyword = 'topic'
    ParentShowHint = False
    Left = 0
    Top = 0
    Width = 200
    Height = 25
  end
  object ActionList1: TActionList
    Left = 16
    Top = 40
    object Act1: TAction
      Caption = 'Run'
    end
  end
end
)";

// What B stores: the common properties in published order, defaults left out,
// the action's caption not among them.
const std::vector<std::string> StoredByB = {
    "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpType", "HelpKeyword", "HelpContext",
    "Colors.Color", "PressedColors.Color", "Font.Charset", "Font.Color", "Font.Height", "Font.Name", "Font.Style",
    "ActiveFont.Charset", "ActiveFont.Color", "ActiveFont.Height", "ActiveFont.Name", "ActiveFont.Style",
    "Action", "Align", "Anchors", "BiDiMode", "Constraints.MinWidth", "ParentBiDiMode", "ParentShowHint", "ShowHint"};

// Shared by the formc test and the binary round trip. B must store exactly StoredByB in that
// order, with the values written in ScrambledForm, and the action's caption stays on Act1 rather
// than being copied to B.
void ExpectStoredValues(const TFormObject& form)
{
    EXPECT_EQ(PropertyNames(form, "B"), StoredByB);
    EXPECT_EQ(FindProperty(form, "B", "Cursor")->Value, TFormValue::Ident("crHandPoint"));
    EXPECT_EQ(FindProperty(form, "B", "Action")->Value, TFormValue::Ident("Act1"));
    EXPECT_EQ(FindProperty(form, "B", "ShowHint")->Value, TFormValue::Boolean(true));
    EXPECT_EQ(FindProperty(form, "B", "ParentShowHint")->Value, TFormValue::Boolean(false));
    EXPECT_EQ(FindProperty(form, "B", "Anchors")->Value.Set, (std::vector<std::string>{"akLeft", "akTop", "akRight"}));
    EXPECT_EQ(FindProperty(form, "B", "Constraints.MinWidth")->Value, TFormValue::Integer(40));
    EXPECT_EQ(FindProperty(form, "Act1", "Caption")->Value.StringAsUtf8(), "Run");
}

// Reads the property list the class reports and pins its order, Tag first. B's stored names in
// StoredByB follow this same order, with defaults and untouched entries left out.
TEST(ShineCommonProperties, PublishedInTheButtonsStreamOrder)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : TShineSpeedButton::StaticClassInfo().AllProperties())
        names.push_back(p->Name);
    const std::vector<std::string> expected = {
        "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpType", "HelpKeyword", "HelpContext",
        "GroupIndex", "Down", "ClickDownHook", "AccelCharDown", "FrameType", "Transparent", "ActiveFrame", "UpFrame",
        "DownFrame", "ActiveImage", "DisabledImage", "DisabledHighlight", "DisabledShadow", "Colors", "PressedColors",
        "ShineColor", "Font", "FontHighlight", "FontShadow", "ActiveFont", "AllowAllUp", "Layout", "Margin", "Spacing",
        "Glyph", "OnMouseEnter", "OnMouseLeave", "Action", "Align", "Anchors", "BiDiMode", "Caption", "Constraints",
        "Enabled", "ParentBiDiMode", "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseDown",
        "OnMouseMove", "OnMouseUp"};
    EXPECT_EQ(names, expected);
}

TEST(ShineCommonProperties, FormcThroughComponentsStoresThemInOrder)
{
    TempDir dir;
    const std::string in = dir.WriteFile("in.txt", ScrambledForm), out = dir / "out.txt";
    const ProcessResult r = RunProcess(RUPINAKO_BINARY_DIR "/tools/formc/formc", {"--through-components", in, out});
    // On failure the tool's standard error is shown.
    ASSERT_EQ(r.ExitStatus, 0) << r.Err;
    std::string text;
    {
        std::ifstream f(out);
        // Reads the whole output file; the stream closes at the end of the block.
        text.assign(std::istreambuf_iterator<char>(f), {});
    }
    // Checks the exact text line: the cursor is written as its identifier at the child's
    // four-space indent, not as a number.
    EXPECT_NE(text.find("    Cursor = crHandPoint\n"), std::string::npos) << text;
    ExpectStoredValues(ParseTextForm(text));
}

TEST(ShineCommonProperties, ABinaryFormReadsAndWritesThemAlike)
{
    // Both registrations come before reading so the class names in the stream resolve. Each test
    // repeats them so that none depends on another having run first.
    RegisterControlClasses();
    ShineSpdBtn::Register();
    TFormObject tree = ParseTextForm(ScrambledForm);
    // Renamed so the root matches the TForm object it is read into.
    tree.ClassName = "TForm";
    TForm form(nullptr);
    // The button names Act1 before ActionList1 is read, so the reference can only be resolved once
    // the whole form has been loaded.
    ReadComponent(WriteBinaryForm(tree), &form);
    auto* b = dynamic_cast<TShineSpeedButton*>(form.FindComponent("B"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->Action(), nullptr);
    EXPECT_EQ(b->Action()->Name(), "Act1");
    // B's caption comes from the action; the form text never gives B a Caption.
    EXPECT_EQ(b->Caption(), "Run");
    EXPECT_EQ(b->Cursor(), crHandPoint);
    EXPECT_EQ(b->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(b->HelpType(), htKeyword);   // read as written, not as HelpContext's write would make it
    // Writing the loaded form and reading it back must give the same stored names and values as
    // the formc path.
    ExpectStoredValues(ReadBinaryForm(WriteComponent(&form)));
}

// Each bad line is read both from the parsed tree and through a binary form. Both readers must
// raise an Exception whose message names B and the property.
TEST(ShineCommonProperties, BadReferencesAndIdentifiersFailNamingTheProperty)
{
    RegisterControlClasses();
    ShineSpdBtn::Register();
    struct Case {
        const char* Line;
        const char* Message;
    };
    const Case cases[] = {
        {"Action = Act9", "Error reading B.Action: component Act9 does not exist"},
        {"Action = ActionList1", "Error reading B.Action: component ActionList1 is a TActionList, not a TAction"},
        {"Action = NoForm.Act1", "Error reading B.Action: component NoForm.Act1 does not exist"},
        {"Action = 3", "Error reading B.Action: a value of type Int8 does not fit this property"},
        {"Cursor = crPointy", "Error reading B.Cursor: crPointy is not a value of Cursor"},
        {"Cursor = 40000", "Error reading B.Cursor: 40000 is out of range"},
        {"Align = alMiddle", "Error reading B.Align: alMiddle is not a value of Align"},
        {"Anchors = [akLeft, akFront]", "Error reading B.Anchors: akFront is not a value of Anchors"},
        {"BiDiMode = bdUpsideDown", "Error reading B.BiDiMode: bdUpsideDown is not a value of BiDiMode"},
        {"HelpType = htNone", "Error reading B.HelpType: htNone is not a value of HelpType"},
    };
    for (const Case& c : cases) {
        // The bad line is B's only property, and ActionList1 with Act1 exists. That lets a missing
        // component, a component of the wrong class and a value of the wrong type each give their
        // own message.
        const std::string text = std::string("object Form1: TForm\n  object B: TShineSpeedButton\n    ") + c.Line +
            "\n  end\n  object ActionList1: TActionList\n    object Act1: TAction\n    end\n  end\nend\n";
        // For the binary path the tree goes through WriteBinaryForm first. The 'Action = 3' case
        // expects the same Int8 message from both readers.
        for (bool binary : {false, true}) {
            TForm form(nullptr);
            try {
                const TFormObject tree = ParseTextForm(text);
                if (binary)
                    ReadComponent(WriteBinaryForm(tree), &form);
                else
                    ReadComponentTree(tree, &form);
                // Reached only when reading threw nothing.
                ADD_FAILURE() << c.Line << " was accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), c.Message) << c.Line;
            }
        }
    }
}

// A qualified reference resolves against a form that exists by name outside the one being read.
TEST(ShineCommonProperties, AReferenceToAnotherFormsActionNeedsThatForm)
{
    RegisterControlClasses();
    ShineSpdBtn::Register();
    const char* text = "object Form2: TForm\n  object B: TShineSpeedButton\n    Action = Other.Act1\n  end\nend\n";
    // Declared before form, so it is destroyed after it; act, which other owns, therefore outlives
    // B's reference to it.
    TForm other(nullptr);
    other.SetName("Other");
    auto* act = new TAction(&other);
    act->SetName("Act1");
    act->SetCaption("Elsewhere");
    TForm form(nullptr);
    ReadComponentTree(ParseTextForm(text), &form);
    auto* b = dynamic_cast<TShineSpeedButton*>(form.FindComponent("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Action(), act);
    // B takes the caption of the other form's action.
    EXPECT_EQ(b->Caption(), "Elsewhere");
    // Written back, the reference keeps its form qualifier.
    EXPECT_EQ(
        FindProperty(ReadBinaryForm(WriteComponent(&form)), "B", "Action")->Value, TFormValue::Ident("Other.Act1"));
}

}
