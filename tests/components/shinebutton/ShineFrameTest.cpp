/*
 * Checks DrawShineFrame by painting each frame style on a small bitmap filled with one background
 * colour and reading the pixels back as letters, one letter per colour. Frame paints the frame and
 * turns the inner 6 x 5 pixels into strings, and it asserts that the outer ring stays background.
 * The cases compare those strings with expected pictures. An out-of-range style must leave the
 * whole rectangle as background.
 */
#include "components/shinebutton/ShineFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"

namespace {

// Letters of the pictures below, and the colours they stand for.
constexpr TColor Back = 0x00102030, Light = 0x00E0E0E0, Dark = 0x00606060, Darker = 0x00202020, Rim = 0x000000C0;

// Any letter but H, S, D and O, including 'B', maps to the background colour.
TColor ColorOf(char c)
{
    switch (c) {
    case 'H': return Light;
    case 'S': return Dark;
    case 'D': return Darker;
    case 'O': return Rim;
    default: return Back;
    }
}

// The frame of a 6 x 5 rectangle drawn at (1, 1) on an 8 x 7 bitmap, as
// letters; the ring around it must stay untouched.
std::vector<std::string> Frame(TFrameType style, bool sunken)
{
    TBitmap bitmap;
    bitmap.SetSize(8, 7);
    bitmap.Canvas()->Brush()->SetColor(Back);
    bitmap.Canvas()->FillRect({0, 0, 8, 7});
    // The right and bottom edges are exclusive here: {1, 1, 7, 6} covers columns 1 to 6 and rows 1
    // to 5, which is the 6 x 5 block the pictures show. The four colours are passed in the order
    // of the letters H, S, D, O.
    DrawShineFrame(*bitmap.Canvas(), {1, 1, 7, 6}, style, {Light, Dark, Darker, Rim}, sunken);
    std::vector<std::string> rows;
    for (int y = 0; y < 7; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const TColor c = bitmap.Canvas()->Pixels(x, y);
            const bool ring = x == 0 || y == 0 || x == 7 || y == 6;
            char letter = '?';
            // A pixel whose colour matches none of the five letters stays '?', so a stray colour
            // fails the comparison instead of passing as background.
            for (char l : std::string("BHSDO"))
                if (ColorOf(l) == c)
                    letter = l;
            // Ring pixels are checked and then skipped, so each row keeps only the six inner
            // columns.
            if (ring) {
                EXPECT_EQ(letter, 'B') << "outside the rectangle at " << x << "," << y;
                continue;
            }
            row += letter;
        }
        // Rows 0 and 6 lie wholly on the ring and come out empty; dropping them leaves the five
        // picture rows.
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

TEST(ShineFrame, EachStyleAndLookPaintsExactlyItsRuns)
{
    struct Case {
        TFrameType Style;
        bool Sunken;
        std::vector<std::string> Picture;
    };
    const Case cases[] = {
        {ftFlatFrame, false, {"HHHHHB", "HBBBBS", "HBBBBS", "HBBBBS", "BSSSSS"}},
        {ftFlatFrame, true, {"SSSSSB", "SBBBBH", "SBBBBH", "SBBBBH", "BHHHHH"}},
        {ftNormalFrame, false, {"HHHHHB", "HBBBSD", "HBBBSD", "HSSSSD", "BDDDDD"}},
        {ftNormalFrame, true, {"DDDDDB", "DSSSSH", "DSBBBH", "DSBBBH", "BHHHHH"}},
        // The outline is the Outline colour in both looks.
        {ftEnclosedFrame, false, {"OOOOOO", "OHHHBO", "OHBBSO", "OBSSSO", "OOOOOO"}},
        {ftEnclosedFrame, true, {"OOOOOO", "OSSSBO", "OSBBHO", "OBHHHO", "OOOOOO"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frame(c.Style, c.Sunken), c.Picture) << "style " << int(c.Style) << " sunken " << c.Sunken;
}

TEST(ShineFrame, AnUnknownStyleDrawsNothing)
{
    // The value 7 is cast from an integer outside the named styles.
    EXPECT_EQ(Frame(static_cast<TFrameType>(7), false),
        (std::vector<std::string>{"BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB"}));
}

}
