// The notifications controls receive: accelerator characters routed through
// a form, and the change messages of the enabled state, caption, font and
// system colours.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/controls/SystemCalls.h"
#include "platform/controls/TButton.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TSpeedButton.h"
#include "platform/graphics/TFont.h"
#include "tests/controls/FakeDisplay.h"

namespace {

using Log = std::vector<std::string>;

// A windowless control that writes down the messages of interest and answers none.
class TMessageLogger : public TGraphicControl {
    RUPINAKO_CLASS(TMessageLogger)
    RUPINAKO_MESSAGES(TMessageLogger)
public:
    // The label prefixes each log entry; the log is not owned and must outlive the logger.
    TMessageLogger(TComponent* owner, std::string label, Log* log)
        : TGraphicControl(owner), FLabel(std::move(label)), FLog(log)
    {
    }

private:
    void Put(const std::string& what) { FLog->push_back(FLabel + " " + what); }
    // WParam carries the character code, which becomes a one-character string.
    void CMDialogChar(TMessage& m) { Put("char " + std::string(1, static_cast<char>(m.WParam))); }
    void CMEnabledChanged(TMessage&) { Put("enabled"); }
    void CMTextChanged(TMessage&) { Put("text"); }
    void CMFontChanged(TMessage&) { Put("font"); }
    void CMSysColorChange(TMessage&) { Put("syscolor"); }

    std::string FLabel;
    Log* FLog;
};

}

const TClassInfo& TMessageLogger::StaticClassInfo()
{
    // Built once on first use, like the message map below.
    static const TClassInfo info =
        TClassBuilder<TMessageLogger>("TMessageLogger", TGraphicControl::StaticClassInfo()).Build();
    return info;
}

const TMessageMap& TMessageLogger::StaticMessageMap()
{
    // Chained to TGraphicControl's map, so messages not listed here still reach the base handlers.
    static const TMessageMap map = TMessageMapBuilder<TMessageLogger>(TGraphicControl::StaticMessageMap())
                                       .On(CM_DIALOGCHAR, &TMessageLogger::CMDialogChar)
                                       .On(CM_ENABLEDCHANGED, &TMessageLogger::CMEnabledChanged)
                                       .On(CM_TEXTCHANGED, &TMessageLogger::CMTextChanged)
                                       .On(CM_FONTCHANGED, &TMessageLogger::CMFontChanged)
                                       .On(CM_SYSCOLORCHANGE, &TMessageLogger::CMSysColorChange)
                                       .Build();
    return map;
}

namespace {

// A form holding, in broadcast order: windowless S ("&Go") and a logger,
// then windowed: a panel holding P ("&Go") and a logger, then a button B ("&Go").
class FormMessages : public ::testing::Test {
protected:
    // Declared first, destroyed last: the form goes before the fake display and test application
    // are removed.
    ControlsTestScope scope;
    // Held by unique_ptr so a click handler can free the form, which reset() lets the test observe
    // as null.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    Log log;
    TSpeedButton* s = nullptr;
    TMessageLogger* logger = nullptr;
    TWinControl* panel = nullptr;
    TSpeedButton* p = nullptr;
    TMessageLogger* panelLogger = nullptr;
    TButton* b = nullptr;

    void SetUp() override
    {
        form->SetClientWidth(200);
        form->SetClientHeight(100);
        // Each control is owned by the form whatever its parent, and the order of these calls sets
        // the broadcast order.
        s = Add(new TSpeedButton(form.get()), form.get(), "S");
        logger = Add(new TMessageLogger(form.get(), "logger", &log), form.get(), "");
        panel = Add(new TWinControl(form.get()), form.get(), "");
        // Puts the panel on the right half, x 100 to 200, beside S and B.
        panel->SetBounds(100, 0, 100, 100);
        p = Add(new TSpeedButton(form.get()), panel, "P");
        panelLogger = Add(new TMessageLogger(form.get(), "panel logger", &log), panel, "");
        b = Add(new TButton(form.get()), form.get(), "B");
        // Moves B down to where the mouse test presses at (5, 65).
        b->SetTop(60);
        form->Show();
    }

    template <class T>
    T* Add(T* control, TWinControl* parent, const std::string& name)
    {
        control->SetParent(parent);
        // An empty name marks a control that gets neither a caption nor a logged click.
        if (!name.empty()) {
            control->SetCaption("&Go");
            // The name is captured by value because the handler runs long after Add returns.
            control->OnClick = TNotifyEvent::FromFunction([this, name](TObject*) { log.push_back(name + " click"); });
        }
        return control;
    }

    Log Char(char c, std::intptr_t* result = nullptr)
    {
        // Sent synchronously; the unsigned char cast keeps characters above 127 from becoming
        // negative WParam values.
        const std::intptr_t r = form->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(c), 0);
        if (result)
            *result = r;
        Log taken;
        // Swapping empties the shared log, so each call returns only what its own character
        // caused.
        taken.swap(log);
        return taken;
    }
};

TEST_F(FormMessages, TheFirstControlWhoseHotKeyMatchesTakesTheCharacter)
{
    std::intptr_t result = 0;
    // 'g' matches S's "&Go" hot key; S takes it and the broadcast stops, so neither logger sees it
    // and the result is 1.
    EXPECT_EQ(Char('g', &result), (Log{"S click"}));
    EXPECT_EQ(result, 1);
    // With no match, every control hears the character in broadcast order and the result is 0.
    EXPECT_EQ(Char('x', &result), (Log{"logger char x", "panel logger char x"}));
    EXPECT_EQ(result, 0);

    s->SetVisible(false);   // an invisible button lets it pass
    // Upper case matches too; the logger comes before the panel, so it logs before P takes the
    // character.
    EXPECT_EQ(Char('G'), (Log{"logger char G", "P click"}));
    panel->SetVisible(false);   // and so does one whose parent is not showing
    EXPECT_EQ(Char('g'), (Log{"logger char g", "panel logger char g", "B click"}));
    b->SetEnabled(false);   // and a disabled one
    EXPECT_EQ(Char('g', &result), (Log{"logger char g", "panel logger char g"}));
    EXPECT_EQ(result, 0);

    // Through the loop: a typed character reaches the form the same way.
    s->SetVisible(true);
    // A typed character goes through the application loop, which delivers it to the form as
    // CM_DIALOGCHAR.
    scope.Fake->PushChar(form->Handle(), "g");
    Application->ProcessMessages();
    EXPECT_EQ(log, (Log{"S click"}));
}

TEST_F(FormMessages, AClickHandlerMayFreeItsControlAndItsForm)
{
    s->OnClick = TNotifyEvent::FromFunction([this](TObject*) { delete s; });
    // S deletes itself inside its click; the form's four direct children drop to three.
    EXPECT_EQ(Char('g'), Log{});
    EXPECT_EQ(form->ControlCount(), 3);

    // A button freed by its own click from the mouse.
    scope.Fake->Push(TInputKind::MouseDown, form->Handle(), 5, 65, 1);
    scope.Fake->Push(TInputKind::MouseUp, form->Handle(), 5, 65, 1);
    b->OnClick = TNotifyEvent::FromFunction([this](TObject*) { delete b; });
    Application->ProcessMessages();
    EXPECT_EQ(form->ControlCount(), 2);

    // The accelerator of a control whose click frees the whole form.
    p->OnClick = TNotifyEvent::FromFunction([this](TObject*) { form.reset(); });
    form->Perform(CM_DIALOGCHAR, 'g', 0);
    EXPECT_EQ(form, nullptr);
}

TEST_F(FormMessages, ChangesAreAnnouncedToTheControlOnlyWhenSomethingChanged)
{
    struct Case {
        const char* What;
        std::function<void()> Change;
        Log Expected;
    };
    TFont other;
    other.SetName("Other");
    // Each case runs in order against the same logger, so "again" and "same" cases check that
    // repeating a value announces nothing.
    const Case cases[] = {
        {"disable", [&] { logger->SetEnabled(false); }, {"logger enabled"}},
        {"disable again", [&] { logger->SetEnabled(false); }, {}},
        {"enable", [&] { logger->SetEnabled(true); }, {"logger enabled"}},
        {"caption", [&] { logger->SetCaption("a"); }, {"logger text"}},
        {"same caption", [&] { logger->SetCaption("a"); }, {}},
        {"font name", [&] { logger->Font()->SetName("X"); }, {"logger font"}},
        {"font assigned", [&] { logger->SetFont(&other); }, {"logger font"}},
        {"colour", [&] { logger->SetColor(clRed); }, {}},
    };
    for (const Case& c : cases) {
        c.Change();
        EXPECT_EQ(log, c.Expected) << c.What;
        log.clear();
    }
}

TEST_F(FormMessages, ASystemColourChangeReachesEveryControlAndRepaintsInTheNewColour)
{
    struct Restore {
        // The destructor resets the system colours even when an ASSERT below leaves the test
        // early.
        ~Restore() { ResetSysColors(); }
    } restore;
    // Flushes pending paints so Presented holds the shown form.
    Application->ProcessMessages();
    const int face = 15;   // clBtnFace
    // Presented is row-major with client width 200, so index 5 * 200 + 5 is pixel (5, 5), inside
    // S.
    EXPECT_EQ(scope.Fake->Presented[static_cast<std::size_t>(5 * 200 + 5)], ColorToPixelWord(clBtnFace));

    const int badIndex = 31;
    const TColor red = clRed;
    // Index 31 is refused: false, and nothing is announced.
    EXPECT_FALSE(SetSysColors(1, &badIndex, &red));
    EXPECT_EQ(log, Log{});

    const int presents = scope.Fake->PresentCount;
    ASSERT_TRUE(SetSysColors(1, &face, &red));
    // The change reaches both loggers, including the one nested in the panel, in broadcast order.
    EXPECT_EQ(log, (Log{"logger syscolor", "panel logger syscolor"}));
    // ColorToRGB now resolves clBtnFace to the new red.
    EXPECT_EQ(ColorToRGB(clBtnFace), clRed);
    Application->ProcessMessages();
    EXPECT_GT(scope.Fake->PresentCount, presents);
    // S's face (inside its bevel) is now red on the screen.
    EXPECT_EQ(scope.Fake->Presented[static_cast<std::size_t>(5 * 200 + 5)], 0xFF0000u);
}

}
