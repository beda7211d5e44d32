// TShineSpeedButton's painting: the paint entry point and its three passes
// (background, glyph and caption, frame).

#include <cstdint>
#include <memory>

#include "components/shinebutton/ShineFrame.h"
#include "components/shinebutton/ShineGradient.h"
#include "components/shinebutton/TShineSpeedButton.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/graphics/TextDrawing.h"

namespace {

bool IsDownLook(TShineButtonState state)
{
    return state == sbsActiveDown || state == sbsDown;
}

bool IsLitLook(TShineButtonState state)
{
    return state == sbsActiveDown || state == sbsActiveUp;
}

// Whether a w x h piece at (x, y) comes near the client area. The layout
// wraps around at the integer limits, so an absurd Margin or Spacing can put
// a piece anywhere; a piece wholly outside would be clipped away, and leaving
// it out keeps the drawing's own arithmetic (the down shift, the relief and
// shadow copies, at most two pixels) far from those limits.
bool NearClient(const TRect& client, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    constexpr std::int64_t reach = 2;
    return x < client.Right + reach && x + w > client.Left - reach && y < client.Bottom + reach &&
           y + h > client.Top - reach;
}

}

TShineBtnColors* TShineSpeedButton::LookColors() const
{
    return IsDownLook(FState) ? FPressedColors.get() : FColors.get();
}

void TShineSpeedButton::Paint()
{
    if (!Enabled()) {
        FState = sbsDisabled;
        FMousePressed = false;
    }
    TCanvas* target = Canvas();
    if (FTransparent) {
        BackDraw(target);
        ImageDraw(target);
        FrameDraw(target);
        return;
    }
    // The whole picture is composed off screen and reaches the parent in
    // one opaque copy, so a half-painted button is never seen.
    TBitmap buffer;
    buffer.SetHandleType(bmDDB);
    buffer.SetWidth(Width());
    buffer.SetHeight(Height());
    TCanvas* canvas = buffer.Canvas();
    BackDraw(canvas);
    ImageDraw(canvas);
    FrameDraw(canvas);
    target->SetCopyMode(cmSrcCopy);
    target->Draw(0, 0, &buffer);
}

void TShineSpeedButton::BackDraw(TCanvas* canvas)
{
    if (FTransparent)
        return; // the parent has painted the area already
    const TShineBtnColors* colors = LookColors();
    const TRect client{0, 0, Width(), Height()};
    if (!colors->Gradation()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(colors->Color());
        canvas->FillRect(client);
        return;
    }
    std::unique_ptr<TBitmap> ramp = MakeGradientRamp(
        ColorToPixel(colors->Color()), ColorToPixel(colors->GradColor()), colors->GradVertical());
    canvas->SetCopyMode(cmSrcCopy);
    canvas->StretchDraw(client, ramp.get());
}

void TShineSpeedButton::FrameDraw(TCanvas* canvas)
{
    bool drawn = false;
    switch (FState) {
    case sbsActiveDown:
    case sbsActiveUp: drawn = FActiveFrame; break;
    case sbsDown: drawn = FDownFrame; break;
    case sbsUp:
    case sbsDisabled: drawn = FUpFrame; break;
    }
    if (!drawn)
        return;
    const TShineBtnColors* colors = LookColors();
    TShineFrameColors frame;
    frame.Highlight = colors->Highlight();
    frame.Shadow = colors->Shadow();
    frame.DarkShadow = colors->DarkShadow();
    // The enclosed outline is the up set's dark shadow in every look.
    frame.Outline = FColors->DarkShadow();
    DrawShineFrame(*canvas, TRect{0, 0, Width(), Height()}, FFrameType, frame, IsDownLook(FState));
}

void TShineSpeedButton::ImageDraw(TCanvas* canvas)
{
    // The canvas takes a copy of the font's attributes; the button's own
    // fonts are never changed by the colours set below.
    canvas->SetFont(IsLitLook(FState) ? FActiveFont.get() : FFont.get());

    TBitmap* image = PreparedStateGlyph();
    TPoint pt;
    TRect rect;
    CalcDrawPosition(canvas, pt, rect);
    const bool down = IsDownLook(FState);
    const TRect client{0, 0, Width(), Height()};

    if (image && NearClient(client, pt.X, pt.Y, image->Width(), image->Height())) {
        if (down) {
            pt.X += 1;
            pt.Y += 1;
        }
        if (FState == sbsDisabled && FDisabledImage == diDefault) {
            // The edge mask twice: a highlight copy one pixel lower right,
            // then the shadow at the glyph's place. Only the mask's set
            // pixels take the brush; the glyph's inside shows the background.
            const int w = image->Width();
            const int h = image->Height();
            auto relief = [&](TColor color, int x, int y) {
                canvas->Brush()->SetStyle(bsSolid);
                canvas->Brush()->SetColor(color);
                canvas->SetTextColor(clBlack);
                canvas->SetBkColor(clWhite);
                canvas->BitBlt(x, y, w, h, image->Canvas(), 0, 0, cmBrushOnSourceBits);
            };
            relief(FDisabledHighlight, pt.X + 1, pt.Y + 1);
            relief(FDisabledShadow, pt.X, pt.Y);
        } else {
            canvas->Brush()->SetStyle(bsClear);
            canvas->Draw(pt.X, pt.Y, image);
        }
    }

    // A caption rectangle that wrapped around is empty, and draws nothing.
    if (Caption().empty() || rect.IsEmpty() ||
        !NearClient(client, rect.Left, rect.Top, std::int64_t{rect.Right} - rect.Left,
            std::int64_t{rect.Bottom} - rect.Top))
        return;
    if (down)
        OffsetRect(rect, 1, 1);
    canvas->Brush()->SetStyle(bsClear);
    TFont* font = canvas->Font();
    auto draw = [&](int dx, int dy) {
        OffsetRect(rect, dx, dy);
        DrawTextA(canvas, Caption(), rect, DT_CENTER | DT_VCENTER);
        OffsetRect(rect, -dx, -dy);
    };
    if (FState == sbsDisabled) {
        font->SetColor(FDisabledHighlight);
        draw(1, 1);
        font->SetColor(FDisabledShadow);
        draw(0, 0);
        return;
    }
    const TColor face = font->Color();
    if (FFontShadow != clNone) {
        font->SetColor(FFontShadow);
        draw(1, 1);
    }
    if (FFontHighlight != clNone) {
        font->SetColor(FFontHighlight);
        draw(-1, -1);
    }
    font->SetColor(face);
    draw(0, 0);
}
