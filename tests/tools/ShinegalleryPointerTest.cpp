// The pointer over a form window under Xvfb: resting on a hinted button
// shows a tooltip window with the hint's short part, a button without a hint
// shows none, and the cursor over a crHandPoint button is the hand, as the X
// server reports them (pointer-probe).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace {

const std::string Gallery = RUPINAKO_BINARY_DIR "/tools/shinegallery/shinegallery";
const std::string WindowProbe = RUPINAKO_BINARY_DIR "/tests/window-probe";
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

TEST(ShinegalleryPointer, TooltipsShowShortHintsAndTheHandCursorShows)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no X display (the test command runs this under Xvfb)";
    if (!std::filesystem::exists(PointerProbe) || !std::filesystem::exists(WindowProbe))
        GTEST_SKIP() << "the probes were not built (no X11 or XFixes development files)";

    TempDir dir;
    const std::string form = dir.WriteFile("hint.txt", FormText);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(Gallery.c_str(), Gallery.c_str(), form.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = RunProcess(WindowProbe, {"--pixel", Title, "0", "0"}).ExitStatus == 0;
    }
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

    RunProcess(WindowProbe, {"--close", Title});
    int status = -1;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) != pid; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        status = -1;
    }
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }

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
