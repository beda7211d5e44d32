// Event handlers that free the shine button that fired them (or its form):
// nothing touches the freed button afterwards (the sanitizer build checks).

#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/TWinControl.h"
#include "tests/components/shinebutton/ShineLoopFixture.h"

namespace {

using ShineHandlerLifetime = ShineLoop;

// Each case installs a handler that frees the button or the whole form, then drives the loop until
// that handler fires. The log must hold only what was logged before the free. Every case runs
// twice, once freeing the button and once freeing the form.
TEST_F(ShineHandlerLifetime, AHandlerMayFreeItsButtonOrItsForm)
{
    using Setup = std::function<void(TLoggedButton*, std::function<void(TObject*)>)>;
    using Drive = std::function<void(ShineLoop&)>;
    // Point (20, 20) lies inside button a, which sits at (10, 10) and is 40 x 30.
    auto click = [](ShineLoop& t) {
        t.Press(20, 20);
        t.Release(20, 20);
    };
    struct Case {
        const char* name;
        Setup hook;
        Drive drive;
        EventLog expected;
    };
    const Case cases[] = {
        {"OnClick", [](TLoggedButton* b, auto free) { b->OnClick = TNotifyEvent::FromFunction(free); }, click,
            {"a down", "a up"}},
        {"OnClick with ClickDownHook",
            [](TLoggedButton* b, auto free) {
                b->SetClickDownHook(true);
                b->OnClick = TNotifyEvent::FromFunction(free);
            },
            click, {"a down", "a up"}},
        {"OnMouseDown",
            [](TLoggedButton* b, auto free) {
                b->OnMouseDown = TMouseEvent::FromFunction(
                    [free](TObject* s, TMouseButton, TShiftState, int, int) { free(s); });
            },
            click, {}},
        {"OnMouseUp",
            [](TLoggedButton* b, auto free) {
                b->OnMouseUp = TMouseEvent::FromFunction(
                    [free](TObject* s, TMouseButton, TShiftState, int, int) { free(s); });
            },
            click, {"a down"}},
        {"OnMouseEnter after the click",
            [](TLoggedButton* b, auto free) {
                // Here the enter notice comes only after the click, so the log keeps the whole
                // click before the free.
                b->OnMouseEnter = TMouseMoveEvent::FromFunction([free](TObject* s, TShiftState, int, int) { free(s); });
            },
            click, {"a down", "a up", "a click"}},
        {"OnMouseEnter from the idle step",
            [](TLoggedButton* b, auto free) {
                b->OnMouseEnter = TMouseMoveEvent::FromFunction([free](TObject* s, TShiftState, int, int) { free(s); });
            },
            [](ShineLoop& t) {
                // The idle step notices the cursor coming in and fires the handler. The long wait
                // then lets any timer left by the freed button come due.
                t.PutCursor(20, 20);
                t.Idle();
                t.Wait(1000);
            },
            {}},
        {"OnMouseLeave from the timer",
            [](TLoggedButton* b, auto free) {
                b->OnMouseLeave = TMouseMoveEvent::FromFunction([free](TObject* s, TShiftState, int, int) { free(s); });
            },
            [](ShineLoop& t) {
                // Entering is logged, the cursor moves off the button with no event, and the two
                // waits let the timer notice the leave and fire the handler.
                t.PutCursor(20, 20);
                t.Idle();
                t.PutCursor(150, 100);
                t.Wait(200);
                t.Wait(200);
                t.Idle();
            },
            {"a enter"}},
        {"OnDblClick",
            [](TLoggedButton* b, auto free) {
                // The second press below is logged as "double", and the replaced OnDblClick frees
                // during it. The release after it finds no button.
                b->SetGroupIndex(1);
                b->SetDown(true);
                b->OnDblClick = TNotifyEvent::FromFunction(free);
            },
            [click](ShineLoop& t) {
                click(t);
                // This empties the first click's entries, so the expected log holds only the
                // second press.
                t.Take();
                t.Press(20, 20);
                t.Release(20, 20);
            },
            {"a double"}},
        {"OnClick from the hot key",
            [](TLoggedButton* b, auto free) {
                b->SetCaption("&Go");
                b->SetClickDownHook(true);
                b->SetAccelCharDown(true);
                b->SetGroupIndex(1);
                b->OnClick = TNotifyEvent::FromFunction(free);
            },
            [](ShineLoop& t) {
                // Two hot-key characters are pushed. The first click frees, so the second must
                // find no button to click. Nothing is logged because OnClick no longer writes to
                // the log.
                t.scope.Fake->PushChar(t.window, "g");
                t.scope.Fake->PushChar(t.window, "g");
                Application->ProcessMessages();
            },
            {}},
    };
    for (const Case& c : cases) {
        for (bool freeForm : {false, true}) {
            NewForm();
            TLoggedButton* a = Add("a", 10, 10);
            Take();
            // Resetting the form also frees the button, because the form owns every button that
            // Add makes.
            auto free = [this, freeForm](TObject* sender) {
                if (freeForm)
                    form.reset();
                else
                    delete sender;
            };
            c.hook(a, free);
            c.drive(*this);
            EXPECT_EQ(Take(), c.expected) << c.name << (freeForm ? ", form freed" : "");
            if (freeForm) {
                EXPECT_FALSE(form) << c.name;
            } else {
                // This is an assertion because the form is dereferenced on the next lines.
                ASSERT_TRUE(form) << c.name;
                EXPECT_EQ(form->ControlCount(), 0) << c.name;
                EXPECT_EQ(form->FindComponent("a"), nullptr) << c.name;
            }
            // -1 means that no timer is pending at all.
            EXPECT_EQ(TTimer::TimeToNextTimer(scope.Now), -1) << c.name; // no timer of a freed button is left
        }
    }
}

}
