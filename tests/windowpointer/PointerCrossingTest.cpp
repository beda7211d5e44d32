#ifdef RUPINAKO_HAVE_GTK

// Shine buttons in a real window, driven by the pointer of the X server as a
// user's mouse drives it (window-probe --warp and --button), through the
// application's own loop. The same tests run under X11 (scripts/with-xvfb.sh)
// and under a Wayland compositor with a seat (weston's X11 back end inside
// Xvfb: scripts/with-xvfb.sh scripts/with-weston.sh), where the program is
// told nothing about the pointer while it is outside its windows: a lit
// button goes dark however the pointer leaves it, the hover timer ends a lit
// look that no leave notice reached, and presses and group clicks look and
// click alike under both.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/shinebutton/TShineSpeedButton.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TMessage.h"
#include "tests/display/WindowTestSupport.h"
#include "tests/support/RunProcess.h"

namespace {

const std::string Probe = RUPINAKO_BINARY_DIR "/tests/window-probe";
constexpr int ScreenWidth = 1024;   // Xvfb's screen (scripts/with-xvfb.sh)
constexpr int ScreenHeight = 768;
constexpr int OutputHeight = 720;   // weston's output ends above the screen's bottom (scripts/with-weston.sh)
constexpr int FormWidth = 400, FormHeight = 240;

class TWatchedButton : public TShineSpeedButton {
public:
    TWatchedButton(TComponent* owner, int* clicks) : TShineSpeedButton(owner)
    {
        OnClick = TNotifyEvent::FromFunction([clicks](TObject*) { ++*clicks; });
    }
    TShineButtonState State() const { return FState; }
    bool Lit() const { return FMouseInside || FState == sbsActiveUp || FState == sbsActiveDown; }
    bool Pressed() const { return FMousePressed; }
};

bool IsWayland(GdkDisplay* display)
{
    return std::string(G_OBJECT_TYPE_NAME(display)) == "GdkWaylandDisplay";
}

class PointerCrossingTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* x = std::getenv("DISPLAY");
        if (!x || !*x)
            GTEST_SKIP() << "no X display to drive the pointer with: run under scripts/with-xvfb.sh "
                            "(and scripts/with-weston.sh for Wayland)";
        if (!std::filesystem::exists(Probe))
            GTEST_SKIP() << "window-probe was not built (no X11 development files)";
        Lock = std::make_unique<TScreenLock>();
        std::unique_ptr<WindowDisplay> display = WindowDisplay::Open();
        ASSERT_NE(display, nullptr);
        Wayland = IsWayland(gdk_display_get_default());
        SetDisplayBackEnd(std::move(display));

        Form = std::make_unique<TForm>(nullptr);
        Form->SetCaption("Pointer crossings");
        Form->SetPosition(poDesktopCenter);
        Form->SetClientWidth(FormWidth);
        Form->SetClientHeight(FormHeight);
        // Row 0: three plain buttons; row 1: a group of three.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col) {
                auto* b = new TWatchedButton(Form.get(), &Clicks[Buttons.size()]);
                b->SetParent(Form.get());
                b->SetBounds(30 + 130 * col, 40 + 110 * row, 90, 50);
                b->SetCaption("B" + std::to_string(Buttons.size()));
                b->SetGroupIndex(row);
                Buttons.push_back(b);
            }
        Form->Show();
        ASSERT_TRUE(PumpUntil([&] { return gdk_window_is_viewable(ClientWindow(Form->Handle())); }))
            << "the window never appeared";
        ASSERT_TRUE(Locate()) << "the pointer never reached the window";
    }
    void TearDown() override
    {
        if (!Form)
            return;
        Probe_({"--button", "1", "up"});
        Form.reset();
        Application->ProcessMessages();
    }

    static bool Probe_(const std::vector<std::string>& args) { return RunProcess(Probe, args).ExitStatus == 0; }

    // Runs the application's loop (input, idle step, timers, painting) for ms.
    static void Run(int ms)
    {
        const gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
        while (g_get_monotonic_time() < end)
            Application->HandleMessage();
    }
    // Runs it until done() holds, for up to ms; done()'s last answer.
    static bool RunUntil(const std::function<bool()>& done, int ms)
    {
        const gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
        while (!done() && g_get_monotonic_time() < end)
            Application->HandleMessage();
        return done();
    }

    bool InsideNow(TPointerState& state) const
    {
        return Display().QueryPointer(Form->Handle(), state) && state.X >= 0 && state.Y >= 0 && state.X < FormWidth &&
               state.Y < FormHeight;
    }
    // Finds where the client area lies on the screen: warps the pointer over
    // a grid until the window says the pointer is over its client area. On
    // Wayland nothing else tells where a window is.
    bool Locate()
    {
        for (int y = 60; y < OutputHeight; y += FormHeight / 2)
            for (int x = 40; x < ScreenWidth; x += FormWidth / 2) {
                Probe_({"--warp", std::to_string(x), std::to_string(y)});
                TPointerState state;
                if (RunUntil([&] { return InsideNow(state); }, 150)) {
                    Origin = {x - state.X, y - state.Y};
                    return true;
                }
            }
        return false;
    }

    // The pointer to client point (x, y) (may lie outside), or screen point.
    void MoveTo(int x, int y) { WarpScreen(Origin.X + x, Origin.Y + y); }
    static void WarpScreen(int x, int y) { Probe_({"--warp", std::to_string(x), std::to_string(y)}); }
    static void Button(bool down) { Probe_({"--button", "1", down ? "down" : "up"}); }

    TPoint Centre(const TWatchedButton* b) const { return {b->Left() + b->Width() / 2, b->Top() + b->Height() / 2}; }
    // A screen point on the output, away from the window, level with client row y.
    TPoint AwayOnTheOutput(int y) const
    {
        const int x = Origin.X > ScreenWidth - (Origin.X + FormWidth) ? Origin.X / 2
                                                                       : (Origin.X + FormWidth + ScreenWidth) / 2;
        return {x, Origin.Y + y};
    }
    // Lights b with the pointer, or says why not.
    testing::AssertionResult LightUp(TWatchedButton* b)
    {
        MoveTo(Centre(b).X, Centre(b).Y);
        if (RunUntil([&] { return b->Lit(); }, 1000))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << b->Caption() << " never lit under the pointer";
    }
    int LitCount() const
    {
        int lit = 0;
        for (const TWatchedButton* b : Buttons)
            lit += b->Lit();
        return lit;
    }

    std::unique_ptr<TScreenLock> Lock;
    bool Wayland = false;
    std::unique_ptr<TForm> Form;
    std::vector<TWatchedButton*> Buttons;
    int Clicks[6] = {};
    TPoint Origin;
};

enum class TLeave { Slowly, InOneJump, OffTheOutput };

TEST_F(PointerCrossingTest, ALitButtonGoesDarkHoweverThePointerLeavesIt)
{
    std::printf("display server: %s\n", Wayland ? "Wayland" : "X11");
    for (TLeave leave : {TLeave::Slowly, TLeave::InOneJump, TLeave::OffTheOutput})
        for (TWatchedButton* b : Buttons) {
            ASSERT_TRUE(LightUp(b));
            const TPoint c = Centre(b);
            switch (leave) {
            case TLeave::Slowly: {
                // Sideways across the nearer edge of the window, a few pixels a step.
                const bool left = Origin.X > ScreenWidth - (Origin.X + FormWidth);
                for (int x = c.X; left ? x > -40 : x < FormWidth + 40; x += left ? -6 : 6) {
                    MoveTo(x, c.Y);
                    Run(5);
                }
                break;
            }
            case TLeave::InOneJump: {
                const TPoint away = AwayOnTheOutput(c.Y);
                WarpScreen(away.X, away.Y);
                break;
            }
            case TLeave::OffTheOutput:
                WarpScreen(Origin.X + c.X, (OutputHeight + ScreenHeight) / 2);
                break;
            }
            EXPECT_TRUE(RunUntil([&] { return LitCount() == 0; }, 800))
                << b->Caption() << " left "
                << (leave == TLeave::Slowly             ? "slowly"
                           : leave == TLeave::InOneJump ? "in one jump"
                                                        : "off the output")
                << ": " << LitCount() << " lit look(s) left behind";
        }
}

TEST_F(PointerCrossingTest, TheTimerEndsALitLookThatNoLeaveNoticeReached)
{
    TWatchedButton* b = Buttons[1];
    ASSERT_TRUE(LightUp(b));
    const TPoint away = AwayOnTheOutput(Centre(b).Y);
    WarpScreen(away.X, away.Y);
    ASSERT_TRUE(RunUntil([&] { return !b->Lit(); }, 800));
    // Lit again behind the application's back: its idle step sees no change
    // of the control under the pointer and sends nothing; only the timer's
    // look at the pointer can end it.
    b->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(b->Lit());
    EXPECT_TRUE(RunUntil([&] { return !b->Lit(); }, 1000)) << "still lit a second after the pointer left";
    EXPECT_EQ(b->State(), sbsUp);
}

TEST_F(PointerCrossingTest, PressesAndGroupClicksLookAndClickAsUsual)
{
    TWatchedButton* const first = Buttons[3];
    TWatchedButton* const second = Buttons[4];
    // A press shows the pressed look; the release clicks and latches.
    ASSERT_TRUE(LightUp(first));
    Button(true);
    EXPECT_TRUE(RunUntil([&] { return first->Pressed(); }, 1000));
    EXPECT_EQ(first->State(), sbsActiveDown);
    Button(false);
    EXPECT_TRUE(RunUntil([&] { return !first->Pressed(); }, 1000));
    EXPECT_EQ(Clicks[3], 1);
    EXPECT_TRUE(first->Down());
    EXPECT_EQ(first->State(), sbsActiveDown);

    // Clicking another member takes Down over; the first shows up again.
    ASSERT_TRUE(LightUp(second));
    EXPECT_TRUE(RunUntil([&] { return first->State() == sbsDown; }, 1000)) << "the pointer left it";
    Button(true);
    RunUntil([&] { return second->Pressed(); }, 1000);
    Button(false);
    EXPECT_TRUE(RunUntil([&] { return Clicks[4] == 1; }, 1000));
    EXPECT_TRUE(second->Down());
    EXPECT_FALSE(first->Down());
    EXPECT_EQ(first->State(), sbsUp);

    // Pressed, then dragged off the window: the look follows, and a release
    // out there neither clicks nor leaves anything lit.
    TWatchedButton* const plain = Buttons[0];
    ASSERT_TRUE(LightUp(plain));
    Button(true);
    ASSERT_TRUE(RunUntil([&] { return plain->Pressed(); }, 1000));
    EXPECT_EQ(plain->State(), sbsActiveDown);
    const TPoint away = AwayOnTheOutput(Centre(plain).Y);
    WarpScreen(away.X, away.Y);
    EXPECT_TRUE(RunUntil([&] { return plain->State() == sbsUp; }, 1000)) << "the look did not follow the drag";
    EXPECT_TRUE(plain->Pressed());
    Button(false);
    EXPECT_TRUE(RunUntil([&] { return !plain->Pressed() && !plain->Lit(); }, 1000));
    Run(300);
    EXPECT_EQ(Clicks[0], 0);
    EXPECT_EQ(plain->State(), sbsUp);
    EXPECT_EQ(LitCount(), 0);
}

// A Wayland compositor without an input seat (weston's headless back end):
// the pointer is nowhere, nothing is held, nothing lights, and GDK and GTK
// warn about nothing.
TEST(PointerCrossingTestWithoutASeat, ThePointerIsNowhereAndNothingIsHeld)
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland)
        GTEST_SKIP() << "no Wayland compositor (run under scripts/with-weston.sh --headless)";
    int warnings = 0;
    auto count = [](const gchar*, GLogLevelFlags, const gchar* message, gpointer counter) {
        ++*static_cast<int*>(counter);
        std::fprintf(stderr, "warned: %s\n", message);
    };
    const auto levels = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
    const guint gdkHandler = g_log_set_handler("Gdk", levels, count, &warnings);
    const guint gtkHandler = g_log_set_handler("Gtk", levels, count, &warnings);
    std::unique_ptr<WindowDisplay> display = WindowDisplay::Open();
    ASSERT_NE(display, nullptr);
    if (!IsWayland(gdk_display_get_default()) || gdk_display_get_default_seat(gdk_display_get_default()))
        GTEST_SKIP() << "the display is not Wayland, or it has a seat";
    SetDisplayBackEnd(std::move(display));

    int clicks = 0;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientWidth(FormWidth);
    form->SetClientHeight(FormHeight);
    auto* b = new TWatchedButton(form.get(), &clicks);
    b->SetParent(form.get());
    b->SetBounds(0, 0, FormWidth, FormHeight);   // wherever the pointer were, it would be over it
    form->Show();
    ASSERT_TRUE(PumpUntil([&] { return gdk_window_is_viewable(ClientWindow(form->Handle())); }));
    const gint64 end = g_get_monotonic_time() + 500 * 1000;
    while (g_get_monotonic_time() < end)
        Application->HandleMessage();

    TPointerState state;
    state.Buttons = 7;
    ASSERT_TRUE(Display().QueryPointer(form->Handle(), state));
    EXPECT_EQ(state.X, -32000);
    EXPECT_EQ(state.Y, -32000);
    EXPECT_EQ(state.Buttons, 0u);
    EXPECT_EQ(state.Shift, TShiftState(0));
    for (int key : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_CONTROL})
        EXPECT_EQ(Application->KeyState(key), 0) << key;
    EXPECT_FALSE(b->Lit());
    form.reset();
    Application->ProcessMessages();
    g_log_remove_handler("Gdk", gdkHandler);
    g_log_remove_handler("Gtk", gtkHandler);
    EXPECT_EQ(warnings, 0);
}

}  // namespace

#endif
