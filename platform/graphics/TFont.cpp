/*
 * Implements the font's attributes so that each setter stores a value only when it differs and
 * then fires OnChange through TGraphicsObject::Changed, which keeps equal writes silent. Size is
 * not stored: it is derived from Height at a fixed 96 pixels per inch with rounded integer
 * arithmetic, and SetSize goes through SetHeight. The identifier tables and the class info let
 * forms read and write Charset, Color, Height, Name, Pitch and Style by name.
 */
#include "platform/graphics/TFont.h"

namespace {

// Every Size and Height conversion uses this fixed resolution; no device resolution enters.
constexpr int DesignPixelsPerInch = 96;

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRounded(int a, int b, int c)
{
    // The product is widened to 64 bits so that two ints cannot overflow before the division.
    const long long p = static_cast<long long>(a) * b;
    // Half the divisor is added or subtracted before C++'s truncating division, which rounds
    // halves away from zero: 9 * 96 = 864, and (864 + 36) / 72 = 12.5 truncates to 12.
    const long long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(q);
}

}

// A function-local static builds the table once, on the first call, and every later call returns
// the same object.
const TIdentTable& CharsetIdents()
{
    static const TIdentTable idents = {
        {ANSI_CHARSET, "ANSI_CHARSET"},           {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
        {SYMBOL_CHARSET, "SYMBOL_CHARSET"},       {MAC_CHARSET, "MAC_CHARSET"},
        {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},   {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
        {JOHAB_CHARSET, "JOHAB_CHARSET"},         {GB2312_CHARSET, "GB2312_CHARSET"},
        {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, "GREEK_CHARSET"},
        {TURKISH_CHARSET, "TURKISH_CHARSET"},     {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
        {HEBREW_CHARSET, "HEBREW_CHARSET"},       {ARABIC_CHARSET, "ARABIC_CHARSET"},
        {BALTIC_CHARSET, "BALTIC_CHARSET"},       {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
        {THAI_CHARSET, "THAI_CHARSET"},           {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
        {OEM_CHARSET, "OEM_CHARSET"},
    };
    return idents;
}

// The table names each style's element number (fsBold is 0), not its bit value.
const TIdentTable& FontStyleIdents()
{
    static const TIdentTable idents = {{fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"},
                                       {fsStrikeOut, "fsStrikeOut"}};
    return idents;
}

const TIdentTable& FontPitchIdents()
{
    static const TIdentTable idents = {{fpDefault, "fpDefault"}, {fpVariable, "fpVariable"}, {fpFixed, "fpFixed"}};
    return idents;
}

// Size is left unpublished: Height carries the same value, and forms store
// only Height.
const TClassInfo& TFont::StaticClassInfo()
{
    // The Name setter drops empty values, so a stored empty Name leaves the current name in place.
    static const TClassInfo info =
        TClassBuilder<TFont>("TFont", TGraphicsObject::StaticClassInfo())
            .Int("Charset", &TFont::Charset, &TFont::SetCharset, std::nullopt, &CharsetIdents())
            .Int("Color", &TFont::Color, &TFont::SetColor, std::nullopt, &ColorIdents())
            .Int("Height", &TFont::Height, &TFont::SetHeight)
            .Str("Name", &TFont::Name, &TFont::SetName)
            .Enum("Pitch", FontPitchIdents(), &TFont::Pitch, &TFont::SetPitch, fpDefault)
            .Set("Style", FontStyleIdents(), &TFont::Style, &TFont::SetStyle)
            .Build();
    return info;
}

// FStyle and FPitch take their in-class initializers.
TFont::TFont()
    : FName("ＭＳ Ｐゴシック"), FHeight(-12), FColor(clWindowText), FCharset(DEFAULT_CHARSET)
{
}

void TFont::SetName(const std::string& value)
{
    if (value.empty() || value == FName)
        return;   // a font always has a name
    FName = value;
    Changed();
}

void TFont::SetHeight(int value)
{
    // Any int is accepted with no clamp, including 0 and positive cell heights.
    if (value == FHeight)
        return;
    FHeight = value;
    Changed();
}

int TFont::Size() const
{
    // For Height -12: -12 * 72 = -864, (-864 - 48) / 96 truncates to -9, and the sign flip gives
    // Size 9. A positive Height yields a negative Size.
    return -MulDivRounded(FHeight, 72, DesignPixelsPerInch);
}

void TFont::SetSize(int value)
{
    // SetSize(10) gives 960 + 36 = 996, and 996 / 72 truncates to 13, so Height becomes -13, which
    // reads back as Size 10.
    SetHeight(-MulDivRounded(value, DesignPixelsPerInch, 72));
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TFont::SetCharset(TFontCharset value)
{
    if (value == FCharset)
        return;
    FCharset = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    // Bits above the four styles are masked off before the comparison, so a value that differs
    // only in those bits counts as an equal write and fires nothing.
    value &= 0xF;
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value)
{
    if (value == FPitch)
        return;
    FPitch = value;
    Changed();
}

void TFont::Assign(TPersistent* source)
{
    if (auto* font = dynamic_cast<TFont*>(source)) {
        // Assigning a font to itself returns without firing OnChange.
        if (font == this)
            return;
        // The fields are written directly rather than through the setters, so OnChange fires once
        // for all of them, even when every value was already equal.
        FName = font->FName;
        FHeight = font->FHeight;
        FColor = font->FColor;
        FCharset = font->FCharset;
        FStyle = font->FStyle;
        FPitch = font->FPitch;
        Changed();
        return;
    }
    // Anything that is not a TFont, a null source included, goes to the base rule.
    TPersistent::Assign(source);
}

