// shinegallery: a window showing the shine button in every frame style,
// background, glyph effect, caption decoration and layout, two groups (one
// with a class-library speed button in it), a button that disables and
// enables the background row, a top-aligned tool row whose two Run buttons
// share one action (running it rests both for a second), hints and a row
// with the hand cursor; all of it live under the mouse.
//
//   shinegallery [FORM]
//
// The form comes from resources/ShineGallery.txt, or from the text form
// FORM: any form of controls of the class library and shine buttons, read
// as the gallery's form (event bindings to methods the gallery does not
// have are left out). Buttons with Tag 1 get the gallery's own glyph, drawn
// here; Tag 2 marks the row that the Toggle button switches. Errors go to
// standard error as "shinegallery: ..." with exit status 1. With no display
// it has nothing to show and says so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "components/shinebutton/ShineSpdBtn.h"
#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "platform/controls/ControlClasses.h"
#include "platform/classes/TFormObject.h"
#include "platform/classes/TReader.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/TAction.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TButton.h"
#include "platform/controls/TForm.h"
#include "platform/controls/TTimer.h"
#include "platform/os/ReadWholeFile.h"
#include "platform/display/DisplayFactory.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/rtl/Exception.h"

namespace {

// A 16 x 16 glyph: a two-colour diamond with a dark rim on the olive key
// colour, so that every glyph effect has edges, a face and a key to work on.
void DrawGalleryGlyph(TBitmap& glyph)
{
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.Canvas();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d = std::abs(x - 7) + std::abs(y - 7);
            TColor color = clOlive;
            if (d <= 7)
                color = d == 7 ? RGB(40, 40, 120) : y < 7 ? RGB(250, 120, 40) : RGB(200, 40, 60);
            c->SetPixels(x, y, color);
        }
}

// The form given on the command line, read in place of the gallery's own.
const TFormObject* gGivenForm = nullptr;

// Leaves out the event bindings that name methods the class does not have.
void DropForeignEvents(TFormObject& object, const TClassInfo& info)
{
    std::vector<TFormProperty> kept;
    for (TFormProperty& p : object.Properties)
        if (!p.IsEventBinding() || info.FindMethod(p.Value.Text))
            kept.push_back(std::move(p));
    object.Properties = std::move(kept);
    for (TFormObject& child : object.Children)
        DropForeignEvents(child, info);
}

}

class TShineGalleryForm : public TForm {
    RUPINAKO_CLASS(TShineGalleryForm)
public:
    explicit TShineGalleryForm(TComponent* owner);
    void ToggleClick(TObject* sender);
    void RunActionExecute(TObject* sender);
    void RestTimerTimer(TObject* sender);

    TAction* RunAction = nullptr;
    TTimer* RestTimer = nullptr;
};

const TClassInfo& TShineGalleryForm::StaticClassInfo()
{
    using G = TShineGalleryForm;
    static const TClassInfo info = TClassBuilder<G>("TShineGalleryForm", TForm::StaticClassInfo())
                                       .Method("ToggleClick", &G::ToggleClick)
                                       .Method("RunActionExecute", &G::RunActionExecute)
                                       .Method("RestTimerTimer", &G::RestTimerTimer)
                                       .Field("RunAction", &G::RunAction)
                                       .Field("RestTimer", &G::RestTimer)
                                       .Build();
    return info;
}

TShineGalleryForm::TShineGalleryForm(TComponent* owner) : TForm(owner)
{
    if (gGivenForm)
        ReadComponentTree(*gGivenForm, this);
    else
        InitInheritedComponent();
    TBitmap glyph;
    DrawGalleryGlyph(glyph);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TShineSpeedButton*>(Components(i)); button && button->Tag() == 1)
            button->SetGlyph(&glyph);
}

void TShineGalleryForm::ToggleClick(TObject* sender)
{
    bool enable = false;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TShineSpeedButton*>(Components(i)); button && button->Tag() == 2) {
            enable = !button->Enabled();
            button->SetEnabled(enable);
        }
    if (auto* toggle = dynamic_cast<TButton*>(sender))
        toggle->SetCaption(enable ? "Disable row 2" : "Enable row 2");
}

// Running the action rests it (and so both its buttons) for a second.
void TShineGalleryForm::RunActionExecute(TObject* sender)
{
    if (auto* action = dynamic_cast<TAction*>(sender))
        action->SetEnabled(false);
    if (RestTimer) {
        RestTimer->SetEnabled(false);
        RestTimer->SetEnabled(true);
    }
}

void TShineGalleryForm::RestTimerTimer(TObject*)
{
    RestTimer->SetEnabled(false);
    if (RunAction)
        RunAction->SetEnabled(true);
}

int main(int argc, char** argv)
{
    const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    if (help || argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fputs("usage: shinegallery [FORM]\nShows the shine button gallery window, or the text form FORM.\n",
                   help ? stdout : stderr);
        return help ? 0 : 1;
    }
    SetDisplayBackEnd(CreateDisplayBackEnd());
    RegisterControlClasses();
    ShineSpdBtn::Register();
    RegisterClass(TShineGalleryForm::StaticClassInfo());
    TFormObject given;
    try {
        if (argc == 2) {
            std::string text;
            ReadWholeFile(argv[1], SIZE_MAX, text);
            given = ParseTextForm(text);
            given.ClassName = "TShineGalleryForm";
            DropForeignEvents(given, TShineGalleryForm::StaticClassInfo());
            gGivenForm = &given;
        }
        Application->Initialize();
        Application->SetTitle("Shine button gallery");
        TShineGalleryForm* form = nullptr;
        Application->CreateForm<TShineGalleryForm>(form);
        if (Display().IsHeadless()) {
            std::fputs("shinegallery: no display to show the gallery on\n", stderr);
            return 1;
        }
        Application->Run();
    } catch (const Exception& e) {
        std::fprintf(stderr, "shinegallery: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
