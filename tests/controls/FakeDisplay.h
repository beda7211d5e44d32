/*
 * A ControlsTestScope installs a FakeDisplay as the display back end and a fresh TApplication
 * whose clock is a FakeClock; the test then inspects the fake's public vectors and counters, or
 * appends events with Push and PushChar. NextInput hands events out from the front of Input in the
 * order they were pushed. Message boxes are logged, and AfterBox can act while a box is up.
 * FakeClock and FakeCursor read through pointers into the scope's Now and Cursor, so a test moves
 * time or the pointer by assigning those fields.
 */
#pragma once
// A display back end for the controls tests: it records what the layer asks
// of it and plays back a script of input events. When the script runs dry it
// can ask every shown window to close, so that a Run under test always ends.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/DisplayBackEnd.h"
#include "platform/controls/TApplication.h"

class FakeDisplay final : public DisplayBackEnd {
public:
    struct Box {
        std::string Kind;   // "message", "confirm", "error"
        std::string Caption;
        std::string Text;
    };

    bool IsHeadless() const override { return true; }
    TWindowId CreateFormWindow(const TWindowOptions& options) override
    {
        Created.push_back(options);
        // LastWindow starts at 0, so the first window gets 1 and the 0 defaults of PointerWindow
        // and PresentedWindow match no window.
        return ++LastWindow;
    }
    void DestroyFormWindow(TWindowId window) override { Destroyed.push_back(window); }
    void SetCaption(TWindowId, const std::string& caption) override { Captions.push_back(caption); }
    // Hiding is not recorded, and Shown only grows.
    void ShowFormWindow(TWindowId window, bool visible) override
    {
        if (visible)
            Shown.push_back(window);
    }
    void Present(TWindowId window, const std::uint32_t* pixels, int width, int height) override
    {
        ++PresentCount;
        PresentedWindow = window;
        // Only the latest frame is kept, row-major, so pixel (x, y) is at y * width + x.
        Presented.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        PresentedWidth = width;
        PresentedHeight = height;
    }
    void AcceptDroppedFiles(TWindowId window, bool accept) override { DropTargets.push_back({window, accept}); }
    void AnswerDesktop() override { ++Answers; }
    // Ignores the wait argument and returns at once.
    bool NextInput(TInputEvent& event, int) override
    {
        if (Input.empty()) {
            // An empty script ends input unless CloseWhenIdle is set and some window has been
            // shown; then a close request for the earliest shown window is made up.
            if (!CloseWhenIdle || Shown.empty())
                return false;
            event = {};
            event.Kind = TInputKind::CloseRequest;
            event.Window = Shown.front();
            return true;
        }
        event = Input.front();
        Input.pop_front();
        return true;
    }
    void MessageBox(const std::string& caption, const std::string& text) override
    {
        Boxes.push_back({"message", caption, text});
        if (AfterBox)
            AfterBox();
    }
    TConfirmAnswer Confirm(const std::string& caption, const std::string& text) override
    {
        Boxes.push_back({"confirm", caption, text});
        if (AfterBox)
            AfterBox();
        // Returned after AfterBox runs, so AfterBox may change the answer to this very box.
        return ConfirmAnswer;
    }
    void ErrorBox(const std::string& caption, const std::string& text) override
    {
        Boxes.push_back({"error", caption, text});
        if (AfterBox)
            AfterBox();
    }
    void Beep() override { ++Beeps; }
    bool QueryPointer(TWindowId window, TPointerState& state) override
    {
        // Answers only for PointerWindow while Pointer holds a state.
        if (!Pointer || window != PointerWindow)
            return false;
        state = *Pointer;
        return true;
    }

    // Script helpers.
    void Push(TInputKind kind, TWindowId window, int x = 0, int y = 0, int button = 0)
    {
        // Coordinates and button are for mouse kinds; other kinds leave them at 0.
        TInputEvent e;
        e.Kind = kind;
        e.Window = window;
        e.X = x;
        e.Y = y;
        e.Button = button;
        Input.push_back(e);
    }
    void PushChar(TWindowId window, const std::string& text)
    {
        TInputEvent e;
        e.Kind = TInputKind::Char;
        e.Window = window;
        e.Text = text;
        Input.push_back(e);
    }

    std::vector<TWindowOptions> Created;
    std::vector<TWindowId> Destroyed;
    std::vector<TWindowId> Shown;
    std::vector<std::string> Captions;
    std::vector<std::pair<TWindowId, bool>> DropTargets;
    std::vector<std::uint32_t> Presented;
    int PresentedWidth = 0;
    int PresentedHeight = 0;
    TWindowId PresentedWindow = 0;
    int PresentCount = 0;
    int Answers = 0;
    int Beeps = 0;
    std::vector<Box> Boxes;
    std::deque<TInputEvent> Input;
    // Runs after each box is logged, letting a test react while the layer is waiting on the box.
    std::function<void()> AfterBox;
    TConfirmAnswer ConfirmAnswer = TConfirmAnswer::No;
    bool CloseWhenIdle = false;
    // What QueryPointer answers for PointerWindow (nothing, as headless, when unset).
    std::optional<TPointerState> Pointer;
    TWindowId PointerWindow = 0;
    TWindowId LastWindow = 0;
};

class FakeClock final : public TApplicationClock {
public:
    explicit FakeClock(std::int64_t* now) : FNow(now) {}
    std::int64_t Now() override { return *FNow; }

private:
    std::int64_t* FNow;
};

class FakeCursor final : public TCursorSource {
public:
    explicit FakeCursor(TPoint* pos) : FPos(pos) {}
    TPoint CursorPos() override { return *FPos; }

private:
    TPoint* FPos;
};

// Installs a fresh FakeDisplay and a fresh application object with a
// controllable clock for one test, and puts the defaults back afterwards.
class ControlsTestScope {
public:
    ControlsTestScope()
    {
        // The raw pointer is taken before ownership moves into SetDisplayBackEnd.
        auto display = std::make_unique<FakeDisplay>();
        Fake = display.get();
        SetDisplayBackEnd(std::move(display));
        // The global application is saved here and put back in the destructor.
        FSaved = Application;
        FApp = std::make_unique<TApplication>(nullptr);
        // The clock reads Now through a pointer into this scope, which outlives the application it
        // owns.
        FApp->SetClock(std::make_unique<FakeClock>(&Now));
        Application = FApp.get();
    }
    ~ControlsTestScope()
    {
        FApp.reset();   // deletes the forms it owns while the fake still records
        Application = FSaved;
        SetDisplayBackEnd(nullptr);
    }
    // Not copyable: two scopes restoring the same globals would undo each other.
    ControlsTestScope(const ControlsTestScope&) = delete;
    ControlsTestScope& operator=(const ControlsTestScope&) = delete;

    // Opt-in, so only tests that call it get a scripted cursor position.
    void UseCursor() { Application->SetCursorSource(std::make_unique<FakeCursor>(&Cursor)); }

    FakeDisplay* Fake = nullptr;
    std::int64_t Now = 1000;
    TPoint Cursor;

private:
    TApplication* FSaved = nullptr;
    std::unique_ptr<TApplication> FApp;
};
