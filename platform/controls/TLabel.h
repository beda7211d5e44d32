#pragma once
// TLabel: a windowless control that shows a line (or lines) of text.
//
// Caption is drawn in the label's Font from the top left of its rectangle,
// clipped to it: CR, LF and CR LF break lines, "&x" underlines x ("&&" is
// one "&"). Unless Transparent, the rectangle is first filled with Color
// (default clBtnFace); a transparent label draws only its text, over what
// lies below. A disabled label draws its text grey. Changes of the caption,
// the font, the colour, Transparent and the enabled state repaint it.
//
// Published (form order): Align, Anchors, Caption, Color, Constraints,
// Enabled, Font, ParentShowHint, ShowHint, Transparent (False), Visible,
// OnClick, OnDblClick.
//
//   TLabel* label = new TLabel(form);
//   label->SetParent(form);
//   label->SetBounds(8, 40, 200, 16);
//   label->SetCaption("3 pictures");

#include "platform/controls/TGraphicControl.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API TLabel : public TGraphicControl {
    RUPINAKO_CLASS(TLabel)
    RUPINAKO_MESSAGES(TLabel)
public:
    explicit TLabel(TComponent* owner);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

protected:
    void Paint() override;

private:
    void CMRepaintOnChange(TMessage& m);

    bool FTransparent = false;
};
