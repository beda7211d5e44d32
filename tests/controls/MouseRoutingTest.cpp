// How the application's loop routes the mouse and the keyboard to controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/controls/SystemCalls.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TButton.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TGraphicControl.h"
#include "platform/rtl/Format.h"
#include "tests/controls/FakeDisplay.h"

namespace {

// A windowless control that writes down what reaches it.
class TProbe : public TGraphicControl {
    // The class info and message map these declare are defined after the anonymous namespace; the
    // map adds the two private notice handlers below on top of TGraphicControl's map.
    RUPINAKO_CLASS(TProbe)
    RUPINAKO_MESSAGES(TProbe)
public:
    // The log is not owned and must outlive the probe; each entry is the label, a space and the
    // event, such as "a down 5,15".
    TProbe(TComponent* owner, std::string name, std::vector<std::string>* log)
        : TGraphicControl(owner), FLabel(std::move(name)), FLog(log)
    {
        auto put = [this](const std::string& what) { FLog->push_back(FLabel + " " + what); };
        OnMouseDown = TMouseEvent::FromFunction([put](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            // A press with ssDouble logs "double" instead of "down", and the right button adds R
            // straight after the word, as in "downR 35,2"; x and y are in the probe's own
            // coordinates.
            put(std::string(s & ssDouble ? "double" : "down") + (b == mbRight ? "R " : " ") + IntToStr(x) + "," +
                IntToStr(y));
        });
        OnMouseMove = TMouseMoveEvent::FromFunction(
            [put](TObject*, TShiftState, int x, int y) { put("move " + IntToStr(x) + "," + IntToStr(y)); });
        OnMouseUp = TMouseEvent::FromFunction([put](TObject*, TMouseButton, TShiftState, int x, int y) {
            put("up " + IntToStr(x) + "," + IntToStr(y));
        });
        // The tests expect this entry between press and release ("a down 5,5", "a click", "a up
        // 5,5"); a double click logs "dblclick" before "double" instead.
        OnClick = TNotifyEvent::FromFunction([put](TObject*) { put("click"); });
        OnDblClick = TNotifyEvent::FromFunction([put](TObject*) { put("dblclick"); });
    }

private:
    // Neither handler calls InheritedMessage, so a parent never hears this probe's notices; the
    // enter notice's LParam must hold this probe's address.
    void CMMouseEnter(TMessage& m)
    {
        EXPECT_EQ(m.LParam, reinterpret_cast<std::intptr_t>(this));
        FLog->push_back(FLabel + " enter");
    }
    void CMMouseLeave(TMessage&) { FLog->push_back(FLabel + " leave"); }

    std::string FLabel;
    std::vector<std::string>* FLog;
};

// A container that writes down the enter and leave notices it hears, then
// passes them on as every control does.
class TPanelProbe : public TWinControl {
    RUPINAKO_CLASS(TPanelProbe)
    RUPINAKO_MESSAGES(TPanelProbe)
public:
    TPanelProbe(TComponent* owner, std::vector<std::string>* log) : TWinControl(owner), FLog(log) {}

private:
    // LParam holds the address of the control the notice is about, and anything that is not a
    // TControl is logged as "?". The inherited call passes the notice on as TWinControl would, so
    // logging changes nothing else.
    void Note(TMessage& m)
    {
        auto* c = dynamic_cast<TControl*>(reinterpret_cast<TObject*>(m.LParam));
        FLog->push_back(std::string(m.Msg == CM_MOUSEENTER ? "panel hears enter " : "panel hears leave ") +
                        (c ? c->Name() : "?"));
        InheritedMessage(StaticMessageMap(), m);
    }
    std::vector<std::string>* FLog;
};

}

// Built once, on the first call, from the name and the parent's info; every later call returns the
// same static object.
const TClassInfo& TPanelProbe::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TPanelProbe>("TPanelProbe", TWinControl::StaticClassInfo()).Build();
    return info;
}

const TMessageMap& TPanelProbe::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TPanelProbe>(TWinControl::StaticMessageMap())
                                       .On(CM_MOUSEENTER, &TPanelProbe::Note)
                                       .On(CM_MOUSELEAVE, &TPanelProbe::Note)
                                       .Build();
    return map;
}

const TClassInfo& TProbe::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TProbe>("TProbe", TGraphicControl::StaticClassInfo()).Build();
    return info;
}

const TMessageMap& TProbe::StaticMessageMap()
{
    static const TMessageMap map = TMessageMapBuilder<TProbe>(TGraphicControl::StaticMessageMap())
                                       .On(CM_MOUSEENTER, &TProbe::CMMouseEnter)
                                       .On(CM_MOUSELEAVE, &TProbe::CMMouseLeave)
                                       .Build();
    return map;
}

namespace {

using Log = std::vector<std::string>;

class MouseRouting : public ::testing::Test {
protected:
    // Declared first, so it is built before the form and destroyed after it; it supplies Fake,
    // Cursor, UseCursor and Now.
    ControlsTestScope scope;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    Log log;
    TProbe* a = nullptr;
    TProbe* b = nullptr;
    TWindowId window = 0;

    void SetUp() override
    {
        form->SetBounds(50, 30, 0, 0);
        form->SetClientWidth(200);
        form->SetClientHeight(100);
        // a covers client x and y 10 to 49, b covers x 40 to 79; added later, b is on top in the
        // shared strip x 40 to 49.
        a = Add("a", 10, 10, 40, 40);
        b = Add("b", 40, 10, 40, 40);   // overlaps a's right part, on top of it
        form->Show();
        window = form->Handle();
    }

    TProbe* Add(const std::string& name, int left, int top, int w, int h)
    {
        auto* p = new TProbe(form.get(), name, &log);
        p->SetParent(form.get());
        p->SetBounds(left, top, w, h);
        return p;
    }

    // Only queues the event, in the form's client coordinates; nothing is delivered until Take or
    // Idle runs the loop. Button 1 is the left one, 3 the right.
    void Mouse(TInputKind kind, int x, int y, int button = 1) { scope.Fake->Push(kind, window, x, y, button); }
    // Drains the queue, then swaps the log out so it starts empty and each call returns only the
    // last batch.
    Log Take()
    {
        Application->ProcessMessages();
        Log taken;
        taken.swap(log);
        return taken;
    }
    // One step of the loop; with nothing queued, the cursor tests rely on this step alone to issue
    // enter and leave notices.
    Log Idle()
    {
        Application->HandleMessage();
        Log taken;
        taken.swap(log);
        return taken;
    }
};

// At 45,20 both probes lie below and b is on top, so a's leave comes before b's enter; at 150,80
// only the form is below and it becomes the mouse control.
TEST_F(MouseRouting, EnterAndLeaveFollowTheInjectedCursorFromTheIdleStep)
{
    scope.UseCursor();
    scope.Cursor = form->ClientToScreen({20, 20});
    EXPECT_EQ(Idle(), (Log{"a enter"}));
    EXPECT_EQ(Idle(), Log{});   // still there: nothing new
    scope.Cursor = form->ClientToScreen({45, 20});
    EXPECT_EQ(Idle(), (Log{"a leave", "b enter"}));
    b->SetEnabled(false);   // disabled controls are still under the cursor
    EXPECT_EQ(Idle(), Log{});
    scope.Cursor = form->ClientToScreen({150, 80});
    EXPECT_EQ(Idle(), (Log{"b leave"}));
    EXPECT_EQ(Application->MouseControl(), form.get());
}

TEST_F(MouseRouting, AClickInsideReachesTheTopmostControlInItsOwnCoordinates)
{
    // Form point 15,25 minus a's corner 10,10 is 5,15, and the release one pixel away still
    // clicks; 45,12 minus b's corner 40,10 is 5,2.
    Mouse(TInputKind::MouseDown, 15, 25);
    Mouse(TInputKind::MouseUp, 16, 25);
    Mouse(TInputKind::MouseDown, 45, 12);   // where a and b overlap: b is on top
    Mouse(TInputKind::MouseUp, 45, 12);
    EXPECT_EQ(Take(), (Log{"a down 5,15", "a click", "a up 6,15", "b down 5,2", "b click", "b up 5,2"}));
}

TEST_F(MouseRouting, TheCaptureHolderGetsTheMouseUntilRelease)
{
    Mouse(TInputKind::MouseDown, 15, 15);
    Application->ProcessMessages();
    // A press gives a the capture and the window the system capture; a negative GetKeyState means
    // the left button is held.
    EXPECT_EQ(CaptureControl(), a);
    EXPECT_EQ(GetCapture(), window);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    // Outside a, yet delivered to it while it holds the capture: 150,80 minus 10,10 is 140,70.
    Mouse(TInputKind::MouseMove, 150, 80);
    Mouse(TInputKind::MouseUp, 150, 80);
    Mouse(TInputKind::MouseMove, 20, 20);   // no capture any more: to whatever lies below
    EXPECT_EQ(Take(), (Log{"a down 5,5", "a move 140,70", "a up 140,70", "a move 10,10"}));
    EXPECT_EQ(GetCapture(), 0u);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(MouseRouting, QuickSecondPressIsADoubleClickOnlyForControlsThatAskForIt)
{
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    EXPECT_EQ(Take(), (Log{"a down 5,5", "a click", "a up 5,5", "a dblclick", "a double 5,5", "a up 5,5"}));

    // Too late for a double click.
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Take();
    // One step past DoubleClickTime since the last click, so the next press is a plain down.
    scope.Now += TApplication::DoubleClickTime + 1;
    Mouse(TInputKind::MouseDown, 15, 15);
    EXPECT_EQ(Take(), (Log{"a down 5,5"}));
    Mouse(TInputKind::MouseUp, 15, 15);
    Take();

    a->SetControlStyle(a->ControlStyle() & ~csDoubleClicks);
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    Mouse(TInputKind::MouseDown, 15, 15);
    Mouse(TInputKind::MouseUp, 15, 15);
    EXPECT_EQ(Take(), (Log{"a down 5,5", "a click", "a up 5,5", "a down 5,5", "a click", "a up 5,5"}));
}

TEST_F(MouseRouting, HiddenAndDisabledControlsLetTheMouseThrough)
{
    b->SetVisible(false);
    Mouse(TInputKind::MouseDown, 45, 12, 3);   // right button, now on a
    Mouse(TInputKind::MouseUp, 45, 12, 3);
    // The right button logs no click; 45,12 minus a's corner 10,10 is 35,2.
    EXPECT_EQ(Take(), (Log{"a downR 35,2", "a up 35,2"}));
    a->SetEnabled(false);
    Mouse(TInputKind::MouseDown, 15, 15);   // the form's own now
    Mouse(TInputKind::MouseUp, 15, 15);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(MouseRouting, AcceleratorCharactersAndDialogKeysReachButtons)
{
    auto* open = new TButton(form.get());
    open->SetParent(form.get());
    // The ampersand makes O the hot key, so the character "o" clicks this button.
    open->SetCaption("&Open");
    open->SetDefault(true);
    auto* quit = new TButton(form.get());
    quit->SetParent(form.get());
    quit->SetCaption("Quit");
    // Default answers Return and Cancel answers Escape, so opens reaches 2 from "o" plus Return
    // and quits 1 from Escape.
    quit->SetCancel(true);
    int opens = 0, quits = 0;
    open->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++opens; });
    quit->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++quits; });

    scope.Fake->PushChar(window, "o");
    scope.Fake->PushChar(window, "q");   // Quit has no hot key
    TInputEvent key;
    key.Kind = TInputKind::KeyDown;
    key.Window = window;
    key.Key = VK_RETURN;
    scope.Fake->Input.push_back(key);
    key.Key = VK_ESCAPE;
    scope.Fake->Input.push_back(key);
    Take();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(quits, 1);

    // Hidden, the button no longer answers its hot key, even as upper-case "O".
    open->SetVisible(false);
    scope.Fake->PushChar(window, "O");
    Take();
    EXPECT_EQ(opens, 2);
}

TEST_F(MouseRouting, DestroyedControlsAreForgotten)
{
    scope.UseCursor();
    scope.Cursor = form->ClientToScreen({20, 20});
    Idle();
    Mouse(TInputKind::MouseDown, 15, 15);
    Application->ProcessMessages();
    log.clear();
    // a is both the mouse control and the capture holder here; deleting it must clear both, so the
    // release reaches no control and only b stays on the form.
    delete a;
    EXPECT_EQ(CaptureControl(), nullptr);
    EXPECT_EQ(Application->MouseControl(), nullptr);
    Mouse(TInputKind::MouseUp, 15, 15);
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(form->ControlCount(), 1);
}

}

namespace {

TEST_F(MouseRouting, CursorAndHeldKeysComeFromTheBackEndWhenItCanTell)
{
    // Headless: the last mouse event's position and the events' keys.
    Mouse(TInputKind::MouseMove, 20, 20);
    Take();
    TPoint p;
    ASSERT_TRUE(GetCursorPos(p));
    // Without a back-end pointer, the last mouse event's client point is turned into screen
    // coordinates.
    EXPECT_EQ(p, form->ClientToScreen({20, 20}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    // A back end that knows the pointer: it is asked at the moment of the call.
    scope.Fake->PointerWindow = window;
    // Pointer is in client coordinates; 45,30 is where b covers a, so the idle step enters b.
    scope.Fake->Pointer = TPointerState{45, 30, 1 /* shift */, 1 /* left */};
    ASSERT_TRUE(GetCursorPos(p));
    EXPECT_EQ(p, form->ClientToScreen({45, 30}));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(Idle(), (Log{"b enter"}));   // the idle step follows it without any event
    scope.Fake->Pointer = TPointerState{-5, 30, 0, 0};
    EXPECT_EQ(Idle(), (Log{"b leave"}));

    // Mouse messages carry the state of their own event, not the desktop's now.
    TShiftState seen = 0;
    // Replaces a's logging handler; seen keeps the shift state of the injected event itself.
    a->OnMouseDown = TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState s, int, int) { seen = s; });
    Mouse(TInputKind::MouseDown, 15, 15);
    Take();
    EXPECT_TRUE(seen & ssLeft);
    Mouse(TInputKind::MouseUp, 15, 15);
    Take();

    // An injected cursor wins over the back end.
    scope.UseCursor();
    scope.Cursor = {7, 8};
    ASSERT_TRUE(GetCursorPos(p));
    EXPECT_EQ(p, (TPoint{7, 8}));
}

}

namespace {

TEST_F(MouseRouting, EnterAndLeaveArePassedUpUnlessAControlKeepsThem)
{
    // The panel covers form x 100 to 199; plain lies at form x 110 to 129, probe at x 150 to 169,
    // both at y 10 to 29.
    auto* panel = new TPanelProbe(form.get(), &log);
    panel->SetName("panel");
    panel->SetParent(form.get());
    panel->SetBounds(100, 0, 100, 100);
    auto* plain = new TGraphicControl(form.get());
    plain->SetName("plain");
    plain->SetParent(panel);
    plain->SetBounds(10, 10, 20, 20);
    auto* probe = new TProbe(form.get(), "probe", &log);   // keeps its notices
    probe->SetParent(panel);
    probe->SetBounds(50, 10, 20, 20);
    scope.UseCursor();
    scope.Cursor = form->ClientToScreen({115, 15});
    // plain is a bare TGraphicControl, so its enter notice reaches the panel naming plain.
    EXPECT_EQ(Idle(), (Log{"panel hears enter plain"}));
    scope.Cursor = form->ClientToScreen({155, 15});
    EXPECT_EQ(Idle(), (Log{"panel hears leave plain", "probe enter"}));
    scope.Cursor = form->ClientToScreen({190, 90});
    // At 190,90 no child is below, so the panel itself is entered and its notice names the panel.
    EXPECT_EQ(Idle(), (Log{"probe leave", "panel hears enter panel"}));
}

}
