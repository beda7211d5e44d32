// formc --through-components run as a real process on forms with shine buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/classes/TWriter.h"
#include "platform/classes/TextForm.h"
#include "tests/components/shinebutton/ShineForms.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Result of one formc run. Status stays -1 unless the process result overwrites it, and Output
// joins both streams so a test can demand silence with one comparison.
struct TRun {
    int Status = -1;
    std::string Output; // standard output and standard error
};

// Runs the formc tool from the binary directory as a separate process, passing the input and
// output paths. Standard error is appended after standard output, so a message is found wherever
// it was printed.
TRun ThroughComponents(const std::string& input, const std::string& output)
{
    const ProcessResult result =
        RunProcess(RUPINAKO_BINARY_DIR "/tools/formc/formc", {"--through-components", input, output});
    return {result.ExitStatus, result.Out + result.Err};
}

// Looks only at direct children and returns the first with that name, or nullptr; unlike
// FindObject it does not descend.
TFormObject* Child(TFormObject& form, const std::string& name)
{
    for (TFormObject& c : form.Children)
        if (c.Name == name)
            return &c;
    return nullptr;
}

TEST(FormcThroughComponents, StoresWhatTheButtonsReallyHold)
{
    // The input: Button1's properties in reverse order plus an event of the
    // form, Button2 with defaults spelled out, a file finder, and a form class
    // of the program's own.
    auto form = MakeTwoButtonForm();
    // Streams the live form to text and parses it back, so the test edits a plain property tree
    // instead of components.
    TFormObject input = ParseTextForm(WriteComponentText(form.get()));
    const TFormProperty* glyph = FindProperty(input, "Button1", "Glyph.Data");
    ASSERT_NE(glyph, nullptr);
    // Copied by value because glyph points into Button1's property vector, and the reverse below
    // moves values between slots, so the pointer would then name another property.
    const TFormValue glyphData = glyph->Value;
    input.ClassName = "TForm1";
    TFormObject* b1 = Child(input, "Button1");
    // The reversed order checks that formc restores the stream order rather than echoing its
    // input.
    std::reverse(b1->Properties.begin(), b1->Properties.end());
    // Down is kept only by a member of a group, so GroupIndex still comes first.
    auto named = [&](const char* n) {
        return std::find_if(
            b1->Properties.begin(), b1->Properties.end(), [n](const TFormProperty& p) { return p.Name == n; });
    };
    std::iter_swap(named("GroupIndex"), named("Down"));
    // OnClick names a handler, which formc is expected to keep and put after every other property.
    b1->Properties.push_back({"OnClick", TFormValue::Ident("Button1Click")});
    TFormObject* b2 = Child(input, "Button2");
    b2->Properties.push_back({"Margin", TFormValue::Integer(-1)});
    b2->Properties.push_back({"Colors.Highlight", TFormValue::Ident("clBtnHighlight")});
    b2->Properties.push_back({"Down", TFormValue::Boolean(false)});
    b2->Properties.push_back({"ShineColor", TFormValue::Ident("clYellow")});
    TFormObject finder;
    finder.ClassName = "TSearchFile";
    finder.Name = "SearchFile1";
    finder.Properties.push_back({"Left", TFormValue::Integer(10)});
    finder.Properties.push_back({"Top", TFormValue::Integer(20)});
    // A component that is not a shine button; only its Left and Top must come through.
    input.Children.push_back(finder);

    TempDir dir;
    const std::string in = dir.WriteFile("in.txt", PrintTextForm(input));
    const TRun run = ThroughComponents(in, dir / "out.txt");
    ASSERT_EQ(run.Status, 0) << run.Output;
    // A successful run prints nothing on either stream.
    EXPECT_EQ(run.Output, "");
    TFormObject out = ParseTextForm(ReadFileBytes(dir / "out.txt"));
    EXPECT_EQ(out.ClassName, "TForm1");

    // Despite the reversed input, Button1 must come out in the order of ChangedButtonProperties
    // with the event last.
    std::vector<std::string> expected = ChangedButtonProperties();
    expected.push_back("OnClick");
    EXPECT_EQ(PropertyNames(out, "Button1"), expected);
    EXPECT_EQ(FindProperty(out, "Button1", "Glyph.Data")->Value, glyphData);
    EXPECT_EQ(FindProperty(out, "Button1", "OnClick")->Value, TFormValue::Ident("Button1Click"));
    const std::vector<std::string>& untouched = UntouchedButtonProperties();
    // The spelled-out defaults on Button2 must be dropped, leaving the names of a button never
    // touched.
    EXPECT_EQ(PropertyNames(out, "Button2"), untouched);
    EXPECT_EQ(PropertyNames(out, "SearchFile1"), (std::vector<std::string>{"Left", "Top"}));
}

// Each malformed form must exit with status 1, print a message starting with the tool name and
// input path that contains the case's key text, and leave no output file. The cases are a
// misspelled property, an unknown class, a bad glyph, an unknown enum value, an oversized glyph
// and a form cut off before its end lines.
TEST(FormcThroughComponents, ErrorsNameTheInputAndWriteNothing)
{
    TempDir dir;
    struct Case {
        const char* form;
        const char* message;
    };
    const Case cases[] = {
        {"object F: TForm\n  object B: TShineSpeedButton\n    Margn = 1\n  end\nend\n", "Margn"},
        {"object F: TForm\n  object B: TNoSuchButton\n  end\nend\n", "TNoSuchButton"},
        {"object F: TForm\n  object B: TShineSpeedButton\n    Glyph.Data = {0500000000}\n  end\nend\n",
            "ビットマップイメージが不正です"},
        {"object F: TForm\n  object B: TShineSpeedButton\n    FrameType = ftRound\n  end\nend\n", "ftRound"},
        // A 16384 x 16384 run-length glyph that holds nothing but its end marker.
        {"object F: TForm\n  object B: TShineSpeedButton\n    Glyph.Data = {\n      "
         "40000000424D40000000000000003E00000028000000004000000040000001000800\n      "
         "01000000020000000000000000000000020000000000000000000000000000000001}\n  end\nend\n",
            "ビットマップイメージが不正です"},
        {"object F: TForm\n  object B: TShineSpeedButton\n", "line"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same input file, so the path in the expected prefix stays
        // fixed.
        const std::string in = dir.WriteFile("bad.txt", c.form);
        const TRun run = ThroughComponents(in, dir / "bad-out.txt");
        EXPECT_EQ(run.Status, 1) << c.form;
        // rfind from position 0 returns 0 only when Output starts with the prefix.
        EXPECT_EQ(run.Output.rfind("formc: " + in + ": ", 0), 0u) << run.Output;
        EXPECT_NE(run.Output.find(c.message), std::string::npos) << run.Output;
        // Checked after each case, so an output file left by any failing run is caught at once.
        EXPECT_FALSE(std::filesystem::exists(dir / "bad-out.txt"));
    }
}

}
