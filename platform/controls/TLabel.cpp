/*
 * Registers TLabel's published properties and the messages that repaint it, and paints it: an
 * optional fill with Color, then the caption through DrawTextA in the label's font, greyed while
 * disabled. Every change handler and the Transparent setter only invalidate, so the drawing itself
 * always happens later in Paint from the state at that moment.
 */
#include "platform/controls/TLabel.h"

#include "platform/graphics/Colors.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"
#include "platform/graphics/TextDrawing.h"

const TClassInfo& TLabel::StaticClassInfo()
{
    using L = TLabel;
    // Transparent is listed between ShowHint and Visible so the published order matches the form
    // order; its setter takes any non-zero streamed value as true, and its default is false.
    static const TClassInfo info =
        TClassBuilder<L>("TLabel", TGraphicControl::StaticClassInfo())
            .Creatable()
            .Publish("Align", "Anchors", "Caption", "Color", "Constraints", "Enabled", "Font", "ParentShowHint",
                     "ShowHint")
            .Bool("Transparent", &L::Transparent, [](L& l, std::int64_t v) { l.SetTransparent(v != 0); }, false)
            .Publish("Visible", "OnClick", "OnDblClick")
            .Build();
    return info;
}

const TMessageMap& TLabel::StaticMessageMap()
{
    // Each listed change message goes to the one repaint handler; any other number falls through
    // to TGraphicControl's map.
    static const TMessageMap map = TMessageMapBuilder<TLabel>(TGraphicControl::StaticMessageMap())
                                       .On(CM_TEXTCHANGED, &TLabel::CMRepaintOnChange)
                                       .On(CM_FONTCHANGED, &TLabel::CMRepaintOnChange)
                                       .On(CM_COLORCHANGED, &TLabel::CMRepaintOnChange)
                                       .On(CM_ENABLEDCHANGED, &TLabel::CMRepaintOnChange)
                                       .On(CM_SYSCOLORCHANGE, &TLabel::CMRepaintOnChange)
                                       .Build();
    return map;
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetTransparent(bool value)
{
    // An equal value returns early, so writing the current value costs no repaint.
    if (value == FTransparent)
        return;
    FTransparent = value;
    Invalidate();
}

void TLabel::Paint()
{
    TCanvas* canvas = TGraphicControl::Canvas();
    TRect r = ClientRect();
    if (!FTransparent) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }
    // The brush is cleared after the fill so the text gets no background box of its own; the fill,
    // or what lies below when transparent, shows between the glyphs.
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(Font());
    // The grey is set after SetFont so that assigning the label's font does not undo it.
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    // DT_LEFT keeps the caption at the left edge of the client rectangle.
    DrawTextA(canvas, Caption(), r, DT_LEFT);
}

void TLabel::CMRepaintOnChange(TMessage&)
{
    Invalidate();
}
