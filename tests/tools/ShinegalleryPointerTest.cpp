// The pointer over a form window under Xvfb: resting on a hinted button
// shows a tooltip window with the hint's short part, a button without a hint
// shows none, and the cursor over a crHandPoint button is the hand, as the X
// server reports them (pointer-probe).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"
#include "tests/tools/GalleryWindow.h"

namespace {

const std::string PointerProbe = RUPINAKO_BINARY_DIR "/tests/pointer-probe";
const std::string Title = "Hint probe";

const char* const FormText = R"(object HintForm: TForm
  Caption = 'Hint probe'
  ClientWidth = 300
  ClientHeight = 100
  ShowHint = True
  object Hinted: TShineSpeedButton
    Left = 10
    Top = 10
    Width = 80
    Height = 30
    Hint = 'Short hint|The long part'
    Caption = 'Hinted'
  end
  object Plain: TShineSpeedButton
    Left = 110
    Top = 10
    Width = 80
    Height = 30
    Caption = 'Plain'
  end
  object Hand: TShineSpeedButton
    Left = 210
    Top = 10
    Width = 80
    Height = 30
    Cursor = crHandPoint
    Hint = 'Not shown|ShowHint is off'
    ShowHint = False
    Caption = 'Hand'
  end
end
)";

std::string Probe(const std::string& what)
{
    const ProcessResult r = RunProcess(PointerProbe, {what});
    return r.ExitStatus == 0 ? r.Out : "(probe failed)";
}

// What the probe reports once done() accepts it, or after five seconds.
std::string ProbeUntil(const std::string& what, bool (*done)(const std::string&))
{
    std::string out = Probe(what);
    for (int i = 0; i < 50 && !done(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        out = Probe(what);
    }
    return out;
}

class ShinegalleryPointer : public GalleryWindow {};

TEST_F(ShinegalleryPointer, TooltipsShowShortHintsAndTheHandCursorShows)
{
    if (!std::filesystem::exists(PointerProbe))
        GTEST_SKIP() << "pointer-probe was not built (no XFixes development files)";

    TempDir dir;
    const std::string form = dir.WriteFile("hint.txt", FormText);
    const bool shown = Show(Title, {form});
    auto move = [](const char* x, const char* y) {
        return RunProcess(WindowProbe, {"--move", Title, x, y}).ExitStatus == 0;
    };

    const bool overHinted = move("40", "25");
    const std::string hinted = ProbeUntil("--tooltips", [](const std::string& s) { return !s.empty(); });
    const bool overPlain = move("140", "25");
    // The hinted button's tip goes when the pointer leaves it; none comes for the plain one.
    const std::string plainFirst = ProbeUntil("--tooltips", [](const std::string& s) { return s.empty(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string plain = Probe("--tooltips");
    const bool overHand = move("240", "25");
    const std::string hand = ProbeUntil("--cursor", [](const std::string& s) { return s != "\n"; });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string handTips = Probe("--tooltips");
    const bool backToPlain = move("140", "25");
    const std::string plainCursor = ProbeUntil("--cursor", [](const std::string& s) { return s == "\n"; });

    AskToClose();
    const int status = WaitForExit();

    ASSERT_TRUE(shown);
    EXPECT_TRUE(overHinted && overPlain && overHand && backToPlain);
    EXPECT_EQ(hinted, "Short hint\n");
    EXPECT_EQ(plainFirst, "");
    EXPECT_EQ(plain, "");
    EXPECT_EQ(hand, "pointer\n");
    EXPECT_EQ(handTips, "");   // its own ShowHint is off
    EXPECT_EQ(plainCursor, "\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}
