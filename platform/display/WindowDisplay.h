#pragma once
// The display back end with real windows, over GTK 3.
//
// Every form window is a top-level GTK window holding one drawing area: the
// caption is its title (UTF-8), it is kept above ordinary windows, a utility
// window, of fixed size and centred, as the options ask. The drawing area is
// exactly ClientWidth × ClientHeight device pixels whatever the display's
// scale factor, and shows the last presented buffer 1 : 1 (one buffer pixel
// is one device pixel). Present copies the buffer and draws it before it
// returns, so the pixels are on the screen when the caller goes on.
//
// Input is queued by GTK's handlers and handed out by NextInput:
//   - mouse moves, downs (DoubleClick set on the second press of a double
//     click, within the desktop's double-click time and distance) and ups, in
//     client pixels; when the pointer leaves the client area a MouseMove with
//     a position outside it tells so;
//   - KeyDown/KeyUp with virtual key codes (WindowKeys.h), and a Char event
//     after a KeyDown that types a character (Ctrl+letter gives its control
//     code, as on the original desktop);
//   - CloseRequest when the window's close box is pressed: the window is not
//     closed; the controls layer decides;
//   - Expose when the window is mapped, FocusIn/FocusOut.
// QueryPointer asks the X server (through GDK's seat pointer) where the
// pointer is relative to the window's client area, in client pixels, and
// which buttons and modifiers are held, whatever input is still queued.
// A Wayland compositor tells a program where the pointer is only while it is
// over one of the program's windows; there the back end follows the pointer's
// enter and leave of each window (GDK's crossing events, seen before GTK
// routes them) and, while the pointer is not over the window asked about,
// answers a point far outside every form (-32000, -32000 client pixels).
// Without a seat or a pointer the answer is that point with nothing held.
// AnswerDesktop and Present let GTK run its pending events (input is only
// queued meanwhile); NextInput does the same, and waits for input when asked.
//
// Boxes are modal GTK dialogs, centred on the screen and kept above (see
// WindowDialogs.h, including the RUPINAKO_TEST_AUTOANSWER test hook). Beep is
// the desktop's beep. Drop targets accept text/uri-list drags; the drop is
// then refused politely and ignored (nothing happens to the dragged files).
//
// Open() initialises GTK on the default display and returns null when that
// cannot be done. Calls do not throw; unknown window ids are ignored.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/DisplayBackEnd.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API WindowDisplay : public DisplayBackEnd {
public:
    static std::unique_ptr<WindowDisplay> Open();
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    bool IsHeadless() const override { return false; }

    TWindowId CreateFormWindow(const TWindowOptions& options) override;
    void DestroyFormWindow(TWindowId window) override;
    void SetCaption(TWindowId window, const std::string& caption) override;
    void ShowFormWindow(TWindowId window, bool visible) override;
    void Present(TWindowId window, const std::uint32_t* pixels, int width, int height) override;
    void AcceptDroppedFiles(TWindowId window, bool accept) override;

    void AnswerDesktop() override;
    bool NextInput(TInputEvent& event, int timeoutMs) override;
    bool QueryPointer(TWindowId window, TPointerState& state) override;
    // Cursors and hints over each window: WindowPointer.h.
    void SetPointerFeedbackQuery(TPointerFeedbackQuery query) override;

    void MessageBox(const std::string& caption, const std::string& text) override;
    TConfirmAnswer Confirm(const std::string& caption, const std::string& text) override;
    void ErrorBox(const std::string& caption, const std::string& text) override;
    void Beep() override;

    // Each GtkWindow made for a form carries the form window's TWindowId as
    // its object data under this key; its only child is the drawing area
    // that shows the client buffer.
    static constexpr const char* WindowIdKey = "rupinako-window-id";

    struct Impl;

private:
    WindowDisplay();
    std::unique_ptr<Impl> FImpl;
};
