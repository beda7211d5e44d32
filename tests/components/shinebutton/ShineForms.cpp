/*
 * Builds shared fixtures for the shine button tests: a form whose Button1 has its shine properties
 * set away from their defaults, and whose Button2 is left as created. Alongside it come the lists
 * of property names each button is expected to store. The lookup helpers search a parsed form tree
 * depth-first by object name, so tests can compare stored names and values without walking the
 * tree. MakeTwoButtonForm registers the button class itself, so callers need no set-up.
 */
#include "tests/components/shinebutton/ShineForms.h"

#include "components/shinebutton/ShineSpdBtn.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"

// Builds a 16 x 16 24-bit bitmap. Pixels whose squared distance from (8, 8) is under 30 get a
// gradient colour and the rest are olive: (8, 8) gives RGB(128, 127, 90), while (0, 0), at 128, is
// olive. The bitmap is returned as saved bytes ready to load as a glyph.
std::string GlyphBmp()
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.Canvas()->SetPixels(
                x, y, (x - 8) * (x - 8) + (y - 8) * (y - 8) < 30 ? RGB(x * 16, 255 - y * 16, 90) : clOlive);
    return bitmap.SaveToBytes();
}

std::unique_ptr<TForm> MakeTwoButtonForm()
{
    // Registered first so the class is known when the form is streamed.
    ShineSpdBtn::Register();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    // Owned by the form, so the returned unique_ptr releases both buttons.
    auto* b = new TShineSpeedButton(form.get());
    b->SetName("Button1");
    b->SetParent(form.get());
    b->SetTag(5);
    b->SetBounds(8, 9, 90, 30);
    // GroupIndex is set before Down because a button keeps Down only as a member of a group.
    b->SetGroupIndex(2);
    b->SetDown(true);
    b->SetClickDownHook(true);
    b->SetAccelCharDown(true);
    b->SetFrameType(ftEnclosedFrame);
    b->SetTransparent(true);
    b->SetActiveFrame(false);
    b->SetUpFrame(false);
    b->SetDownFrame(false);
    b->SetActiveImage(aiMaskLight);
    b->SetDisabledImage(diMaskTrans);
    b->SetDisabledHighlight(clWhite);
    b->SetDisabledShadow(clBlack);
    b->Colors()->SetHighlight(clWhite);
    b->Colors()->SetShadow(clGray);
    b->Colors()->SetDarkShadow(clBlack);
    b->Colors()->SetGradColor(clRed);
    b->Colors()->SetGradVertical(true);
    b->Colors()->SetGradation(true);
    b->Colors()->SetColor(clYellow);
    b->PressedColors()->SetColor(clAqua);
    b->SetShineColor(clLime);
    b->Font()->SetName("DejaVu Sans");
    b->Font()->SetHeight(-14);
    b->Font()->SetStyle(FontStyleBit(fsBold));
    b->SetFontHighlight(clWhite);
    b->SetFontShadow(clGray);
    b->ActiveFont()->SetColor(clRed);
    b->SetAllowAllUp(true);
    b->SetLayout(blGlyphBottom);
    b->SetMargin(3);
    b->SetSpacing(7);
    b->Glyph()->LoadFromBytes(GlyphBmp());
    // The ampersand and the non-ASCII text exercise the accelerator prefix and UTF-8 in the stored
    // caption.
    b->SetCaption("&Go ルピナ");
    // Stays enabled: disabling a button releases it, and Down is stored too.
    b->SetVisible(false);

    // Only named and parented, so it stores just what a default button stores, listed in
    // UntouchedButtonProperties.
    auto* untouched = new TShineSpeedButton(form.get());
    untouched->SetName("Button2");
    untouched->SetParent(form.get());
    return form;
}

const std::vector<std::string>& ChangedButtonProperties()
{
    // Built once and returned by reference, in the class's published order. Font.Charset and
    // Font.Color appear although only the name, height and style were set.
    static const std::vector<std::string> names = {
        "Tag",
        "Left",
        "Top",
        "Width",
        "Height",
        "GroupIndex",
        "Down",
        "ClickDownHook",
        "AccelCharDown",
        "FrameType",
        "Transparent",
        "ActiveFrame",
        "UpFrame",
        "DownFrame",
        "ActiveImage",
        "DisabledImage",
        "DisabledHighlight",
        "DisabledShadow",
        "Colors.Highlight",
        "Colors.Shadow",
        "Colors.DarkShadow",
        "Colors.GradColor",
        "Colors.GradVertical",
        "Colors.Gradation",
        "Colors.Color",
        "PressedColors.Color",
        "ShineColor",
        "Font.Charset",
        "Font.Color",
        "Font.Height",
        "Font.Name",
        "Font.Style",
        "FontHighlight",
        "FontShadow",
        "ActiveFont.Charset",
        "ActiveFont.Color",
        "ActiveFont.Height",
        "ActiveFont.Name",
        "ActiveFont.Style",
        "AllowAllUp",
        "Layout",
        "Margin",
        "Spacing",
        "Glyph.Data",
        "Caption",
        "Visible",
    };
    return names;
}

namespace {

// Pre-order search that also matches the root itself; the first object with the name wins.
const TFormObject* FindObject(const TFormObject& form, const std::string& name)
{
    if (form.Name == name)
        return &form;
    for (const TFormObject& child : form.Children)
        if (const TFormObject* found = FindObject(child, name))
            return found;
    return nullptr;
}

}

// Returns names in stored order, or an empty list when no object has that name.
std::vector<std::string> PropertyNames(const TFormObject& form, const std::string& name)
{
    std::vector<std::string> names;
    if (const TFormObject* o = FindObject(form, name))
        for (const TFormProperty& p : o->Properties)
            names.push_back(p.Name);
    return names;
}

// Returns nullptr when either the object or the property is absent.
const TFormProperty* FindProperty(const TFormObject& form, const std::string& object, const std::string& property)
{
    if (const TFormObject* o = FindObject(form, object))
        for (const TFormProperty& p : o->Properties)
            if (p.Name == property)
                return &p;
    return nullptr;
}

const std::vector<std::string>& UntouchedButtonProperties()
{
    // A default button still stores its bounds, the two Color entries and every font subproperty.
    static const std::vector<std::string> untouched = {
        "Left",
        "Top",
        "Width",
        "Height",
        "Colors.Color",
        "PressedColors.Color",
        "Font.Charset",
        "Font.Color",
        "Font.Height",
        "Font.Name",
        "Font.Style",
        "ActiveFont.Charset",
        "ActiveFont.Color",
        "ActiveFont.Height",
        "ActiveFont.Name",
        "ActiveFont.Style",
    };
    return untouched;
}
