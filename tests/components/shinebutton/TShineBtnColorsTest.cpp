/*
 * Tests the colour set a shine button uses. It covers the initial values, an OnChange notice only
 * when a write changes a value, and Assign copying another set. It also covers refusal of any
 * other class in either direction, and ColorToPixel turning a colour into a pixel word. Listener
 * counts the notices and checks that each one comes from the set itself.
 */
#include "components/shinebutton/TShineBtnColors.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/TFont.h"
#include "platform/rtl/Exception.h"

namespace {

// Counts the change notifications of a colour set and checks their sender.
struct Listener {
    TShineBtnColors& Colors;
    int Count = 0;
    explicit Listener(TShineBtnColors& colors) : Colors(colors)
    {
        colors.OnChange = TNotifyEvent::FromFunction([this](TObject* sender) {
            EXPECT_EQ(sender, &Colors);
            ++Count;
        });
    }
};

bool SameValues(const TShineBtnColors& a, const TShineBtnColors& b)
{
    // Compares the seven values a set holds. OnChange is left out, so sets with different handlers
    // can still match.
    return a.Color() == b.Color() && a.Highlight() == b.Highlight() && a.Shadow() == b.Shadow() &&
        a.DarkShadow() == b.DarkShadow() && a.GradColor() == b.GradColor() && a.GradVertical() == b.GradVertical() &&
        a.Gradation() == b.Gradation();
}

TEST(ShineBtnColors, NewSetHoldsTheInitialValues)
{
    TShineBtnColors c;
    EXPECT_EQ(c.Color(), clBtnFace);
    EXPECT_EQ(c.Highlight(), clBtnHighlight);
    EXPECT_EQ(c.Shadow(), clBtnShadow);
    EXPECT_EQ(c.DarkShadow(), clWindowFrame);
    EXPECT_EQ(c.GradColor(), clBlue);
    EXPECT_FALSE(c.GradVertical());
    EXPECT_FALSE(c.Gradation());
    EXPECT_FALSE(Assigned(c.OnChange));
}

TEST(ShineBtnColors, AWriteNotifiesOnlyWhenTheValueChanges)
{
    TShineBtnColors c;
    Listener l(c);
    c.SetGradation(false);
    c.SetColor(clBtnFace);
    c.SetGradColor(clBlue);
    EXPECT_EQ(l.Count, 0);
    // 0x0000FF is a different value from clBlue, so this write counts. Each of the six writes
    // after it changes a value too, which brings the count to seven.
    c.SetGradColor(0x0000FF);
    EXPECT_EQ(l.Count, 1);
    c.SetHighlight(clWhite);
    c.SetShadow(clBlack);
    c.SetDarkShadow(clRed);
    c.SetGradVertical(true);
    c.SetGradation(true);
    c.SetColor(clYellow);
    EXPECT_EQ(l.Count, 7);
    c.OnChange.Clear();
    c.SetColor(clWhite); // nobody to tell: still stored
    EXPECT_EQ(c.Color(), clWhite);
}

TEST(ShineBtnColors, AssignCopiesAndNotifiesTwiceEvenWithoutADifference)
{
    TShineBtnColors source, target;
    source.SetGradation(true);
    source.SetGradColor(clRed);
    source.SetGradVertical(true);
    source.SetColor(clYellow);
    Listener sourceListener(source), targetListener(target);
    // Assign sends two notices to the target and none to the source, and sends both again when
    // nothing differs.
    target.Assign(&source);
    EXPECT_TRUE(SameValues(source, target));
    EXPECT_EQ(targetListener.Count, 2);
    EXPECT_EQ(sourceListener.Count, 0);
    target.Assign(&source); // identical now
    EXPECT_EQ(targetListener.Count, 4);

    TShineBtnColors silent; // no OnChange: copies quietly
    silent.Assign(&source);
    EXPECT_TRUE(SameValues(source, silent));
}

TEST(ShineBtnColors, AnythingButAColourSetIsRefused)
{
    TShineBtnColors c;
    Listener l(c);
    TShineBtnColors before;
    TFont font;
    try {
        c.Assign(&font);
        FAIL() << "a font was assigned";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "TFont を TShineBtnColors に代入できません");
    }
    // A null source is refused with the same exception.
    EXPECT_THROW(c.Assign(nullptr), EConvertError);
    // Into a font: the inherited path refuses, and the font stays as it was.
    c.SetColor(clRed);
    l.Count = 0;
    const TColor fontColor = font.Color();
    // Assigning the set into a font throws before the font's colour changes, and the set itself
    // sends no notice.
    EXPECT_THROW(font.Assign(&c), EConvertError);
    EXPECT_EQ(font.Color(), fontColor);
    EXPECT_EQ(l.Count, 0);
}

TEST(ShineBtnColors, ColorToPixelSwapsRedAndBlueAndResolvesSystemColours)
{
    struct Case {
        TColor color;
        std::uint32_t pixel;
    };
    // Pixel words put red high and blue low, so RGB(10,20,30) gives 0x0A141E. 0x12345678 loses its
    // top byte 0x12, and the remaining three bytes come out in reverse order as 0x785634. clNone
    // reads as white.
    const Case cases[] = {
        {clBlue, 0x000000FF},
        {clYellow, 0x00FFFF00},
        {clNone, 0x00FFFFFF},
        {static_cast<TColor>(0x12345678), 0x00785634}, // top byte dropped
        {RGB(10, 20, 30), 0x000A141E},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToPixel(c.color), c.pixel) << std::hex << c.color;
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(ColorToPixel(clBtnFace),
        static_cast<std::uint32_t>(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face)));
}

}
