/*
 * Names the four TButtonLayout values; the table is built on the first call.
 */
#include "platform/controls/ButtonLayout.h"

const TIdentTable& ButtonLayoutIdents()
{
    static const TIdentTable idents = {{blGlyphLeft, "blGlyphLeft"}, {blGlyphRight, "blGlyphRight"},
        {blGlyphTop, "blGlyphTop"}, {blGlyphBottom, "blGlyphBottom"}};
    return idents;
}
