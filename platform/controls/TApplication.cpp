/*
 * Runs the program's message loop. ProcessMessage takes one waiting input event from the display
 * back end without blocking and routes it. Idle runs when no event is waiting: it tracks the
 * hovered control, updates actions, fires timers and paints, then waits briefly for more input.
 * Routing first records key and button state in FKeys. It then turns mouse events into WM_
 * messages for the capture holder or the control under the point, and keys and characters into CM_
 * messages for a form. Every step runs through Guarded, and the raw pointers kept here are cleared
 * by ControlDestroying and FormDestroying.
 */
#include "platform/controls/TApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/controls/Accelerators.h"
#include "platform/controls/TAction.h"
#include "platform/controls/TCustomForm.h"
#include "platform/controls/TMessage.h"
#include "platform/controls/TTimer.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/CommandLine.h"
#include "platform/rtl/FilePath.h"

// Never deleted: forms owned by it may outlive everything else at exit, and
// their windows must not be torn down after the display back end is gone.
TApplication* Application = new TApplication(nullptr);

namespace {

// The default clock. steady_clock never goes back, which is what TApplicationClock::Now requires.
class TSteadyClock final : public TApplicationClock {
public:
    std::int64_t Now() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

// The longest the idle step waits for input, so that a timer started from
// outside the loop is not late by more than this.
constexpr int MaxIdleWaitMs = 50;

// A form's deepest visible child under a client point (enabled unless
// allowDisabled), or the form itself.
TControl* DeepControlAt(TCustomForm* form, TPoint client, bool allowDisabled)
{
    TControl* found = form;
    TWinControl* container = form;
    TPoint p = client;
    while (container) {
        TControl* child = container->ControlAtPos(p, allowDisabled);
        if (!child)
            break;
        found = child;
        // Each step moves the point into the child's own coordinates. For example, client (50,30)
        // over a child at Left 10, Top 20 becomes (40,10).
        p = {p.X - child->Left(), p.Y - child->Top()};
        // The descent stops at a child that is not a TWinControl, or when no child lies under the
        // point.
        container = dynamic_cast<TWinControl*>(child);
    }
    return found;
}

std::string ProgramName()
{
    // A name that is all extension (".hidden") is kept whole.
    const std::string name = ExtractFileName(ParamStr(0));
    // A program file named editor.bin gives editor.
    return ExtractFileExt(name) == name ? name : ChangeFileExt(name, "");
}

}

const TClassInfo& TApplication::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TApplication>("TApplication", TComponent::StaticClassInfo()).Build();
    return info;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner), FClock(std::make_unique<TSteadyClock>()) {}

TApplication::~TApplication()
{
    // The forms go first, while this object can still hear them leave.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    FMainForm = nullptr;
}

std::int64_t TApplication::Now()
{
    return FClock->Now();
}

TCustomForm* TApplication::PointerForm() const
{
    // Preference order: the form of the last mouse event, then the active form, then the main
    // form. The first of these whose window exists is used.
    for (TCustomForm* form : {FPointerForm, TCustomForm::ActiveForm(), FMainForm})
        if (form && form->HandleAllocated())
            return form;
    return nullptr;
}

bool TApplication::QueryPointer(TPoint& screen, TPointerState& state) const
{
    TCustomForm* form = PointerForm();
    // The back end reports the pointer relative to that form's client area. It is converted to
    // screen coordinates here.
    if (!form || !Display().QueryPointer(form->Handle(), state))
        return false;
    screen = form->ClientToScreen({state.X, state.Y});
    return true;
}

TPoint TApplication::CursorPos()
{
    if (FCursor)
        return FCursor->CursorPos();
    TPoint screen;
    TPointerState state;
    // Before any mouse event, FLastCursor is still the default TPoint. CursorKnown lets the hover
    // tracking skip that case.
    return QueryPointer(screen, state) ? screen : FLastCursor;
}

bool TApplication::CursorKnown() const
{
    TPoint screen;
    TPointerState state;
    // Hover tracking in UpdateMouseControl starts only once a source is injected, a mouse event
    // has arrived or the back end can answer.
    return FCursor || FCursorKnown || QueryPointer(screen, state);
}

short TApplication::KeyState(int virtualKey) const
{
    // Keys outside 0..255 always read as up.
    if (virtualKey < 0 || virtualKey >= static_cast<int>(FKeys.size()))
        return 0;
    // 0x8000 cast to short sets only the sign bit, so callers can test for "down" with < 0.
    constexpr short Down = static_cast<short>(0x8000);
    // The desktop knows the buttons and modifiers better than the events
    // handled so far (a key pressed while another window had the focus).
    TPoint screen;
    TPointerState state;
    // When a cursor source is injected, the back end is never asked, and these keys also come from
    // FKeys.
    if (!FCursor && (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON ||
                     virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) &&
        QueryPointer(screen, state)) {
        bool down = false;
        switch (virtualKey) {
        // In the back end's button mask, bit 1 is left, 2 is middle and 4 is right. Input events
        // instead number the buttons 1, 2 and 3.
        case VK_LBUTTON: down = state.Buttons & 1; break;
        case VK_MBUTTON: down = state.Buttons & 2; break;
        case VK_RBUTTON: down = state.Buttons & 4; break;
        case VK_SHIFT: down = state.Shift & ssShift; break;
        case VK_MENU: down = state.Shift & ssAlt; break;
        // Only VK_CONTROL reaches the default case.
        default: down = state.Shift & ssCtrl; break;
        }
        return down ? Down : 0;
    }
    return FKeys[static_cast<std::size_t>(virtualKey)] ? Down : 0;
}

void TApplication::Guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::Run()
{
    // Without a main form, Run returns at once and no loop runs.
    if (!FMainForm)
        return;
    // Show is guarded, so the loop still starts if showing the main form throws.
    Guarded([&] { FMainForm->Show(); });
    while (!FTerminated)
        HandleMessage();
}

void TApplication::HandleMessage()
{
    // The idle step runs only when no event was waiting, so a burst of input is handled before any
    // painting or waiting.
    if (!ProcessMessage())
        Idle();
}

void TApplication::ProcessMessages()
{
    // ProcessMessage does all the work; the loop ends when the queue is empty. Hover tracking and
    // action updates are left to Idle.
    while (ProcessMessage()) {
    }
    FireTimers();
    Guarded([&] { PaintInvalidatedForms(); });
}

bool TApplication::ProcessMessage()
{
    TInputEvent event;
    // A timeout of 0 returns at once when nothing is queued.
    if (!Display().NextInput(event, 0))
        return false;
    Guarded([&] { Route(event); });
    // Timers are checked after every event, so a long burst of input cannot hold back a due timer.
    FireTimers();
    return true;
}

void TApplication::FireTimers()
{
    Guarded([&] { TTimer::FireDueTimers(Now()); });
}

void TApplication::Idle()
{
    // Each part is guarded on its own, so an exception in one part does not skip the others.
    Guarded([&] { UpdateMouseControl(); });
    Guarded([&] { UpdateActions(); });
    FireTimers();
    Guarded([&] { PaintInvalidatedForms(); });
    // A Terminate called by a handler in this step skips the wait, so Run's loop sees the flag at
    // once.
    if (FTerminated)
        return;
    std::int64_t wait = TTimer::TimeToNextTimer(Now());
    // For example: a timer due in 120 ms waits 50 ms, no timer (negative) waits 50 ms, and a timer
    // already due (0) does not wait or read input.
    if (wait < 0 || wait > MaxIdleWaitMs)
        wait = MaxIdleWaitMs;
    TInputEvent event;
    if (wait > 0 && Display().NextInput(event, static_cast<int>(wait)))
        Guarded([&] { Route(event); });
}

namespace {

void CollectActions(const TWinControl& parent, std::vector<TAction*>& actions)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        // A hidden control is skipped together with all its children, so actions linked only to
        // hidden parts are not updated.
        if (!c->Visible())
            continue;
        // An action linked to several controls is collected once.
        if (c->Action() && std::find(actions.begin(), actions.end(), c->Action()) == actions.end())
            actions.push_back(c->Action());
        if (auto* w = dynamic_cast<TWinControl*>(c))
            CollectActions(*w, actions);
    }
}

std::vector<TAction*> ActionsOfShowingForms()
{
    std::vector<TAction*> actions;
    for (TCustomForm* form : TCustomForm::AllForms())
        if (form->Showing())
            CollectActions(*form, actions);
    return actions;
}

}

void TApplication::UpdateActions()
{
    const std::vector<TAction*> actions = ActionsOfShowingForms();
    for (TAction* a : actions) {
        // An earlier handler may have freed it or its controls: only what is still linked runs.
        const std::vector<TAction*> now = ActionsOfShowingForms();
        if (std::find(now.begin(), now.end(), a) != now.end())
            a->Update();
    }
}

void TApplication::PaintInvalidatedForms()
{
    // By index: painting may create or destroy forms.
    for (std::size_t i = 0; i < TCustomForm::AllForms().size(); ++i)
        TCustomForm::AllForms()[i]->PaintInvalidated();
}

void TApplication::TrackKeys(const TInputEvent& event)
{
    // vk must lie in 0..255. The callers here pass VK_ constants or a Key already checked against
    // FKeys.size().
    auto set = [this](int vk, bool down) { FKeys[static_cast<std::size_t>(vk)] = down; };
    switch (event.Kind) {
    case TInputKind::MouseMove:
    case TInputKind::MouseDown:
    case TInputKind::MouseUp:
        set(VK_SHIFT, event.Shift & ssShift);
        set(VK_MENU, event.Shift & ssAlt);
        set(VK_CONTROL, event.Shift & ssCtrl);
        // A move only refreshes the modifiers. Button 1 is left, 2 middle and 3 right; any other
        // button number changes nothing.
        if (event.Kind != TInputKind::MouseMove) {
            const bool down = event.Kind == TInputKind::MouseDown;
            if (event.Button == 1)
                set(VK_LBUTTON, down);
            else if (event.Button == 2)
                set(VK_MBUTTON, down);
            else if (event.Button == 3)
                set(VK_RBUTTON, down);
        }
        break;
    case TInputKind::KeyDown:
    case TInputKind::KeyUp:
        // Keys at 256 or above are not tracked.
        if (event.Key < FKeys.size())
            set(static_cast<int>(event.Key), event.Kind == TInputKind::KeyDown);
        break;
    case TInputKind::FocusOut:
        // Keys released while another window has the focus never reach us.
        FKeys.fill(false);
        break;
    default:
        break;
    }
}

std::uintptr_t TApplication::MouseKeyFlags() const
{
    // The state as of the event being routed, not the desktop's state now.
    auto held = [this](int vk) { return FKeys[static_cast<std::size_t>(vk)]; };
    // Alt has no flag here; only the three buttons, Shift and Ctrl are reported.
    std::uintptr_t flags = 0;
    if (held(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (held(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (held(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (held(VK_SHIFT))
        flags |= MK_SHIFT;
    if (held(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

void TApplication::Route(const TInputEvent& event)
{
    // Keys are tracked before dispatch, so a left press already carries MK_LBUTTON in its own
    // WM_LBUTTONDOWN.
    TrackKeys(event);
    TCustomForm* form = TCustomForm::FindForm(event.Window);
    switch (event.Kind) {
    case TInputKind::MouseMove:
    case TInputKind::MouseDown:
    case TInputKind::MouseUp:
        // A mouse event for a window that belongs to none of our forms is dropped.
        if (form)
            RouteMouse(form, event);
        break;
    case TInputKind::KeyDown:
        if (!form)
            form = TCustomForm::ActiveForm();
        // KeyDown reaches a form only for Enter and Escape; other keys act only through Char
        // events and FKeys.
        if (form && (event.Key == VK_RETURN || event.Key == VK_ESCAPE))
            form->Perform(CM_DIALOGKEY, event.Key, 0);
        break;
    case TInputKind::Char:
        if (!form)
            form = TCustomForm::ActiveForm();
        if (form) {
            // Only the first code point is sent. Empty text gives 0 and sends nothing.
            if (const char32_t code = FirstCodePoint(event.Text))
                form->Perform(CM_DIALOGCHAR, code, 0);
        }
        break;
    case TInputKind::CloseRequest:
        if (form)
            form->Close();
        break;
    case TInputKind::Expose:
        if (form) {
            form->PaintInvalidated();
            form->Present();
        }
        break;
    case TInputKind::FocusIn:
        if (form)
            form->FocusReceived();
        break;
    // These events act only through TrackKeys.
    case TInputKind::KeyUp:
    case TInputKind::FocusOut:
        break;
    }
}

void TApplication::RouteMouse(TCustomForm* form, const TInputEvent& event)
{
    const TPoint screen = form->ClientToScreen({event.X, event.Y});
    // This is the position CursorPos falls back to on a headless back end, and the form
    // PointerForm prefers.
    FLastCursor = screen;
    FCursorKnown = true;
    FPointerForm = form;

    // The capture holder gets every mouse event, even one outside its bounds; otherwise the
    // deepest visible, enabled control under the point gets it.
    TControl* target = CaptureControl();
    if (!target)
        target = DeepControlAt(form, {event.X, event.Y}, false);
    // A captured control gets the point relative to itself, so the coordinates can be negative
    // when the pointer is to its left or above it.
    const TPoint local = target->ScreenToClient(screen);

    unsigned msg = WM_MOUSEMOVE;
    if (event.Kind == TInputKind::MouseDown) {
        // A timed double click needs the same control and button, at most 500 ms since the last
        // press, and at most 4 pixels of movement on each axis. For example, a press at (100,100)
        // at 1000 ms and another at (103,98) at 1400 ms pair up; a second press at (106,100) does
        // not.
        const bool timedDouble = FLastDownControl == target && FLastDownButton == event.Button &&
                                 Now() - FLastDownTime <= DoubleClickTime &&
                                 std::abs(screen.X - FLastDownPos.X) <= 4 && std::abs(screen.Y - FLastDownPos.Y) <= 4;
        // Without csDoubleClicks, even the back end's own double-click flag gives a plain press.
        const bool isDouble = (target->ControlStyle() & csDoubleClicks) && (event.DoubleClick || timedDouble);
        // A double click ends the sequence: the next press starts a new one.
        FLastDownControl = isDouble ? nullptr : target;
        FLastDownTime = Now();
        FLastDownPos = screen;
        FLastDownButton = event.Button;
        // Button 2 is middle and 3 is right; any other number is treated as left.
        switch (event.Button) {
        case 2: msg = isDouble ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN; break;
        case 3: msg = isDouble ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN; break;
        default: msg = isDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN; break;
        }
    } else if (event.Kind == TInputKind::MouseUp) {
        switch (event.Button) {
        case 2: msg = WM_MBUTTONUP; break;
        case 3: msg = WM_RBUTTONUP; break;
        default: msg = WM_LBUTTONUP; break;
        }
    }
    // A move keeps WM_MOUSEMOVE.
    target->Perform(msg, MouseKeyFlags(), MakeMouseLParam(local.X, local.Y));
}

TControl* TApplication::FindControlAt(TPoint screen, bool allowDisabled)
{
    // The active form lies above the others.
    auto hit = [&](TCustomForm* form) -> TControl* {
        // An invisible form is skipped, and a point outside its client rectangle, such as its
        // title bar, misses it.
        if (!form || !form->Visible())
            return nullptr;
        const TPoint client = form->ScreenToClient(screen);
        if (!form->ClientRect().Contains(client))
            return nullptr;
        return DeepControlAt(form, client, allowDisabled);
    };
    if (TControl* c = hit(TCustomForm::ActiveForm()))
        return c;
    const auto& forms = TCustomForm::AllForms();
    // Forms are tried from last to first in AllForms, so a later form counts as lying higher.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (TControl* c = hit(*it))
            return c;
    return nullptr;
}

void TApplication::UpdateMouseControl()
{
    if (!CursorKnown())
        return;
    // allowDisabled is true, so hovering over a disabled control still produces enter and leave
    // messages.
    TControl* now = FindControlAt(CursorPos(), true);
    if (now == FMouseControl)
        return;
    TControl* old = FMouseControl;
    // FMouseControl is updated before either message is sent, so the handlers already see the new
    // control.
    FMouseControl = now;
    if (old)
        old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<std::intptr_t>(old));
    // The leave handler may have destroyed the new control (which clears FMouseControl).
    if (now && FMouseControl == now)
        now->Perform(CM_MOUSEENTER, 0, reinterpret_cast<std::intptr_t>(now));
}

void TApplication::ControlDestroying(TControl* control)
{
    // Both pointers are cleared so that the loop never sends to a freed control or pairs a press
    // with one.
    if (FMouseControl == control)
        FMouseControl = nullptr;
    if (FLastDownControl == control)
        FLastDownControl = nullptr;
}

void TApplication::FormDestroying(TCustomForm* form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
    if (FPointerForm == form)
        FPointerForm = nullptr;
}

void TApplication::HandleException(TObject* sender)
{
    // Called outside a catch block, there is no exception in flight and nothing happens.
    std::exception_ptr error = std::current_exception();
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        // The silent exception.
    } catch (const Exception& e) {
        if (Assigned(OnException))
            OnException(sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        // A standard exception is wrapped with its what() text.
        const Exception wrapped(e.what());
        if (Assigned(OnException))
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    } catch (...) {
        // An unknown exception gets a default-constructed Exception.
        const Exception wrapped;
        if (Assigned(OnException))
            OnException(sender, wrapped);
        else
            ShowException(wrapped);
    }
}

std::string TApplication::ExceptionText(const std::string& message)
{
    std::string text = message;
    // An empty message gives npos and gets no dot. For example, "File not found" gains one and
    // "code 5" becomes "code 5."; "Done.", "Error!" and "(x)" stay as they are.
    const std::size_t last = AnsiLastChar(text);
    // The first byte of the last character decides, as unsigned bytes: a
    // multi-byte character always sorts after ".".
    if (last != std::string::npos && static_cast<unsigned char>(text[last]) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

void TApplication::ShowException(const Exception& e)
{
    // The box is captioned with the title, or with the program name when no title is set.
    Display().ErrorBox(FTitle.empty() ? ProgramName() : FTitle, ExceptionText(e.Message()));
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    const std::string& title = caption.empty() ? (FTitle.empty() ? ProgramName() : FTitle) : caption;
    // The error icon takes precedence over the buttons: MB_ICONSTOP | MB_YESNO shows the error box
    // and returns IDOK.
    if (flags & MB_ICONSTOP) {
        Display().ErrorBox(title, text);
        return IDOK;
    }
    // The low four bits choose the buttons. Only MB_YESNO asks a question; MB_OK and every other
    // value show the plain box.
    if ((flags & 0x0F) == MB_YESNO)
        return Display().Confirm(title, text) == TConfirmAnswer::Yes ? IDYES : IDNO;
    Display().MessageBox(title, text);
    return IDOK;
}
