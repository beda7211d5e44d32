#pragma once
// TShineBtnColors: the colours of one family of shine-button looks: the
// background Color, an optional gradient from Color to GradColor
// (Gradation, GradVertical) and the three frame colours.
//
// Writes: a write of the stored value does nothing; any other write stores
// it and fires OnChange once (sender: this set). The owning button hooks
// OnChange; the set itself knows no owner and draws nothing.
// Assign(source) takes the seven values of another colour set and notifies
// twice (once through the source's AssignTo, once itself), whether or not a
// value differed; any other source, or none, raises EConvertError and
// changes nothing. Destroying a set never notifies.
//
// ColorToPixel turns a colour value into the 0x00RRGGBB pixel word of the
// button's pixel work: system colours resolve to their current RGB value,
// red and blue change places, the top byte is dropped (clNone gives
// 0x00FFFFFF).

#include <cstdint>

#include "platform/classes/TEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Export.h"

RUPINAKO_API std::uint32_t ColorToPixel(TColor color);

class RUPINAKO_API TShineBtnColors : public TPersistent {
    RUPINAKO_CLASS(TShineBtnColors)
public:
    TShineBtnColors();
    ~TShineBtnColors() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor Highlight() const { return FHighlight; }
    void SetHighlight(TColor value);
    TColor Shadow() const { return FShadow; }
    void SetShadow(TColor value);
    TColor DarkShadow() const { return FDarkShadow; }
    void SetDarkShadow(TColor value);
    TColor GradColor() const { return FGradColor; }
    void SetGradColor(TColor value);
    bool GradVertical() const { return FGradVertical; }
    void SetGradVertical(bool value);
    bool Gradation() const { return FGradation; }
    void SetGradation(bool value);

    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* dest) override;

private:
    void CopyValuesFrom(const TShineBtnColors& source);
    void Changed();
    template <class T> void Write(T& field, T value);

    TColor FColor = clBtnFace;
    TColor FHighlight = clBtnHighlight;
    TColor FShadow = clBtnShadow;
    TColor FDarkShadow = clWindowFrame;
    TColor FGradColor = clBlue;
    bool FGradVertical = false;
    bool FGradation = false;
};
