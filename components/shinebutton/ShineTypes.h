#pragma once
// The enumerations of the shine speed button, one byte each, and their
// identifier tables for forms.
//
//   TFrameType          the frame style
//   TActiveImageType    the glyph effect while the mouse is over the button
//   TDisabledImageType  the glyph effect while the button is disabled
//   TShineButtonState   the look the button paints (sbsActiveDown .. sbsDisabled)

#include <cstdint>

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Export.h"

enum TFrameType : std::uint8_t { ftFlatFrame, ftNormalFrame, ftEnclosedFrame };

enum TActiveImageType : std::uint8_t {
    aiNormal,
    aiXorLight,
    aiHalfLight,
    aiQuaterLight,
    aiAddLight,
    aiFrameLight,
    aiFrameLight2,
    aiMaskLight,
};

enum TDisabledImageType : std::uint8_t { diDefault, diGrayscale, diAlphaHalfTrans, diAlphaQuaterTrans, diMaskTrans };

// The look: lit or not, down or up, or disabled.
enum TShineButtonState : std::uint8_t { sbsActiveDown, sbsDown, sbsActiveUp, sbsUp, sbsDisabled };

RUPINAKO_API const TIdentTable& FrameTypeIdents();
RUPINAKO_API const TIdentTable& ActiveImageTypeIdents();
RUPINAKO_API const TIdentTable& DisabledImageTypeIdents();
