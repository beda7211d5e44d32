/*
 * Paints a button on a white form and reads single pixels back from the fake display's presented
 * frame to check the raised face and, once the button is default, the rim drawn around it.
 */
#include "platform/controls/TButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/TForm.h"
#include "tests/controls/FakeDisplay.h"

namespace {

TEST(Button, ItsFaceIsThePlainRaisedFaceWithARimWhenDefault)
{
    ControlsTestScope scope;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientWidth(100);
    form->SetClientHeight(40);
    form->SetColor(clWhite);
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 5, 30, 20);
    form->Show();
    auto pixel = [&](int x, int y) {
        Application->ProcessMessages();
        // Each read first runs the loop so that pending painting reaches Presented, a row-major
        // buffer PresentedWidth words wide.
        return scope.Fake->Presented[static_cast<std::size_t>(y * scope.Fake->PresentedWidth + x)];
    };
    const std::uint32_t highlight = ColorToPixelWord(clBtnHighlight), shadow = ColorToPixelWord(clBtnShadow),
                        face = ColorToPixelWord(clBtnFace), rim = ColorToPixelWord(clWindowFrame);
    EXPECT_EQ(pixel(10, 5), highlight);
    EXPECT_EQ(pixel(39, 24), shadow);
    EXPECT_EQ(pixel(20, 15), face);
    EXPECT_EQ(pixel(9, 5), 0xFFFFFFu);   // the form around it
    button->SetDefault(true);
    // As default the button's outer pixels, corners 10,5 and 39,24, become the rim, and the
    // highlight and shadow move one pixel inward.
    EXPECT_EQ(pixel(10, 5), rim);
    EXPECT_EQ(pixel(39, 24), rim);
    EXPECT_EQ(pixel(11, 6), highlight);
    EXPECT_EQ(pixel(38, 23), shadow);
}

}
