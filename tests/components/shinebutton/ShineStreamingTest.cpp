// Shine buttons in form files: text and binary, written and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/shinebutton/ShineSpdBtn.h"
#include "platform/classes/TReader.h"
#include "platform/classes/TWriter.h"
#include "platform/classes/TextForm.h"
#include "platform/graphics/TBitmap.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/rtl/Exception.h"
#include "tests/components/shinebutton/ShineForms.h"

namespace {

TShineSpeedButton* Button(TForm& form, const std::string& name)
{
    return dynamic_cast<TShineSpeedButton*>(form.FindComponent(name));
}

void ExpectSameGlyph(TBitmap* glyph)
{
    TBitmap expected;
    expected.LoadFromBytes(GlyphBmp());
    ASSERT_EQ(glyph->Width(), 16);
    ASSERT_EQ(glyph->Height(), 16);
    EXPECT_EQ(glyph->PixelFormat(), pf32bit);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(glyph->Canvas()->Pixels(x, y), expected.Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST(ShineStreaming, TextFormKeepsChangedPropertiesInPublishedOrder)
{
    auto form = MakeTwoButtonForm();
    const std::string text = WriteComponentText(form.get());
    const TFormObject tree = ParseTextForm(text);
    EXPECT_EQ(PropertyNames(tree, "Button1"), ChangedButtonProperties());
    const std::vector<std::string>& untouched = UntouchedButtonProperties();
    EXPECT_EQ(PropertyNames(tree, "Button2"), untouched);
    EXPECT_NE(text.find("    Colors.Color = clBtnFace\n    PressedColors.Color = clBtnHighlight\n"), std::string::npos);
    EXPECT_NE(text.find("FrameType = ftEnclosedFrame"), std::string::npos);
    EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos);

    TForm again(nullptr);
    ReadComponentTree(tree, &again);
    TShineSpeedButton* b = Button(again, "Button1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Parent(), &again);
    EXPECT_EQ(b->GroupIndex(), 2);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->ActiveImage(), aiMaskLight);
    EXPECT_EQ(b->Colors()->GradColor(), clRed);
    EXPECT_EQ(b->PressedColors()->Color(), clAqua);
    EXPECT_EQ(b->Font()->Name(), "DejaVu Sans");
    EXPECT_EQ(b->Caption(), "&Go ルピナ");
    EXPECT_FALSE(b->ControlStyle() & csOpaque);
    ExpectSameGlyph(b->Glyph());
    EXPECT_TRUE(Button(again, "Button2")->Glyph()->Empty());
    EXPECT_EQ(WriteComponentText(&again), text);
}

TEST(ShineStreaming, BinaryFormCarriesTheGlyph)
{
    auto form = MakeTwoButtonForm();
    const std::string binary = WriteComponent(form.get());
    TForm again(nullptr);
    ReadComponent(binary, &again);
    ExpectSameGlyph(Button(again, "Button1")->Glyph());
    EXPECT_EQ(WriteComponent(&again), binary);
}

TEST(ShineStreaming, BadGlyphDataIsRefused)
{
    ShineSpdBtn::Register();
    for (const char* data : {"05000000 00", "01000000 00", "0100", "08000000 424D000000000000"}) {
        const std::string text = std::string("object Form1: TForm\n  object B: TShineSpeedButton\n    Glyph.Data = {") +
            data + "}\n  end\nend\n";
        TForm form(nullptr);
        EXPECT_THROW(ReadComponentTree(ParseTextForm(text), &form), EInvalidGraphic) << data;
    }
}

// A shine button whose own published properties log every write while a
// form is read (a nested property logs its object's name).
std::vector<std::string>& WriteLog()
{
    static std::vector<std::string> log;
    return log;
}

void Log(const std::string& name)
{
    if (WriteLog().empty() || WriteLog().back() != name)
        WriteLog().push_back(name);
}

class TLoggedShineButton : public TShineSpeedButton {
    RUPINAKO_CLASS(TLoggedShineButton)
public:
    explicit TLoggedShineButton(TComponent* owner) : TShineSpeedButton(owner) {}
};

}

const TClassInfo& TLoggedShineButton::StaticClassInfo()
{
    static const TClassInfo info = [] {
        TClassInfo i = TClassBuilder<TLoggedShineButton>("TLoggedShineButton", TGraphicControl::StaticClassInfo())
                           .Creatable()
                           .Build();
        // The button's published order, the inherited rows it publishes included.
        for (const TPropInfo* published : TShineSpeedButton::StaticClassInfo().Published) {
            TPropInfo p = *published;
            const std::string name = p.Name;
            if (auto set = p.SetOrd)
                p.SetOrd = [name, set](TObject* o, std::int64_t v) { Log(name), set(o, v); };
            if (auto set = p.SetStr)
                p.SetStr = [name, set](TObject* o, const std::string& v) { Log(name), set(o, v); };
            if (auto get = p.GetObject)
                p.GetObject = [name, get](TObject* o) { return Log(name), get(o); };
            i.Properties.push_back(std::move(p));
        }
        for (const TPropInfo& p : i.Properties)
            i.Published.push_back(&p);
        return i;
    }();
    return info;
}

namespace {

TEST(ShineStreaming, ReadingSetsPropertiesInPublishedOrder)
{
    RegisterClass(TLoggedShineButton::StaticClassInfo());
    auto form = MakeTwoButtonForm();
    TFormObject tree = ParseTextForm(WriteComponentText(form.get()));
    for (TFormObject& child : tree.Children)
        child.ClassName = "TLoggedShineButton";
    WriteLog().clear();
    TForm again(nullptr);
    ReadComponentTree(tree, &again);

    std::vector<std::string> expected;
    for (const std::string& name : ChangedButtonProperties()) {
        const std::string top = name.substr(0, name.find('.'));
        if (top != "Tag" && top != "Left" && top != "Top" && top != "Width" && top != "Height" &&
            (expected.empty() || expected.back() != top))
            expected.push_back(top);
    }
    // Button1 logs its properties, then Button2 its colour sets and fonts.
    for (const char* name : {"Colors", "PressedColors", "Font", "ActiveFont"})
        expected.push_back(name);
    EXPECT_EQ(WriteLog(), expected);
    EXPECT_LT(
        std::find(expected.begin(), expected.end(), "GroupIndex"), std::find(expected.begin(), expected.end(), "Down"));
    EXPECT_LT(
        std::find(expected.begin(), expected.end(), "Down"), std::find(expected.begin(), expected.end(), "AllowAllUp"));
}

}
