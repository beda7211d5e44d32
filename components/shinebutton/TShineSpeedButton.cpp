#include "components/shinebutton/TShineSpeedButton.h"

#include "components/shinebutton/GlyphCaptionLayout.h"
#include "components/shinebutton/StateGlyphEffects.h"
#include "platform/controls/TTimer.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/graphics/TextDrawing.h"

namespace {

constexpr unsigned ActiveButtonPollMs = 200;

// The longest side of a glyph a form may give the button. A glyph is drawn
// inside the button, and 4096 pixels is more than the width of a 4K screen,
// so no button can show more; a glyph at the bound takes 64 MiB as 32-bit
// pixels, and the button keeps it and at most one state image made from it.
constexpr int MaxGlyphSide = 4096;

}

const TClassInfo& TShineSpeedButton::StaticClassInfo()
{
    using S = TShineSpeedButton;
    auto flag = [](void (S::*set)(bool)) { return [set](S& s, std::int64_t v) { (s.*set)(v != 0); }; };
    auto color = [](void (S::*set)(TColor)) {
        return [set](S& s, std::int64_t v) { (s.*set)(static_cast<TColor>(v)); };
    };
    auto integer = [](void (S::*set)(int)) { return [set](S& s, std::int64_t v) { (s.*set)(static_cast<int>(v)); }; };
    static const TClassInfo info =
        TClassBuilder<S>("TShineSpeedButton", TGraphicControl::StaticClassInfo())
            .Creatable()
            .Int("GroupIndex", &S::GroupIndex, integer(&S::SetGroupIndex), 0)
            .Bool("Down", &S::Down, flag(&S::SetDown), false)
            .Bool("ClickDownHook", &S::ClickDownHook, flag(&S::SetClickDownHook), false)
            .Bool("AccelCharDown", &S::AccelCharDown, flag(&S::SetAccelCharDown), false)
            .Enum(
                "FrameType", FrameTypeIdents(), &S::FrameType,
                [](S& s, std::int64_t v) { s.SetFrameType(static_cast<TFrameType>(v)); }, ftNormalFrame)
            .Bool("Transparent", &S::Transparent, flag(&S::SetTransparent), false)
            .Bool("ActiveFrame", &S::ActiveFrame, flag(&S::SetActiveFrame), true)
            .Bool("UpFrame", &S::UpFrame, flag(&S::SetUpFrame), true)
            .Bool("DownFrame", &S::DownFrame, flag(&S::SetDownFrame), true)
            .Enum(
                "ActiveImage", ActiveImageTypeIdents(), &S::ActiveImage,
                [](S& s, std::int64_t v) { s.SetActiveImage(static_cast<TActiveImageType>(v)); }, aiFrameLight)
            .Enum(
                "DisabledImage", DisabledImageTypeIdents(), &S::DisabledImage,
                [](S& s, std::int64_t v) { s.SetDisabledImage(static_cast<TDisabledImageType>(v)); }, diDefault)
            .Int("DisabledHighlight", &S::DisabledHighlight, color(&S::SetDisabledHighlight), clBtnHighlight,
                &ColorIdents())
            .Int("DisabledShadow", &S::DisabledShadow, color(&S::SetDisabledShadow), clBtnShadow, &ColorIdents())
            .Object("Colors", &S::Colors)
            .Object("PressedColors", &S::PressedColors)
            .Int("ShineColor", &S::ShineColor, color(&S::SetShineColor), clYellow, &ColorIdents())
            .Object("Font", &S::Font)
            .Int("FontHighlight", &S::FontHighlight, color(&S::SetFontHighlight), clNone, &ColorIdents())
            .Int("FontShadow", &S::FontShadow, color(&S::SetFontShadow), clNone, &ColorIdents())
            .Object("ActiveFont", &S::ActiveFont)
            .Bool("AllowAllUp", &S::AllowAllUp, flag(&S::SetAllowAllUp), false)
            .Enum(
                "Layout", ButtonLayoutIdents(), &S::Layout,
                [](S& s, std::int64_t v) { s.SetLayout(static_cast<TButtonLayout>(v)); }, blGlyphLeft)
            .Int("Margin", &S::Margin, integer(&S::SetMargin), -1)
            .Int("Spacing", &S::Spacing, integer(&S::SetSpacing), 4)
            .Object("Glyph", &S::Glyph)
            .Event("OnMouseEnter", &S::OnMouseEnter)
            .Event("OnMouseLeave", &S::OnMouseLeave)
            .Publish("Action", "Align", "Anchors", "BiDiMode", "Caption", "Constraints", "Enabled", "ParentBiDiMode")
            .Publish("ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove")
            .Publish("OnMouseUp")
            .Build();
    return info;
}

// Every colour and font is given its value before its change event is
// hooked, so construction notifies nobody.
TShineSpeedButton::TShineSpeedButton(TComponent* owner) : TGraphicControl(owner)
{
    // No csClickEvents (the button clicks itself) and no csSetCaption (the
    // caption is not taken from the name).
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);

    FColors = std::make_unique<TShineBtnColors>();
    FColors->SetColor(clBtnFace);
    FColors->OnChange = TNotifyEvent(this, &TShineSpeedButton::FontsAndColorsOnChange);
    FPressedColors = std::make_unique<TShineBtnColors>();
    FPressedColors->SetColor(clBtnHighlight);
    FPressedColors->OnChange = TNotifyEvent(this, &TShineSpeedButton::FontsAndColorsOnChange);
    FFont = std::make_unique<TFont>();
    FFont->SetColor(clBtnText);
    FFont->OnChange = TNotifyEvent(this, &TShineSpeedButton::FontsAndColorsOnChange);
    FActiveFont = std::make_unique<TFont>();
    FActiveFont->SetColor(clHighlight);
    FActiveFont->OnChange = TNotifyEvent(this, &TShineSpeedButton::FontsAndColorsOnChange);
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TShineSpeedButton::GlyphOnChange);
    FGlyph->SetTransparentColor(clOlive);
    FGlyph->SetStreamMaxSide(MaxGlyphSide);

    SetBounds(Left(), Top(), 25, 25);

    FActiveButtonTimer = new TTimer(this);
    FActiveButtonTimer->SetInterval(ActiveButtonPollMs);
    FActiveButtonTimer->SetEnabled(false);
    FActiveButtonTimer->OnTimer = TNotifyEvent(this, &TShineSpeedButton::ActiveButtonTimerOnTimer);
}

TShineSpeedButton::~TShineSpeedButton()
{
    delete FActiveButtonTimer; // first: nothing may tick into a half-destroyed button
    FActiveButtonTimer = nullptr;
    FStateGlyph.reset();
    FGlyph.reset();
    FColors.reset();
    FPressedColors.reset();
    FFont.reset();
    FActiveFont.reset();
}

void TShineSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
}

template <class T> void TShineSpeedButton::Write(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Invalidate();
}

// A button without a group never becomes Down by a write, and the Down
// member of a group without AllowAllUp is released only by another member
// becoming Down. An accepted write announces the button to its group.
void TShineSpeedButton::SetDown(bool value)
{
    if (value == FDown || FGroupIndex == 0)
        return;
    if (!FAllowAllUp && FDown)
        return;
    FDown = value;
    GroupUpdateStatus(FGroupIndex);
    FState = FDown ? sbsDown : sbsUp;
    Repaint();
}
void TShineSpeedButton::SetAllowAllUp(bool value)
{
    if (value == FAllowAllUp)
        return;
    FAllowAllUp = value;
    GroupUpdateStatus(FGroupIndex);
}
void TShineSpeedButton::SetGroupIndex(int value)
{
    if (value != FGroupIndex)
        GroupUpdateStatus(value);
}

void TShineSpeedButton::SetClickDownHook(bool value)
{
    Write(FClickDownHook, value);
}
void TShineSpeedButton::SetAccelCharDown(bool value)
{
    Write(FAccelCharDown, value);
}
void TShineSpeedButton::SetFrameType(TFrameType value)
{
    Write(FFrameType, value);
}
void TShineSpeedButton::SetActiveFrame(bool value)
{
    Write(FActiveFrame, value);
}
void TShineSpeedButton::SetUpFrame(bool value)
{
    Write(FUpFrame, value);
}
void TShineSpeedButton::SetDownFrame(bool value)
{
    Write(FDownFrame, value);
}
void TShineSpeedButton::SetActiveImage(TActiveImageType value)
{
    Write(FActiveImage, value);
}
void TShineSpeedButton::SetDisabledImage(TDisabledImageType value)
{
    Write(FDisabledImage, value);
}
void TShineSpeedButton::SetDisabledHighlight(TColor value)
{
    Write(FDisabledHighlight, value);
}
void TShineSpeedButton::SetDisabledShadow(TColor value)
{
    Write(FDisabledShadow, value);
}
void TShineSpeedButton::SetShineColor(TColor value)
{
    Write(FShineColor, value);
}
void TShineSpeedButton::SetLayout(TButtonLayout value)
{
    Write(FLayout, value);
}
void TShineSpeedButton::SetMargin(int value)
{
    Write(FMargin, value);
}
void TShineSpeedButton::SetSpacing(int value)
{
    Write(FSpacing, value);
}

void TShineSpeedButton::SetFontHighlight(TColor value)
{
    FFontHighlight = value;
    Invalidate();
}

void TShineSpeedButton::SetFontShadow(TColor value)
{
    FFontShadow = value;
    Invalidate();
}

void TShineSpeedButton::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    if (value)
        SetControlStyle(ControlStyle() & ~csOpaque);
    else
        SetControlStyle(ControlStyle() | csOpaque);
    Invalidate();
}

// The button's own colour sets take the values; the repaint comes from their OnChange.
void TShineSpeedButton::SetColors(TShineBtnColors* value)
{
    FColors->Assign(value);
}
void TShineSpeedButton::SetPressedColors(TShineBtnColors* value)
{
    FPressedColors->Assign(value);
}

void TShineSpeedButton::SetFont(TFont* value)
{
    if (!value)
        return;
    FFont->Assign(value);
    Invalidate();
}

void TShineSpeedButton::SetActiveFont(TFont* value)
{
    if (!value)
        return;
    FActiveFont->Assign(value);
    Invalidate();
}

void TShineSpeedButton::SetGlyph(TBitmap* value)
{
    FStateGlyphValid = false;
    FGlyph->OnChange.Clear();
    if (value) {
        FGlyph->Assign(value);
        FGlyph->OnChange = TNotifyEvent(this, &TShineSpeedButton::GlyphOnChange);
        GlyphOnChange(FGlyph.get());
    } else {
        FGlyph->FreeImage();
        FGlyph->SetWidth(0);
        FGlyph->SetHeight(0);
        FGlyph->OnChange = TNotifyEvent(this, &TShineSpeedButton::GlyphOnChange);
    }
    Invalidate();
}

// Keeps the glyph a 32-bit device-independent bitmap. The conversion fires
// the bitmap's OnChange again, which re-enters here and finds nothing left
// to convert.
void TShineSpeedButton::GlyphOnChange(TObject*)
{
    FStateGlyphValid = false;
    FGlyph->SetHandleType(bmDIB);
    FGlyph->SetPixelFormat(pf32bit);
    Invalidate();
}

void TShineSpeedButton::FontsAndColorsOnChange(TObject*)
{
    Invalidate();
}

void TShineSpeedButton::CalcDrawPosition(TCanvas* canvas, TPoint& glyphPos, TRect& textRect)
{
    const TSize glyph = FGlyph->Empty() ? TSize{} : TSize{FGlyph->Width(), FGlyph->Height()};
    TRect measured{0, 0, ClientWidth(), 0};
    DrawTextA(canvas, Caption(), measured, DT_CALCRECT);
    const TSize caption{measured.Right - measured.Left, measured.Bottom - measured.Top};
    const TGlyphCaptionPlaces places = LayoutGlyphAndCaption(
        {ClientWidth(), ClientHeight()}, glyph, caption, !Caption().empty(), FLayout, FMargin, FSpacing);
    glyphPos = places.Glyph;
    textRect = places.Caption;
}

std::unique_ptr<TBitmap> TShineSpeedButton::CreateStateGlyph()
{
    if (FGlyph->Empty())
        return nullptr;
    // The glyph is kept 32-bit; a copy in that format stands in should it
    // ever be otherwise, so that the effects can read its rows.
    TBitmap* source = FGlyph.get();
    std::unique_ptr<TBitmap> converted;
    if (FGlyph->PixelFormat() != pf32bit && FGlyph->PixelFormat() != pfDevice) {
        converted = std::make_unique<TBitmap>();
        converted->Assign(FGlyph.get());
        converted->SetPixelFormat(pf32bit);
        source = converted.get();
    }
    const int h = source->Height();
    const std::uint32_t key = static_cast<const std::uint32_t*>(source->ScanLine(h - 1))[0] & 0x00FFFFFF;

    auto result = std::make_unique<TBitmap>();
    result->Assign(source);
    const std::uint32_t shine = ColorToPixel(FShineColor);
    const std::uint32_t face = ColorToPixel(FColors->Color());
    bool edgeMask = false;
    switch (FState) {
    case sbsDown:
    case sbsUp: break;
    case sbsActiveDown:
    case sbsActiveUp:
        switch (FActiveImage) {
        case aiNormal: break;
        case aiXorLight: ApplyColorEffect(*result, key, TColorEffect::Xor, shine); break;
        case aiHalfLight: ApplyColorEffect(*result, key, TColorEffect::Half, shine); break;
        case aiQuaterLight: ApplyColorEffect(*result, key, TColorEffect::Quarter, shine); break;
        case aiAddLight: ApplyColorEffect(*result, key, TColorEffect::Add, shine); break;
        case aiFrameLight: ApplyHalo(*result, *source, key, shine, false); break;
        case aiFrameLight2: ApplyHalo(*result, *source, key, shine, true); break;
        case aiMaskLight: ApplyMask(*result, key, shine); break;
        }
        break;
    case sbsDisabled:
        switch (FDisabledImage) {
        case diDefault:
            MakeEdgeMask(*result, *source);
            edgeMask = true;
            break;
        case diGrayscale: ApplyColorEffect(*result, key, TColorEffect::Grayscale, 0); break;
        case diAlphaHalfTrans: ApplyColorEffect(*result, key, TColorEffect::Half, face); break;
        case diAlphaQuaterTrans: ApplyColorEffect(*result, key, TColorEffect::Quarter, face); break;
        case diMaskTrans: ApplyMask(*result, key, key); break;
        }
        break;
    }

    // The key colour stays the transparent colour. Taking it from the
    // result's bottom-left pixel instead would go wrong whenever a halo
    // reaches that corner: the halo would turn transparent and the whole
    // background opaque. The edge mask is transparent where it is black.
    result->SetHandleType(bmDDB);
    result->SetTransparentColor(edgeMask ? clBlack : PixelWordToColor(key));
    result->SetTransparent(true);
    return result;
}

TShineSpeedButton::TStateGlyphKey TShineSpeedButton::StateGlyphKey() const
{
    return {FState, FActiveImage, FDisabledImage, FShineColor, FColors->Color()};
}

TBitmap* TShineSpeedButton::PreparedStateGlyph()
{
    const TStateGlyphKey key = StateGlyphKey();
    if (!FStateGlyphValid || !(key == FStateGlyphKey)) {
        FStateGlyphValid = false;
        FStateGlyph.reset(); // the old one goes before the new one is made
        FStateGlyph = CreateStateGlyph();
        FStateGlyphKey = key;
        FStateGlyphValid = true;
    }
    return FStateGlyph.get();
}
