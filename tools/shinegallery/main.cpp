// shinegallery: a window showing the shine button in every frame style,
// background, glyph effect, caption decoration and layout, two groups (one
// with a class-library speed button in it) and a button that disables and
// enables the background row; all of it live under the mouse.
//
//   shinegallery
//
// The form comes from resources/ShineGallery.txt. Buttons with Tag 1 get
// the gallery's own glyph, drawn here; Tag 2 marks the row that the Toggle
// button switches. With no display it runs headless and has nothing to show.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "components/shinebutton/ShineSpdBtn.h"
#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TButton.h"
#include "platform/controls/TForm.h"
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

}

class TShineGalleryForm : public TForm {
    RUPINAKO_CLASS(TShineGalleryForm)
public:
    explicit TShineGalleryForm(TComponent* owner);
    void ToggleClick(TObject* sender);
};

const TClassInfo& TShineGalleryForm::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TShineGalleryForm>("TShineGalleryForm", TForm::StaticClassInfo())
                                       .Method("ToggleClick", &TShineGalleryForm::ToggleClick)
                                       .Build();
    return info;
}

TShineGalleryForm::TShineGalleryForm(TComponent* owner) : TForm(owner)
{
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

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::fputs(std::strcmp(argv[1], "--help") == 0 ? "usage: shinegallery\nShows the shine button gallery window.\n"
                                                       : "usage: shinegallery\n",
            std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 1;
    }
    SetDisplayBackEnd(CreateDisplayBackEnd());
    RegisterControlClasses();
    ShineSpdBtn::Register();
    RegisterClass(TShineGalleryForm::StaticClassInfo());
    try {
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
