#pragma once
// TButtonLayout: where a button's glyph stands relative to its caption.
// ButtonLayoutIdents() names the values for forms ("blGlyphLeft").

#include <cstdint>

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Export.h"

enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

RUPINAKO_API const TIdentTable& ButtonLayoutIdents();
