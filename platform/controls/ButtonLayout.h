#pragma once
// TButtonLayout: where a button's glyph stands relative to its caption.
// ButtonLayoutIdents() names the values for forms ("blGlyphLeft").

#include "platform/classes/TypeInfo.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

const TIdentTable& ButtonLayoutIdents();
