/*
 * Checks three things about labels: a label paints its colour over its bounds and clips its
 * caption to them, a transparent label lets the form colour show around the text, and a label read
 * from a text form gets its published properties. The paint fixture puts a 40 by 20 blue label at
 * (10, 10) on a 200 by 60 yellow form and repaints it. It then sorts every client pixel by whether
 * it lies inside that rectangle and whether it equals the form or label pixel word.
 */
#include "platform/controls/TLabel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/classes/TReader.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TForm.h"
#include "platform/graphics/TFont.h"
#include "tests/controls/FakeDisplay.h"

namespace {

constexpr std::uint32_t FormWord = 0x00FFFF00;    // clYellow
// Inside the label, any pixel that is neither this word nor FormWord counts as caption text.
constexpr std::uint32_t LabelWord = 0x000000FF;   // clBlue as a pixel word

class LabelPaint : public ::testing::Test {
protected:
    ControlsTestScope scope;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TLabel* label = nullptr;

    void SetUp() override
    {
        form->SetClientWidth(200);
        form->SetClientHeight(60);
        form->SetColor(clYellow);
        label = new TLabel(form.get());
        label->SetParent(form.get());
        label->SetBounds(10, 10, 40, 20);
        label->SetColor(clBlue);
        label->Font()->SetColor(clBlack);
        // The black text differs from both pixel words, so every glyph pixel lands in Text rather
        // than Background or FormInside.
        label->Font()->SetHeight(-14);
    }

    std::uint32_t At(int x, int y) const { return form->ClientPixels()[y * form->ClientWidth() + x]; }
    // Must agree with the SetBounds call in SetUp: x in [10, 50), y in [10, 30).
    bool Inside(int x, int y) const { return x >= 10 && x < 50 && y >= 10 && y < 30; }

    struct Counts {
        int Background = 0, Form = 0, Text = 0, TextOutside = 0, FormInside = 0;
    };
    // Outside the label any pixel that is not the form colour counts as TextOutside, so fill or
    // caption drawn past the bounds shows up there; inside, each pixel adds to exactly one of
    // Background, FormInside or Text.
    Counts Count() const
    {
        Counts c;
        for (int y = 0; y < form->ClientHeight(); ++y)
            for (int x = 0; x < form->ClientWidth(); ++x) {
                const std::uint32_t p = At(x, y);
                if (!Inside(x, y)) {
                    c.TextOutside += p != FormWord;
                    continue;
                }
                c.Background += p == LabelWord;
                c.FormInside += p == FormWord;
                c.Text += p != LabelWord && p != FormWord;
            }
        return c;
    }
};

TEST_F(LabelPaint, FillsItsRectangleWithItsColourAndClipsTheCaptionToIt)
{
    // A caption far wider than the label: what does not fit is cut off.
    label->SetCaption("WWWWWWWWWWWWWWWWWWWWWWWW");
    form->Repaint();
    Counts c = Count();
    EXPECT_GT(c.Text, 20);
    EXPECT_GT(c.Background, 0);
    // Zero FormInside means the opaque fill covered the whole label even where the caption was
    // cut.
    EXPECT_EQ(c.FormInside, 0);
    EXPECT_EQ(c.TextOutside, 0);

    label->SetCaption("");
    form->Repaint();
    c = Count();
    EXPECT_EQ(c.Text, 0);
    // With no caption all 800 pixels (40 by 20) are the label colour.
    EXPECT_EQ(c.Background, 40 * 20);
}

TEST_F(LabelPaint, TransparentDrawsOnlyTheText)
{
    label->SetCaption("Wg");
    label->SetTransparent(true);
    form->Repaint();
    Counts c = Count();
    EXPECT_GT(c.Text, 10);
    // No label colour anywhere while transparent, yet form colour inside, so only the glyphs were
    // drawn.
    EXPECT_EQ(c.Background, 0);
    EXPECT_GT(c.FormInside, 0);
    EXPECT_EQ(c.TextOutside, 0);
}

TEST(LabelStream, AFormCreatesItsLabelWithThePublishedProperties)
{
    ControlsTestScope scope;
    // Lets the reader create TForm and TLabel from the class names in the text.
    RegisterControlClasses();
    const std::string text = "object F: TForm\n"
                             "  object Label1: TLabel\n"
                             "    Left = 4\n    Top = 6\n    Width = 120\n    Height = 16\n"
                             "    Caption = 'Count: 3'\n    Color = clWhite\n    Font.Height = -20\n"
                             "    Transparent = True\n"
                             "  end\n"
                             "end\n";
    // The root returned owns the label, so releasing root frees both.
    std::unique_ptr<TComponent> root(ReadComponentTree(ParseTextForm(text), nullptr));
    auto* label = dynamic_cast<TLabel*>(root->FindComponent("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Count: 3");
    EXPECT_EQ(label->Color(), clWhite);
    EXPECT_EQ(label->Font()->Height(), -20);
    EXPECT_TRUE(label->Transparent());
    EXPECT_EQ(label->Left(), 4);
    EXPECT_EQ(label->Width(), 120);
}

}
