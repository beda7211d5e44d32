#include "components/shinebutton/GlyphCaptionLayout.h"

#include <algorithm>

namespace {

int Halve(int v)
{
    return v / 2;
} // truncates toward zero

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
        totalW += gw;
        totalH = std::max(totalH, gh);
        if (!noGlyph && text)
            totalW += spacing;
        textX = totalW;
        if (text) {
            totalW += tw;
            totalH = std::max(totalH, th);
        }
        if (!noGlyph)
            glyphY = Halve(totalH - gh);
        if (text)
            textY = Halve(totalH - th);
        break;
    case blGlyphRight:
        textX = totalW;
        if (text) {
            totalW += tw;
            totalH = std::max(totalH, th);
        }
        if (!noGlyph && text)
            totalW += spacing;
        glyphX = totalW;
        if (!noGlyph) {
            totalW += gw;
            totalH = std::max(totalH, gh);
        }
        if (!noGlyph)
            glyphY = Halve(totalH - gh);
        if (text)
            textY = Halve(totalH - th);
        break;
    case blGlyphTop:
        glyphY = totalH;
        if (!noGlyph) {
            totalH += gh;
            totalW = std::max(totalW, gw);
        }
        if (text) // the gap comes with any caption here, glyph or not
            totalH += spacing;
        textY = totalH;
        if (text) {
            totalH += th;
            totalW = std::max(totalW, tw);
        }
        if (!noGlyph)
            glyphX = Halve(totalW - gw);
        if (text)
            textX = Halve(totalW - tw);
        break;
    case blGlyphBottom:
        textY = totalH;
        if (text) {
            totalH += th;
            totalW = std::max(totalW, tw);
        }
        if (!noGlyph && text)
            totalH += spacing;
        glyphY = totalH;
        totalH += gh;
        totalW = std::max(totalW, gw);
        if (!noGlyph)
            glyphX = Halve(totalW - gw);
        if (text)
            textX = Halve(totalW - tw);
        break;
    }

    int ox = 0, oy = 0;
    if (margin < 0) {
        ox = Halve(client.cx - totalW);
        oy = Halve(client.cy - totalH);
    } else {
        switch (layout) {
        case blGlyphLeft:
            ox = margin;
            oy = Halve(client.cy - totalH);
            break;
        case blGlyphRight:
            ox = client.cx - totalW - margin;
            oy = Halve(client.cy - totalH);
            break;
        case blGlyphTop:
            ox = Halve(client.cx - totalW);
            oy = margin;
            break;
        case blGlyphBottom:
            ox = Halve(client.cx - totalW);
            oy = client.cy - totalH - margin;
            break;
        }
    }

    TGlyphCaptionPlaces places;
    places.Glyph = {ox + glyphX, oy + glyphY};
    places.Caption = {ox + textX, oy + textY, ox + textX + tw, oy + textY + th};
    return places;
}
