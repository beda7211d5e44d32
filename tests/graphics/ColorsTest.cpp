/*
 * Tests the colour helpers: system colours resolve through a table of entries, pixel words reorder
 * the bytes, identifiers convert both ways, and the table can be changed and reset. The
 * SystemColors test changes that shared table and resets it before it ends.
 */
#include "platform/graphics/Colors.h"

#include <gtest/gtest.h>

TEST(ColorsTest, SystemColoursResolveThroughTheTableOthersPassThrough)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(SystemColorBit | 200), clBlack);   // no such entry
    for (TColor c : {clRed, clNone, clDefault, clOlive, static_cast<TColor>(0x00123456)})
        EXPECT_EQ(ColorToRGB(c), c);
}

TEST(ColorsTest, PixelWordsSwapRedAndBlueAndDropTheTopByte)
{
    EXPECT_EQ(ColorToPixelWord(clBlue), 0x000000FFu);
    EXPECT_EQ(ColorToPixelWord(clYellow), 0x00FFFF00u);
    EXPECT_EQ(ColorToPixelWord(clNone), 0x00FFFFFFu);
    // clBtnFace first resolves to RGB(212, 208, 200), that is D4 D0 C8, then reordered into
    // 0x00D4D0C8.
    EXPECT_EQ(ColorToPixelWord(clBtnFace), 0x00D4D0C8u);
    // The top byte 0xAA is dropped and the outer two of the other three bytes swap: 0x123456
    // becomes 0x563412.
    EXPECT_EQ(PixelWordToColor(0xAA123456), static_cast<TColor>(0x00563412));
}

TEST(ColorsTest, IdentifiersNameTheColoursBothWays)
{
    std::string name;
    ASSERT_TRUE(ColorToIdent(clWindowText, name));
    EXPECT_EQ(name, "clWindowText");
    ASSERT_TRUE(ColorToIdent(clSilver, name));
    EXPECT_EQ(name, "clSilver");
    EXPECT_FALSE(ColorToIdent(0x123456, name));
    TColor c = 0;
    // Matching ignores case.
    ASSERT_TRUE(IdentToColor("CLWHITE", c));
    EXPECT_EQ(c, clWhite);
    ASSERT_TRUE(IdentToColor("clBtnFace", c));
    // A system colour's identifier gives its raw value, not the resolved RGB.
    EXPECT_EQ(c, static_cast<TColor>(0x8000000F));
    EXPECT_FALSE(IdentToColor("clPink", c));
}

TEST(SystemColors, EntriesChangeAllOrNothingAndResetToTheDefaults)
{
    const TColor face = GetSysColor(15);
    EXPECT_EQ(ColorToRGB(clBtnFace), face);
    const int good[] = {15, 16};
    const int mixed[] = {15, -1};
    const TColor values[] = {clRed, static_cast<TColor>(0x7F00FF00)};
    // One bad index, or a null index list, rejects the whole store and leaves entry 15 unchanged.
    EXPECT_FALSE(StoreSysColors(2, mixed, values));
    EXPECT_FALSE(StoreSysColors(1, nullptr, values));
    EXPECT_EQ(GetSysColor(15), face);
    EXPECT_TRUE(StoreSysColors(2, good, values));
    EXPECT_EQ(ColorToRGB(clBtnFace), clRed);
    EXPECT_EQ(ColorToRGB(clBtnShadow), clLime);   // the top byte is dropped
    EXPECT_EQ(GetSysColor(31), clBlack);
    // Restores the defaults, so that tests expecting clBtnFace's default RGB still pass after this
    // one.
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), face);
}
