// Shine buttons in form files: text and binary, written and read back.

#include <gtest/gtest.h>

#include <cstdio>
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
#include "tests/graphics/BmpBuilder.h"

namespace {

// Finds a button by name. dynamic_cast yields nullptr for a missing name or for a component of
// another class.
TShineSpeedButton* Button(TForm& form, const std::string& name)
{
    return dynamic_cast<TShineSpeedButton*>(form.FindComponent(name));
}

// ASSERT stops at the first pixel that differs from the GlyphBmp original and prints its
// coordinates.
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
    // Button1 has changed properties and Button2 has none. Each must list exactly its expected
    // names, in published order.
    auto form = MakeTwoButtonForm();
    const std::string text = WriteComponentText(form.get());
    const TFormObject tree = ParseTextForm(text);
    EXPECT_EQ(PropertyNames(tree, "Button1"), ChangedButtonProperties());
    const std::vector<std::string>& untouched = UntouchedButtonProperties();
    EXPECT_EQ(PropertyNames(tree, "Button2"), untouched);
    // Nested colour sets are written as dotted names at the object's indent, with Colors.Color
    // directly before PressedColors.Color.
    EXPECT_NE(text.find("    Colors.Color = clBtnFace\n    PressedColors.Color = clBtnHighlight\n"), std::string::npos);
    EXPECT_NE(text.find("FrameType = ftEnclosedFrame"), std::string::npos);
    EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos);

    // Reading the tree into a new form restores parent, group, Down, colours, font, caption and
    // glyph. Writing that form again must give the same text byte for byte.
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
    // Each Glyph.Data payload here is malformed in its own way, and each must make the read throw
    // EInvalidGraphic.
    for (const char* data : {"05000000 00", "01000000 00", "0100", "08000000 424D000000000000"}) {
        const std::string text = std::string("object Form1: TForm\n  object B: TShineSpeedButton\n    Glyph.Data = {") +
            data + "}\n  end\nend\n";
        TForm form(nullptr);
        EXPECT_THROW(ReadComponentTree(ParseTextForm(text), &form), EInvalidGraphic) << data;
    }
}

// A form holding one shine button whose Glyph.Data is the given BMP file.
std::string FormWithGlyph(const std::string& bmp)
{
    // Glyph.Data is a 4-byte length from PutLE followed by the BMP itself, written as two
    // uppercase hex digits per byte.
    std::string data;
    PutLE(data, static_cast<std::uint32_t>(bmp.size()), 4);
    data += bmp;
    std::string hex;
    for (unsigned char c : data) {
        char two[3];
        std::snprintf(two, sizeof two, "%02X", c);
        hex += two;
    }
    return "object Form1: TForm\n  object B: TShineSpeedButton\n    Glyph.Data = {" + hex + "}\n  end\nend\n";
}

// Run-length data: rows of `width` pixels of index 1, in runs of at most 255.
std::string DenseRows(int width, int rows)
{
    // Runs of at most 255 pixels cover each row, so a 4096-wide row takes 16 runs of 255 and one
    // of 16. The 0,0 pair ends a row and the closing 0,1 ends the bitmap.
    std::string data;
    for (int r = 0; r < rows; ++r) {
        for (int left = width; left > 0; left -= 255)
            data += Bytes({std::min(left, 255), 1});
        data += Bytes({0, 0});
    }
    return data + Bytes({0, 1});
}

// A glyph is drawn inside a button: a form cannot make it larger than any
// button could show, nor make a few bytes of run-length data stand for a
// picture they do not describe. Such glyphs are refused as bad bitmaps when
// the form is read, before their pixels are made.
TEST(ShineStreaming, AGlyphTooCostlyForAButtonIsRefused)
{
    ShineSpdBtn::Register();
    auto rle8 = [](int w, int h, const std::string& data) {
        BmpSpec spec;
        spec.Width = w, spec.Height = h, spec.Bits = 8, spec.Compression = 1;
        spec.Palette = {0xFF00FF, 0x204060};
        spec.Pixels = data;
        return MakeBmp(spec);
    };
    auto mono = [](int w, int h) {
        BmpSpec spec;
        spec.Width = w, spec.Height = h, spec.Bits = 1;
        spec.Palette = {0, 0xFFFFFF};
        // Rows are padded to whole 32-bit words. A width of 4097 needs (4097+31)/32 = 129 words,
        // which is 516 bytes per row.
        spec.Pixels = std::string(static_cast<std::size_t>((w + 31) / 32 * 4 * h), '\xAA');
        return MakeBmp(spec);
    };
    const std::string endOnly = Bytes({0, 1});
    struct Case {
        const char* name;
        std::string bmp;
        bool taken;
    };
    // A side of 4096 is taken and 4097 refused. An end marker alone may stand for 256x256 but not
    // for 4096x4096 or larger. A 4096x64 glyph is taken when its runs fill all 64 rows, and
    // refused when they fill only one.
    const Case cases[] = {
        {"16384 x 16384 of an end marker", rle8(16384, 16384, endOnly), false},
        {"4096 x 4096 of an end marker", rle8(4096, 4096, endOnly), false},
        {"4096 x 64 with too few rows", rle8(4096, 64, DenseRows(4096, 1)), false},
        {"4097 wide", mono(4097, 1), false},
        {"4097 high", mono(1, 4097), false},
        {"4096 wide", mono(4096, 1), true},
        {"4096 high", mono(1, 4096), true},
        {"4096 x 64, every pixel in runs", rle8(4096, 64, DenseRows(4096, 64)), true},
        {"256 x 256 of an end marker", rle8(256, 256, endOnly), true},
        {"16 x 16 of an end marker", rle8(16, 16, endOnly), true},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        try {
            // A read that succeeds must be a taken case and give the same size as a direct load of
            // the BMP. A refusal must be a case not taken and carry the exact bad-bitmap message.
            ReadComponentTree(ParseTextForm(FormWithGlyph(c.bmp)), &form);
            TBitmap expected;
            expected.LoadFromBytes(c.bmp);
            TBitmap* glyph = Button(form, "B")->Glyph();
            EXPECT_TRUE(c.taken) << c.name;
            EXPECT_EQ(glyph->Width(), expected.Width()) << c.name;
            EXPECT_EQ(glyph->Height(), expected.Height()) << c.name;
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.taken) << c.name;
            EXPECT_STREQ(e.what(), "ビットマップイメージが不正です") << c.name;
        }
    }
}

// A shine button whose own published properties log every write while a
// form is read (a nested property logs its object's name).
std::vector<std::string>& WriteLog()
{
    // One log is shared by every logged button, and the test clears it before reading.
    static std::vector<std::string> log;
    return log;
}

void Log(const std::string& name)
{
    // Repeated writes of one name collapse into one entry, so a nested property whose object is
    // fetched several times logs once.
    if (WriteLog().empty() || WriteLog().back() != name)
        WriteLog().push_back(name);
}

class TLoggedShineButton : public TShineSpeedButton {
    RUPINAKO_CLASS(TLoggedShineButton)
public:
    explicit TLoggedShineButton(TComponent* owner) : TShineSpeedButton(owner) {}
};

}

// Builds the class info once. Each published TShineSpeedButton property is copied in its order,
// with its ordinal and string setters and its object getter wrapped to log the name first.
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
        // Published is filled only after the last push_back, so no pointer is taken while
        // Properties can still grow.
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
    // Renaming every child's class makes the reader create logged buttons in place of plain ones.
    for (TFormObject& child : tree.Children)
        child.ClassName = "TLoggedShineButton";
    WriteLog().clear();
    TForm again(nullptr);
    ReadComponentTree(tree, &again);

    std::vector<std::string> expected;
    // Names are cut at the first dot and repeats merged, so Colors.Color and Colors.GradColor log
    // once as Colors. Tag and the four bounds are left out of the expected log.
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
    // GroupIndex must be set before Down, and Down before AllowAllUp.
    EXPECT_LT(
        std::find(expected.begin(), expected.end(), "GroupIndex"), std::find(expected.begin(), expected.end(), "Down"));
    EXPECT_LT(
        std::find(expected.begin(), expected.end(), "Down"), std::find(expected.begin(), expected.end(), "AllowAllUp"));
}

}
