/*
 * Tests for the shine speed button on its own, without a form. They cover its defaults, which
 * property writes repaint it, how colour sets, fonts and glyphs are copied into objects the button
 * owns, how its timer is torn down, and how it is registered on the palette. The probe's
 * Invalidations counter counts repaint requests; tests read it after each write and sometimes
 * reset it to zero before the write they check.
 */
#include "components/shinebutton/TShineSpeedButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/rtl/Exception.h"
#include "tests/components/shinebutton/ProbeButton.h"

namespace {

// A button built with no owner: each default is checked, and Invalidations must still be zero, so
// building a button never asks for a repaint.
TEST(ShineSpeedButton, NewButtonDefaults)
{
    TProbeButton b;
    EXPECT_EQ(b.Width(), 25);
    EXPECT_EQ(b.Height(), 25);
    EXPECT_EQ(b.Caption(), "");
    EXPECT_EQ(b.State(), sbsUp);
    EXPECT_EQ(b.ControlStyle(), csCaptureMouse | csOpaque | csDoubleClicks);
    ASSERT_NE(b.Timer(), nullptr);
    EXPECT_FALSE(b.Timer()->Enabled());
    EXPECT_EQ(b.Timer()->Interval(), 200u);
    // The timer is owned by the button, and that ownership is what the timer-teardown test below
    // depends on.
    EXPECT_EQ(b.Timer()->Owner(), &b);
    EXPECT_EQ(b.Colors()->Color(), clBtnFace);
    EXPECT_EQ(b.PressedColors()->Color(), clBtnHighlight);
    EXPECT_NE(b.Colors(), b.PressedColors());
    EXPECT_EQ(b.Font()->Color(), clBtnText);
    EXPECT_EQ(b.ActiveFont()->Color(), clHighlight);
    // The button's Font() is its own object, separate from the control's font, so the caption
    // colours and sizes set here never reach TControl's font.
    EXPECT_NE(b.Font(), b.TControl::Font()); // its own font hides the control's
    EXPECT_TRUE(b.Glyph()->Empty());
    EXPECT_EQ(b.Glyph()->TransparentColor(), clOlive);
    EXPECT_EQ(b.Glyph()->TransparentMode(), tmFixed);

    EXPECT_FALSE(b.Down());
    EXPECT_EQ(b.FrameType(), ftNormalFrame);
    EXPECT_FALSE(b.AllowAllUp());
    EXPECT_FALSE(b.ClickDownHook());
    EXPECT_FALSE(b.AccelCharDown());
    EXPECT_EQ(b.GroupIndex(), 0);
    EXPECT_EQ(b.Layout(), blGlyphLeft);
    EXPECT_EQ(b.Margin(), -1);
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_FALSE(b.Transparent());
    EXPECT_TRUE(b.ActiveFrame());
    EXPECT_TRUE(b.UpFrame());
    EXPECT_TRUE(b.DownFrame());
    EXPECT_EQ(b.ActiveImage(), aiFrameLight);
    EXPECT_EQ(b.DisabledImage(), diDefault);
    EXPECT_EQ(b.DisabledShadow(), clBtnShadow);
    EXPECT_EQ(b.DisabledHighlight(), clBtnHighlight);
    EXPECT_EQ(b.ShineColor(), clYellow);
    EXPECT_EQ(b.FontHighlight(), clNone);
    EXPECT_EQ(b.FontShadow(), clNone);
    EXPECT_FALSE(Assigned(b.OnMouseEnter));
    EXPECT_FALSE(Assigned(b.OnMouseLeave));
    EXPECT_EQ(b.Invalidations, 0);
}

// Each case first writes the value a new button already has, which must not repaint. It then
// writes a different value, which repaints once, and writes that value again, which must not
// repaint a second time.
TEST(ShineSpeedButton, WritesInvalidateOnlyOnChange)
{
    using Write = std::function<void(TShineSpeedButton&)>;
    struct Case {
        const char* name;
        Write same; // writes the value a new button has
        Write changed; // writes another value
    };
    // Each "same" value must match what NewButtonDefaults expects. If a default changes, that case
    // would count a repaint and fail.
    const Case cases[] = {
        {"ClickDownHook", [](auto& b) { b.SetClickDownHook(false); }, [](auto& b) { b.SetClickDownHook(true); }},
        {"AccelCharDown", [](auto& b) { b.SetAccelCharDown(false); }, [](auto& b) { b.SetAccelCharDown(true); }},
        {"ActiveFrame", [](auto& b) { b.SetActiveFrame(true); }, [](auto& b) { b.SetActiveFrame(false); }},
        {"UpFrame", [](auto& b) { b.SetUpFrame(true); }, [](auto& b) { b.SetUpFrame(false); }},
        {"DownFrame", [](auto& b) { b.SetDownFrame(true); }, [](auto& b) { b.SetDownFrame(false); }},
        {"FrameType", [](auto& b) { b.SetFrameType(ftNormalFrame); }, [](auto& b) { b.SetFrameType(ftFlatFrame); }},
        {"ActiveImage", [](auto& b) { b.SetActiveImage(aiFrameLight); },
            [](auto& b) { b.SetActiveImage(aiMaskLight); }},
        {"DisabledImage", [](auto& b) { b.SetDisabledImage(diDefault); },
            [](auto& b) { b.SetDisabledImage(diGrayscale); }},
        {"DisabledHighlight", [](auto& b) { b.SetDisabledHighlight(clBtnHighlight); },
            [](auto& b) { b.SetDisabledHighlight(clWhite); }},
        {"DisabledShadow", [](auto& b) { b.SetDisabledShadow(clBtnShadow); },
            [](auto& b) { b.SetDisabledShadow(clBlack); }},
        {"ShineColor", [](auto& b) { b.SetShineColor(clYellow); }, [](auto& b) { b.SetShineColor(clRed); }},
        {"Layout", [](auto& b) { b.SetLayout(blGlyphLeft); }, [](auto& b) { b.SetLayout(blGlyphTop); }},
        {"Margin", [](auto& b) { b.SetMargin(-1); }, [](auto& b) { b.SetMargin(2); }},
        {"Spacing", [](auto& b) { b.SetSpacing(4); }, [](auto& b) { b.SetSpacing(-2); }},
        {"Transparent", [](auto& b) { b.SetTransparent(false); }, [](auto& b) { b.SetTransparent(true); }},
    };
    // A fresh button per case, so every case starts counting from zero.
    for (const Case& c : cases) {
        TProbeButton b;
        c.same(b);
        EXPECT_EQ(b.Invalidations, 0) << c.name;
        c.changed(b);
        EXPECT_EQ(b.Invalidations, 1) << c.name;
        c.changed(b);
        EXPECT_EQ(b.Invalidations, 1) << c.name << " written twice";
    }
    // The caption colours are stored and repainted even without a change.
    TProbeButton b;
    // Unlike the properties above, this write repaints even though clNone is already stored. The
    // next write counts a second repaint on top.
    b.SetFontShadow(clNone);
    EXPECT_EQ(b.Invalidations, 1);
    b.SetFontHighlight(clNone);
    EXPECT_EQ(b.Invalidations, 2);
    b.SetFontShadow(clBlack);
    EXPECT_EQ(b.FontShadow(), clBlack);
}

// Transparent takes csOpaque out of the control style and puts it back, and a repeated true write
// leaves the count at one.
TEST(ShineSpeedButton, TransparentTogglesOpaqueStyle)
{
    TProbeButton b;
    b.SetTransparent(true);
    EXPECT_EQ(b.ControlStyle(), csCaptureMouse | csDoubleClicks);
    b.SetTransparent(true);
    EXPECT_EQ(b.Invalidations, 1);
    b.SetTransparent(false);
    EXPECT_EQ(b.ControlStyle(), csCaptureMouse | csOpaque | csDoubleClicks);
}

// SetColors copies the other set's values into the button's own set. The pointer stays the same,
// and later changes to the source do not reach the copy.
TEST(ShineSpeedButton, ColourSetsAreCopiedNeverShared)
{
    TProbeButton a, b;
    b.Colors()->SetGradation(true);
    b.Colors()->SetGradColor(clRed);
    b.Colors()->SetColor(clWhite);
    TShineBtnColors* own = a.Colors();
    a.SetColors(b.Colors());
    EXPECT_EQ(a.Colors(), own);
    EXPECT_TRUE(a.Colors()->Gradation());
    EXPECT_EQ(a.Colors()->GradColor(), clRed);
    EXPECT_EQ(a.Colors()->Color(), clWhite);
    EXPECT_EQ(a.Invalidations, 2); // the colour set tells twice per assignment
    b.Colors()->SetColor(clBlack);
    EXPECT_EQ(a.Colors()->Color(), clWhite);
    a.PressedColors()->SetShadow(clBlack); // the hooked set repaints its button
    EXPECT_EQ(a.Invalidations, 3);

    // A null colour set is refused with EConvertError, and the pressed set keeps its default
    // colour, so the failed write changes nothing.
    EXPECT_THROW(a.SetPressedColors(nullptr), EConvertError);
    EXPECT_EQ(a.PressedColors()->Color(), clBtnHighlight);
}

// SetActiveFont copies attributes into the button's own font. SetFont(nullptr) is ignored without
// a repaint, and the own font stays hooked, so changing it repaints once.
TEST(ShineSpeedButton, FontsTakeAttributesAndIgnoreNone)
{
    TProbeButton b;
    TFont font;
    font.SetName("DejaVu Sans");
    font.SetHeight(-20);
    font.SetStyle(FontStyleBit(fsBold));
    TFont* own = b.ActiveFont();
    b.SetActiveFont(&font);
    EXPECT_EQ(b.ActiveFont(), own);
    EXPECT_EQ(b.ActiveFont()->Name(), "DejaVu Sans");
    EXPECT_EQ(b.ActiveFont()->Height(), -20);
    // Only at least one repaint is required, since copying a font may report several attribute
    // changes.
    EXPECT_GE(b.Invalidations, 1);
    b.Invalidations = 0;
    b.SetFont(nullptr);
    EXPECT_EQ(b.Invalidations, 0);
    EXPECT_EQ(b.Font()->Color(), clBtnText);
    b.Font()->SetHeight(-30);
    EXPECT_EQ(b.Invalidations, 1);
}

// A 24-bit bitmap with a pattern of colours.
void Fill24(TBitmap& bitmap, int w, int h)
{
    // The pixel format is set before the size, so the pixels are allocated as 24-bit. At (4, 2)
    // the colour is RGB(4*40, 2*60, 200), which is RGB(160, 120, 200).
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.Canvas()->SetPixels(x, y, RGB(x * 40, y * 60, 200));
}

// Whatever format it is given, the stored glyph comes out 32-bit with a DIB handle, and the pixel
// colours are kept. The source bitmap is left as it was.
TEST(ShineSpeedButton, GlyphIsAlwaysA32BitDib)
{
    TProbeButton b;
    TBitmap source;
    Fill24(source, 5, 3);
    b.SetGlyph(&source);
    EXPECT_EQ(b.Glyph()->Width(), 5);
    EXPECT_EQ(b.Glyph()->Height(), 3);
    EXPECT_EQ(b.Glyph()->PixelFormat(), pf32bit);
    EXPECT_EQ(b.Glyph()->HandleType(), bmDIB);
    EXPECT_EQ(b.Glyph()->Canvas()->Pixels(4, 2), RGB(160, 120, 200));
    EXPECT_EQ(source.PixelFormat(), pf24bit); // the given bitmap is not touched

    // Loading straight into the glyph converts through its change event.
    TProbeButton loaded;
    // Loading bypasses SetGlyph, so the conversion here comes only from the glyph's change event.
    // Pixel (1, 1) of the pattern is RGB(40, 60, 200).
    loaded.Glyph()->LoadFromBytes(source.SaveToBytes());
    EXPECT_EQ(loaded.Glyph()->PixelFormat(), pf32bit);
    EXPECT_EQ(loaded.Glyph()->HandleType(), bmDIB);
    EXPECT_EQ(loaded.Glyph()->Canvas()->Pixels(1, 1), RGB(40, 60, 200));
    loaded.Glyph()->SetPixelFormat(pf8bit); // any later change converts back
    EXPECT_EQ(loaded.Glyph()->PixelFormat(), pf32bit);

    b.Invalidations = 0;
    // Assigning null empties the glyph to 0 x 0 with one repaint. The glyph object stays in place
    // and still hooked, so resizing it again converts it to 32-bit.
    b.SetGlyph(nullptr);
    EXPECT_EQ(b.Glyph()->Width(), 0);
    EXPECT_EQ(b.Glyph()->Height(), 0);
    EXPECT_TRUE(b.Glyph()->Empty());
    EXPECT_EQ(b.Invalidations, 1);
    b.Glyph()->SetSize(2, 2); // still hooked
    EXPECT_EQ(b.Glyph()->PixelFormat(), pf32bit);
}

// The group properties are only stored here; no grouping behaviour between buttons is exercised.
TEST(ShineSpeedButton, GroupPropertiesStoreTheirValues)
{
    TProbeButton b;
    b.SetGroupIndex(3);
    b.SetDown(true);
    b.SetAllowAllUp(true);
    EXPECT_EQ(b.GroupIndex(), 3);
    EXPECT_TRUE(b.Down());
    EXPECT_TRUE(b.AllowAllUp());
}

TEST(ShineSpeedButton, DestroyingALitButtonStopsItsTimer)
{
    auto* b = new TProbeButton;
    b->Timer()->SetEnabled(true);
    // TimeToNextTimer(0) returns -1 here when no timer is pending, so deleting the button must
    // stop its running timer.
    EXPECT_NE(TTimer::TimeToNextTimer(0), -1);
    delete b;
    EXPECT_EQ(TTimer::TimeToNextTimer(0), -1);

    TComponent owner(nullptr); // an owned button goes with its owner
    // The button is owned by the owner's component list, and it is freed together with the owner
    // at the end of the scope.
    new TProbeButton(&owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
}

}

#include "components/shinebutton/ShineSpdBtnRegister.h"
#include "platform/classes/ComponentRegistry.h"

namespace {

// Registering twice must leave exactly one palette entry. The registered class info must also
// resolve by name and create a real TShineSpeedButton.
TEST(ShineSpeedButton, RegisterPutsItOnThePaletteOnce)
{
    ShineSpdBtn::Register();
    ShineSpdBtn::Register();
    const TPaletteEntry* entry = FindRegisteredComponent("TShineSpeedButton");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Page, "Rupinako");
    EXPECT_EQ(entry->Info, &TShineSpeedButton::StaticClassInfo());
    int count = 0;
    for (const TPaletteEntry& e : RegisteredComponents())
        count += e.ClassName == "TShineSpeedButton";
    EXPECT_EQ(count, 1);
    const TClassInfo* info = FindClass("TShineSpeedButton");
    ASSERT_EQ(info, &TShineSpeedButton::StaticClassInfo());
    std::unique_ptr<TComponent> made(info->Create(nullptr));
    EXPECT_NE(dynamic_cast<TShineSpeedButton*>(made.get()), nullptr);
}

}
