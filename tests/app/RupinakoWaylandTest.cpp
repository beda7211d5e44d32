// The program with its real window under a Wayland compositor (the test
// command runs this under scripts/with-weston.sh, once with weston's X11
// back end and its seat, once headless with no seat at all); skipped without
// one. It writes the sheets of a headless run and GTK prints no warning.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/SheetFiles.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace {

const std::string Program = RUPINAKO_BINARY_DIR "/app/rupinako";
const std::string Prefix = "１：１ルピナ ～ ";
const std::string FirstCaption = "ルピナコ１：１ - 処理中はパソコンに触らないでネ！";

TEST(RupinakoWaylandTest, WritesTheSheetsOfAHeadlessRunWithoutAWarning)
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland)
        GTEST_SKIP() << "no Wayland compositor (the test command runs this under scripts/with-weston.sh)";
    TempDir dir;
    for (const char* run : {"wayland", "headless"})
        for (int i = 1; i <= 37; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/A/p%02d.bmp", i);
            dir.WriteFile(
                std::string(run) + name, SolidBmp({(i * 37) % 256, (i * 91) % 256, (i * 53) % 200}, 30 + i, 20 + i));
        }
    const std::string opener = dir.WriteFile("opener.sh", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    // The client's side of the protocol (WAYLAND_DEBUG) shows that the
    // window was made there, with the first caption.
    const ProcessResult shown = RunProcess(
        Program, {dir / "wayland/A"},
        {"RUPINAKO_OPENER=" + opener, "RUPINAKO_TEST_AUTOANSWER=yes", "RUPINAKO_HEADLESS=", "GDK_BACKEND=wayland",
         "WAYLAND_DEBUG=client"});
    ASSERT_EQ(shown.ExitStatus, 0) << shown.Err.substr(0, 4000);
    EXPECT_NE(shown.Err.find("set_title(\"" + FirstCaption + "\")"), std::string::npos)
        << "no window was shown on the compositor";
    for (const char* warning : {"-CRITICAL", "-WARNING", "-ERROR"})
        EXPECT_EQ(shown.Err.find(warning), std::string::npos) << shown.Err.substr(0, 4000);

    const ProcessResult drawn = RunProcess(Program, {dir / "headless/A"},
        {"RUPINAKO_OPENER=" + opener, "RUPINAKO_TEST_AUTOANSWER=yes", "RUPINAKO_HEADLESS=1"});
    ASSERT_EQ(drawn.ExitStatus, 0) << drawn.Err;
    for (int n : {1, 2}) {
        const Sheet a = ReadSheet(dir / "wayland" + "/" + Prefix + "A_" + std::to_string(n) + ".jpg");
        const Sheet b = ReadSheet(dir / "headless" + "/" + Prefix + "A_" + std::to_string(n) + ".jpg");
        ASSERT_TRUE(a.Loaded && b.Loaded) << "sheet " << n;
        EXPECT_TRUE(a.Pixels == b.Pixels) << "sheet " << n;
    }
}

}
