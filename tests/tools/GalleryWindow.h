#pragma once
// A fixture for tests of the shine button gallery in a real window under the
// test's X display, driven and read through window-probe.
//
//   class ShinegalleryWindow : public GalleryWindow {};
//   TEST_F(ShinegalleryWindow, ...) {
//       const bool shown = Show("Shine button gallery");   // or Show(title, {formFile})
//       ... RunProcess(WindowProbe, {"--pixel", ...}) ...
//       const bool closed = AskToClose();
//       const int status = WaitForExit();
//       ASSERT_TRUE(shown);
//       ...
//   }
//
// SetUp skips the test without an X display or without window-probe. Show
// starts the gallery with args and waits (at most ten seconds) until its
// window titled title shows. AskToClose asks that window to close, as a
// window manager's close box does; WaitForExit waits (at most five seconds)
// for the gallery to end, kills it after that, and gives its wait status.
// A gallery still running when the test ends is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RunProcess.h"

class GalleryWindow : public ::testing::Test {
public:
    inline static const std::string Gallery = RUPINAKO_BINARY_DIR "/tools/shinegallery/shinegallery";
    inline static const std::string WindowProbe = RUPINAKO_BINARY_DIR "/tests/window-probe";

protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display (the test command runs this under Xvfb)";
        if (!std::filesystem::exists(WindowProbe))
            GTEST_SKIP() << "window-probe was not built (no X11 development files)";
    }

    ~GalleryWindow() override
    {
        if (FPid > 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
    }

    bool Show(const std::string& title, const std::vector<std::string>& args = {})
    {
        FTitle = title;
        std::vector<char*> argv {const_cast<char*>(Gallery.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        FPid = fork();
        if (FPid < 0)
            return false;
        if (FPid == 0) {
            execv(Gallery.c_str(), argv.data());
            _exit(127);
        }
        bool shown = false;
        for (int i = 0; i < 100 && !shown; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shown = RunProcess(WindowProbe, {"--pixel", FTitle, "0", "0"}).ExitStatus == 0;
        }
        return shown;
    }

    bool AskToClose() const { return RunProcess(WindowProbe, {"--close", FTitle}).ExitStatus == 0; }

    int WaitForExit()
    {
        if (FPid <= 0)
            return -1;
        int status = -1;
        for (int i = 0; i < 50; ++i) {
            if (waitpid(FPid, &status, WNOHANG) == FPid)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            status = -1;
        }
        if (status == -1) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &status, 0);
        }
        FPid = -1;
        return status;
    }

private:
    pid_t FPid = -1;
    std::string FTitle;
};
