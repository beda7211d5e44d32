#pragma once
// TSizeConstraints: the smallest and largest size a control may take.
//
// MinWidth, MinHeight, MaxWidth and MaxHeight are pixels; 0 is no limit.
// Negative values are taken as 0. A maximum below the minimum of the same
// direction pulls the minimum down to it, a minimum above the maximum pushes
// the maximum up to it, so the limits never contradict each other.
// A write of a different value fires OnChange once (sender: this object);
// the owning control hooks it and applies the limits to its size at once.
// Assign takes another TSizeConstraints' four values (one OnChange).
// Forms stream them as Constraints.MaxHeight, MaxWidth, MinHeight, MinWidth.

#include "platform/classes/TEvent.h"
#include "platform/classes/TPersistent.h"
#include "platform/rtl/Export.h"

class RUPINAKO_API TSizeConstraints : public TPersistent {
    RUPINAKO_CLASS(TSizeConstraints)
public:
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value);
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value);

    // The width and height these limits allow for the ones asked.
    int ConstrainWidth(int width) const { return Constrain(width, FMinWidth, FMaxWidth); }
    int ConstrainHeight(int height) const { return Constrain(height, FMinHeight, FMaxHeight); }

    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    static int Constrain(int value, int lowest, int highest);
    void Change();

    int FMaxHeight = 0;
    int FMaxWidth = 0;
    int FMinHeight = 0;
    int FMinWidth = 0;
};
