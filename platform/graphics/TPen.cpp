/*
 * Registers the pen's style names and its three properties with their defaults. Each setter and
 * Assign fires Changed exactly once for a real change and does nothing when the current values are
 * written again.
 */
#include "platform/graphics/TPen.h"

#include "platform/classes/TypeInfo.h"

const TIdentTable& PenStyleIdents()
{
    static const TIdentTable table = {{psSolid, "psSolid"},           {psDash, "psDash"},   {psDot, "psDot"},
                                      {psDashDot, "psDashDot"},       {psDashDotDot, "psDashDotDot"},
                                      {psClear, "psClear"},           {psInsideFrame, "psInsideFrame"}};
    return table;
}

const TClassInfo& TPen::StaticClassInfo()
{
    // The defaults given here (clBlack, psSolid, 1) equal the field initialisers in TPen.h.
    static const TClassInfo info = TClassBuilder<TPen>("TPen", TGraphicsObject::StaticClassInfo())
                                       .Int("Color", &TPen::Color, &TPen::SetColor, clBlack, &ColorIdents())
                                       .Enum("Style", PenStyleIdents(), &TPen::Style, &TPen::SetStyle, psSolid)
                                       .Int("Width", &TPen::Width, &TPen::SetWidth, 1)
                                       .Build();
    return info;
}

void TPen::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TPen::SetWidth(int value)
{
    if (value == FWidth)
        return;
    FWidth = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TPen::Assign(TPersistent* source)
{
    // If all three values already match, it returns before Changed. Otherwise all three are copied
    // before the single Changed, so a listener never sees a partly copied pen.
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        if (pen->FColor == FColor && pen->FWidth == FWidth && pen->FStyle == FStyle)
            return;
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        Changed();
        return;
    }
    // Anything that is not a TPen goes to the base class.
    TPersistent::Assign(source);
}

