/*
 * Publishes the brush's Color and Style for streaming and keeps them in step: giving a colour
 * always makes the brush solid. Each setter and Assign fires Changed once, and only when a stored
 * value actually differs.
 */
#include "platform/graphics/TBrush.h"

#include "platform/classes/TypeInfo.h"

const TIdentTable& BrushStyleIdents()
{
    static const TIdentTable table = {{bsSolid, "bsSolid"}, {bsClear, "bsClear"}};
    return table;
}

const TClassInfo& TBrush::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TBrush>("TBrush", TGraphicsObject::StaticClassInfo())
                                       .Int("Color", &TBrush::Color, &TBrush::SetColor, clWhite, &ColorIdents())
                                       .Enum("Style", BrushStyleIdents(), &TBrush::Style, &TBrush::SetStyle, bsSolid)
                                       .Build();
    return info;
}

void TBrush::SetColor(TColor value)
{
    // A clear brush given its current colour still goes on, so it turns solid and fires Changed.
    if (value == FColor && FStyle != bsClear)
        return;
    FColor = value;
    FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TBrush::Assign(TPersistent* source)
{
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        // An identical source brush returns early, so Assign fires no Changed for it.
        if (brush->FColor == FColor && brush->FStyle == FStyle)
            return;
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

