#pragma once
// A shine button that counts its invalidations and opens its protected
// parts to the tests.

#include "components/shinebutton/TShineSpeedButton.h"
#include "platform/controls/TTimer.h"

class TProbeButton : public TShineSpeedButton {
public:
    explicit TProbeButton(TComponent* owner = nullptr) : TShineSpeedButton(owner) {}

    int Invalidations = 0;
    void Invalidate() override
    {
        ++Invalidations;
        TShineSpeedButton::Invalidate();
    }

    using TShineSpeedButton::CalcDrawPosition;
    using TShineSpeedButton::CreateStateGlyph;
    TShineButtonState State() const { return FState; }
    void SetState(TShineButtonState state) { FState = state; }
    TTimer* Timer() const { return FActiveButtonTimer; }
};
