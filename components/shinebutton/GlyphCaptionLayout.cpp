#include "components/shinebutton/GlyphCaptionLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// The layout works in 32-bit integers that wrap around on overflow, so that
// any Margin and Spacing give a defined (if absurd) place. The sums are
// taken in unsigned arithmetic, where wrapping is defined, and converted back.
int Add(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

int Sub(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

int Halve(int v)
{
    return v / 2;
} // truncates toward zero; defined for every int

}

TGlyphCaptionPlaces LayoutGlyphAndCaption(
    TSize client, TSize glyphSize, TSize captionSize, bool hasCaption, TButtonLayout layout, int margin, int spacing)
{
    const bool noGlyph = glyphSize.cx == 0 || glyphSize.cy == 0;
    const int gw = noGlyph ? 0 : glyphSize.cx, gh = noGlyph ? 0 : glyphSize.cy;
    const int tw = captionSize.cx, th = captionSize.cy;
    const bool text = hasCaption;
    int totalW = 0, totalH = 0, glyphX = 0, glyphY = 0, textX = 0, textY = 0;

    switch (layout) {
    case blGlyphLeft:
        glyphX = totalW;
        totalW = Add(totalW, gw);
        totalH = std::max(totalH, gh);
        if (!noGlyph && text)
            totalW = Add(totalW, spacing);
        textX = totalW;
        if (text) {
            totalW = Add(totalW, tw);
            totalH = std::max(totalH, th);
        }
        if (!noGlyph)
            glyphY = Halve(Sub(totalH, gh));
        if (text)
            textY = Halve(Sub(totalH, th));
        break;
    case blGlyphRight:
        textX = totalW;
        if (text) {
            totalW = Add(totalW, tw);
            totalH = std::max(totalH, th);
        }
        if (!noGlyph && text)
            totalW = Add(totalW, spacing);
        glyphX = totalW;
        if (!noGlyph) {
            totalW = Add(totalW, gw);
            totalH = std::max(totalH, gh);
        }
        if (!noGlyph)
            glyphY = Halve(Sub(totalH, gh));
        if (text)
            textY = Halve(Sub(totalH, th));
        break;
    case blGlyphTop:
        glyphY = totalH;
        if (!noGlyph) {
            totalH = Add(totalH, gh);
            totalW = std::max(totalW, gw);
        }
        if (text) // the gap comes with any caption here, glyph or not
            totalH = Add(totalH, spacing);
        textY = totalH;
        if (text) {
            totalH = Add(totalH, th);
            totalW = std::max(totalW, tw);
        }
        if (!noGlyph)
            glyphX = Halve(Sub(totalW, gw));
        if (text)
            textX = Halve(Sub(totalW, tw));
        break;
    case blGlyphBottom:
        textY = totalH;
        if (text) {
            totalH = Add(totalH, th);
            totalW = std::max(totalW, tw);
        }
        if (!noGlyph && text)
            totalH = Add(totalH, spacing);
        glyphY = totalH;
        totalH = Add(totalH, gh);
        totalW = std::max(totalW, gw);
        if (!noGlyph)
            glyphX = Halve(Sub(totalW, gw));
        if (text)
            textX = Halve(Sub(totalW, tw));
        break;
    }

    int ox = 0, oy = 0;
    if (margin < 0) {
        ox = Halve(Sub(client.cx, totalW));
        oy = Halve(Sub(client.cy, totalH));
    } else {
        switch (layout) {
        case blGlyphLeft:
            ox = margin;
            oy = Halve(Sub(client.cy, totalH));
            break;
        case blGlyphRight:
            ox = Sub(Sub(client.cx, totalW), margin);
            oy = Halve(Sub(client.cy, totalH));
            break;
        case blGlyphTop:
            ox = Halve(Sub(client.cx, totalW));
            oy = margin;
            break;
        case blGlyphBottom:
            ox = Halve(Sub(client.cx, totalW));
            oy = Sub(Sub(client.cy, totalH), margin);
            break;
        }
    }

    TGlyphCaptionPlaces places;
    const int left = Add(ox, textX), top = Add(oy, textY);
    places.Glyph = {Add(ox, glyphX), Add(oy, glyphY)};
    places.Caption = {left, top, Add(left, tw), Add(top, th)};
    return places;
}
