// The shine button gallery in a real window under Xvfb: it shows its form,
// the window's pixels are those the painting rules predict, and a button
// lights up while the pointer is over it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"
#include "tests/tools/GalleryWindow.h"

namespace {

const std::string& Probe = GalleryWindow::WindowProbe;
const std::string Title = "Shine button gallery";

std::string Pixel(int x, int y)
{
    const ProcessResult r = RunProcess(Probe, {"--pixel", Title, std::to_string(x), std::to_string(y)});
    return r.ExitStatus == 0 ? r.Out.substr(0, r.Out.find('\n')) : std::string();
}

// The n pixels of the window's row y from x on, as "RRGGBB RRGGBB ...".
std::string Row(int x, int y, int n)
{
    const ProcessResult r = RunProcess(
        Probe, {"--pixel", Title, std::to_string(x), std::to_string(y), std::to_string(n)});
    return r.ExitStatus == 0 ? r.Out.substr(0, r.Out.find('\n')) : std::string();
}

// The caption pixels of a row, smoothed text included: those in the dark
// grey of clWindowText (black) and those in the blue of clHighlight
// (10, 36, 106).
struct CaptionInk {
    int Black = 0, Blue = 0;
};

CaptionInk Ink(const std::string& row)
{
    CaptionInk ink;
    std::istringstream in(row);
    std::string word;
    while (in >> word) {
        const unsigned long rgb = std::stoul(word, nullptr, 16);
        const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
                  b = static_cast<int>(rgb & 0xFF);
        if (std::max({r, g, b}) < 0x80 && std::max({r, g, b}) - std::min({r, g, b}) <= 8)
            ++ink.Black;
        if (b - r >= 0x30 && b - g >= 0x20)
            ++ink.Blue;
    }
    return ink;
}

// Polls the row until its caption ink is blue (lit) or black (not), for up
// to three seconds.
CaptionInk InkOnceItTurns(int x, int y, int n, bool blue)
{
    CaptionInk ink = Ink(Row(x, y, n));
    for (int i = 0; i < 30 && (blue ? ink.Blue == 0 : ink.Black == 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ink = Ink(Row(x, y, n));
    }
    return ink;
}

class ShinegalleryWindow : public GalleryWindow {};

TEST_F(ShinegalleryWindow, ShowsTheGalleryFormPaintedAsItsButtonsPredict)
{
    // The window shows, with the form's client size.
    const bool shown = Show(Title);
    TempDir dir;
    RunProcess(Probe, {dir / "windows"});
    std::ifstream list(dir / "windows");
    std::stringstream windows;
    windows << list.rdbuf();
    // The first paint can take a while under the sanitizers: wait for the
    // "Solid" face to show (at most 10 s), rather than a fixed time.
    std::string solid = Pixel(12, 84);
    for (int i = 0; i < 100 && solid != "ECE9D8"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        solid = Pixel(12, 84);
    }
    const std::string vertical = Pixel(254, 81);
    // "Flat" (8, 44, 92 x 28, below the tool row): its caption row in Font (clWindowText), then
    // lit in ActiveFont (clHighlight) with the pointer over it, then back
    // when the pointer has left for the bare form.
    const CaptionInk before = Ink(Row(8, 58, 92));
    const bool moved = RunProcess(Probe, {"--move", Title, "54", "58"}).ExitStatus == 0;
    const CaptionInk over = InkOnceItTurns(8, 58, 92, true);
    const bool movedAway = RunProcess(Probe, {"--move", Title, "440", "60"}).ExitStatus == 0;
    const CaptionInk after = InkOnceItTurns(8, 58, 92, false);
    const bool closed = AskToClose();
    const int status = WaitForExit();

    ASSERT_TRUE(shown);
    EXPECT_NE(windows.str().find(Title + "\t480\t372"), std::string::npos) << windows.str();
    // "Solid": Colors.Color 14215660 (0x00D8E9EC) inside its frame.
    EXPECT_EQ(solid, "ECE9D8");
    // "Vertical": white to 0x008080 over 28 rows; row 1 shows ramp step
    // 3 * 256 / 56 = 13: 255 - 127 * 13 / 255 = 249 and 255 - 255 * 13 / 255 = 242.
    EXPECT_EQ(vertical, "F9F9F2");
    EXPECT_TRUE(moved);
    EXPECT_TRUE(movedAway);
    EXPECT_GT(before.Black, 0);
    EXPECT_EQ(before.Blue, 0);
    EXPECT_GT(over.Blue, 0);
    EXPECT_EQ(over.Black, 0);
    EXPECT_GT(after.Black, 0);
    EXPECT_EQ(after.Blue, 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}
