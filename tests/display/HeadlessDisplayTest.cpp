/*
 * Tests the display back end that shows no windows, fed with temporary files and pseudo-terminals
 * in place of the standard streams. Windows are records that keep their options, flags and last
 * presented pixels, and the tests read them back through FindWindow. Boxes and confirmations are
 * checked by what they write to the injected output and error streams, and whether they read input
 * depends on the input being a terminal. Input comes only from PushInput and is read back through
 * NextInput, and a placed pointer is then followed by TApplication once the display is installed
 * as the global back end.
 */
#include "platform/display/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/SystemCalls.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TSpeedButton.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Flushes pending writes, then reads the whole file from its start, whatever the current position
// was, and leaves the position at the end.
std::string Contents(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string s;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        s.push_back(char(c));
    return s;
}

// Temporary files stand in for the standard streams: they are not terminals.
struct Streams {
    // Each file is opened for update and deleted when closed, so nothing is left behind after the
    // test.
    std::FILE* Out = std::tmpfile();
    std::FILE* Err = std::tmpfile();
    std::FILE* In = std::tmpfile();
    ~Streams()
    {
        std::fclose(Out);
        std::fclose(Err);
        std::fclose(In);
    }
    // The order here is output, error, then input.
    THeadlessStreams Get() const { return {Out, Err, In}; }
};

// A pseudo-terminal: the display reads its answers from the terminal side.
struct Terminal {
    // Stays -1 when no pseudo-terminal can be had, and Slave then stays null; each test that needs
    // one asserts on Slave.
    int Master = -1;
    std::FILE* Slave = nullptr;
    Terminal()
    {
        Master = posix_openpt(O_RDWR | O_NOCTTY);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0)
            return;
        // Bytes written to Master arrive as input on Slave, and bytes the display writes to Slave
        // can be read from Master.
        Slave = std::fopen(ptsname(Master), "r+");
    }
    ~Terminal()
    {
        if (Slave)
            std::fclose(Slave);
        if (Master >= 0)
            close(Master);
    }
    // The keys arrive at the slave side as if they had been typed; a short write fails the test at
    // once.
    void Type(const std::string& keys) const
    {
        ASSERT_EQ(write(Master, keys.data(), keys.size()), ssize_t(keys.size()));
    }
};

// Clears the answer hook from the environment so a value set outside the test cannot answer a
// confirmation in its place.
class AutoAnswerUnset {
public:
    AutoAnswerUnset() { unsetenv("RUPINAKO_TEST_AUTOANSWER"); }
};

TEST(HeadlessDisplayTest, WindowsAreRecordsThatKeepTheLastPresentedBuffer)
{
    HeadlessDisplay display;
    TWindowOptions options;
    options.Caption = "ルピナコ１：１";
    options.ClientWidth = 3;
    options.ClientHeight = 2;
    TWindowId a = display.CreateFormWindow(options);
    TWindowId b = display.CreateFormWindow(options);
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);

    display.SetCaption(a, "１枚目");
    display.ShowFormWindow(a, true);
    display.AcceptDroppedFiles(a, true);
    const std::uint32_t first[6] = {1, 2, 3, 4, 5, 6};
    // Every value differs from the first frame, so a window that kept the first frame would fail
    // the pixel check.
    const std::uint32_t second[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0x123456};
    display.Present(a, first, 3, 2);
    display.Present(a, second, 3, 2);

    const THeadlessWindow* w = display.FindWindow(a);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Options.Caption, "１枚目");
    EXPECT_TRUE(w->Visible);
    EXPECT_TRUE(w->AcceptsDroppedFiles);
    // Both presents are counted, but only the second frame's pixels are kept.
    EXPECT_EQ(w->PresentCount, 2);
    EXPECT_EQ(w->Width, 3);
    EXPECT_EQ(w->Height, 2);
    EXPECT_EQ(w->Pixels, std::vector<std::uint32_t>(second, second + 6));
    EXPECT_EQ(display.FindWindow(b)->PresentCount, 0);

    display.DestroyFormWindow(a);
    EXPECT_EQ(display.FindWindow(a), nullptr);
    // A gone window is ignored, not a crash.
    display.Present(a, first, 3, 2);
    // The other window must survive calls made on the destroyed one.
    display.SetCaption(a, "x");
    EXPECT_NE(display.FindWindow(b), nullptr);
}

// A message box writes only its text to standard output, while an error box writes the caption and
// the text to the error stream.
TEST(HeadlessDisplayTest, BoxesWriteOneLineToTheirStreams)
{
    AutoAnswerUnset unset;
    Streams s;
    HeadlessDisplay display(s.Get());
    display.MessageBox("ルピナコ１：１", "アイコン（実行ファイル）上にフォルダをドロップしてください。");
    display.ErrorBox("ルピナコ１：１", "ファイル /a/b.bmp は開けません");
    display.Beep();   // not a terminal: nothing at all
    EXPECT_EQ(Contents(s.Out), "アイコン（実行ファイル）上にフォルダをドロップしてください。\n");
    EXPECT_EQ(Contents(s.Err), "ルピナコ１：１: ファイル /a/b.bmp は開けません\n");
}

TEST(HeadlessDisplayTest, ConfirmationWithoutTerminalPrintsTheQuestionAndAnswersNo)
{
    AutoAnswerUnset unset;
    Streams s;
    // Position 0 after Confirm shows the input was never read.
    std::fputs("yes\n", s.In);   // something to read, which must not be read
    std::rewind(s.In);
    HeadlessDisplay display(s.Get());
    EXPECT_EQ(display.Confirm("確認", "インフォメーションを参照しますか？"), TConfirmAnswer::No);
    // The display prints the newline itself, since no answer was typed to end the line.
    EXPECT_EQ(Contents(s.Out), "インフォメーションを参照しますか？ (y/n) \n");
    EXPECT_EQ(std::ftell(s.In), 0);
}

TEST(HeadlessDisplayTest, ConfirmationReadsTheAnswerFromATerminal)
{
    AutoAnswerUnset unset;
    struct Case {
        const char* Typed;
        TConfirmAnswer Expected;
    } cases[] = {{"y\n", TConfirmAnswer::Yes}, {"yes\n", TConfirmAnswer::Yes}, {"Y\n", TConfirmAnswer::Yes},
        {" YES \n", TConfirmAnswer::Yes}, {"n\n", TConfirmAnswer::No}, {"\n", TConfirmAnswer::No},
        {"yess\n", TConfirmAnswer::No}, {"はい\n", TConfirmAnswer::No}};
    // Each case gets a fresh terminal so that a line left unread by one case cannot answer the
    // next.
    for (const Case& c : cases) {
        Terminal tty;
        ASSERT_NE(tty.Slave, nullptr) << "no pseudo-terminal";
        Streams s;
        HeadlessDisplay display({s.Out, s.Err, tty.Slave});
        tty.Type(c.Typed);
        EXPECT_TRUE(display.Confirm("確認", "参照しますか？") == c.Expected) << c.Typed;
        // No newline is expected here, because the typed newline goes to the terminal and not to
        // the output stream.
        EXPECT_EQ(Contents(s.Out), "参照しますか？ (y/n) ");
    }
}

TEST(HeadlessDisplayTest, BeepRingsOnlyOnATerminal)
{
    Terminal tty;
    ASSERT_NE(tty.Slave, nullptr) << "no pseudo-terminal";
    // The bell is written to the error stream, here the slave side, so it is read back from
    // Master.
    HeadlessDisplay display({stdout, tty.Slave, stdin});
    display.Beep();
    char c = 0;
    ASSERT_EQ(read(tty.Master, &c, 1), 1);
    EXPECT_EQ(c, '\a');
}

// With the hook set, the question is still printed together with a newline, but nothing is read.
TEST(HeadlessDisplayTest, AutoAnswerHookAnswersWithoutReading)
{
    Streams s;
    HeadlessDisplay display(s.Get());
    setenv("RUPINAKO_TEST_AUTOANSWER", "yes", 1);
    EXPECT_EQ(display.Confirm("確認", "Q"), TConfirmAnswer::Yes);
    setenv("RUPINAKO_TEST_AUTOANSWER", "no", 1);
    EXPECT_EQ(display.Confirm("確認", "Q"), TConfirmAnswer::No);
    unsetenv("RUPINAKO_TEST_AUTOANSWER");
    EXPECT_EQ(Contents(s.Out), "Q (y/n) \nQ (y/n) \n");
}

TEST(HeadlessDisplayTest, OnlyInjectedInputArrivesInOrder)
{
    HeadlessDisplay display;
    TInputEvent e;
    // With an empty queue, both a zero wait and a short wait give false.
    EXPECT_FALSE(display.NextInput(e, 0));
    EXPECT_FALSE(display.NextInput(e, 5));

    TInputEvent down;
    down.Kind = TInputKind::MouseDown;
    down.X = 10;
    down.Button = 1;
    TInputEvent close;
    close.Kind = TInputKind::CloseRequest;
    display.PushInput(down);
    display.PushInput(close);
    ASSERT_TRUE(display.NextInput(e, 0));
    EXPECT_EQ(e.Kind, TInputKind::MouseDown);
    EXPECT_EQ(e.X, 10);
    ASSERT_TRUE(display.NextInput(e, 0));
    EXPECT_EQ(e.Kind, TInputKind::CloseRequest);
    EXPECT_FALSE(display.NextInput(e, 0));

    // An event pushed from elsewhere wakes a waiting NextInput.
    std::thread pusher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display.PushInput(down);
    });
    // The push after 20 ms should wake this call well before the 10000 limit runs out.
    bool got = display.NextInput(e, 10000);
    pusher.join();
    EXPECT_TRUE(got);
}

TEST(HeadlessDisplayTest, APlacedPointerIsReportedForItsWindowOnly)
{
    HeadlessDisplay display;
    TWindowId a = display.CreateFormWindow({});
    TWindowId b = display.CreateFormWindow({});
    TPointerState state;
    EXPECT_FALSE(display.QueryPointer(a, state));   // no pointer at all at first
    // The fields are X, Y, shift state and buttons; the shift value must come back equal to
    // ssCtrl.
    display.SetPointer(a, TPointerState{5, -6, 4, 1});
    ASSERT_TRUE(display.QueryPointer(a, state));
    EXPECT_EQ(state.X, 5);
    EXPECT_EQ(state.Y, -6);
    EXPECT_EQ(state.Shift, TShiftState(ssCtrl));
    EXPECT_EQ(state.Buttons, 1u);
    // A pointer placed on one window is never reported for another.
    EXPECT_FALSE(display.QueryPointer(b, state));
    display.ClearPointer();
    EXPECT_FALSE(display.QueryPointer(a, state));
    // Destroying the window the pointer was placed on also takes the pointer away.
    display.SetPointer(b, TPointerState{});
    display.DestroyFormWindow(b);
    EXPECT_FALSE(display.QueryPointer(b, state));
}

TEST(HeadlessDisplayTest, TheApplicationFollowsAPlacedPointer)
{
    auto owned = std::make_unique<HeadlessDisplay>();
    HeadlessDisplay* display = owned.get();
    // Installs this display as the global back end, which now owns it, so the raw pointer is used
    // to place the pointer later.
    SetDisplayBackEnd(std::move(owned));
    // The global Application is swapped for the test's own one and put back at the end.
    TApplication* saved = Application;
    auto app = std::make_unique<TApplication>(nullptr);
    Application = app.get();
    {
        // The form is destroyed at the end of this block, while the application and back end still
        // exist.
        auto form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(100);
        form->SetClientHeight(50);
        // The button covers x 10..39 and y 10..29 of the client area, so (15, 15) falls on it and
        // (80, 40) falls on the bare form.
        auto* button = new TSpeedButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(10, 10, 30, 20);
        form->Show();
        // Each HandleMessage lets the application take up the pointer's current place.
        Application->HandleMessage();
        EXPECT_EQ(Application->MouseControl(), nullptr);   // no pointer, no mouse event: nothing known

        display->SetPointer(form->Handle(), TPointerState{15, 15, 0, 1});
        Application->HandleMessage();
        EXPECT_EQ(Application->MouseControl(), button);
        TPoint p;
        GetCursorPos(p);
        EXPECT_EQ(p, form->ClientToScreen({15, 15}));
        // Buttons bit 1 is seen as the left button being down, so GetKeyState returns a negative
        // value.
        EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
        display->SetPointer(form->Handle(), TPointerState{80, 40, 0, 0});
        Application->HandleMessage();
        EXPECT_EQ(Application->MouseControl(), form.get());
        EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    }
    // The application goes first, then the global is restored, and only then is the back end
    // removed.
    app.reset();
    Application = saved;
    SetDisplayBackEnd(nullptr);
}

}  // namespace
