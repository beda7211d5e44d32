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

// One of the two pieces of the block, seen along the stacking axis: its
// length along the axis and its breadth across it, whether it takes part,
// and (filled in by Stack) where it starts along the axis and how far it is
// moved across it to be centred on the block.
struct TPiece {
    int Length = 0;
    int Breadth = 0;
    bool Present = false;
    int Start = 0;
    int Indent = 0;
};

struct TBlock {
    int Length = 0;
    int Breadth = 0;
};

// Puts first and second one after the other along the axis, gap pixels
// apart when withGap; a piece that is not present takes no room but still
// gets the position where it would start. The block is as broad as its
// broadest piece (never less than 0), and each present piece is centred
// across it.
TBlock Stack(TPiece& first, TPiece& second, bool withGap, int gap)
{
    TBlock block;
    auto append = [&block](TPiece& piece) {
        piece.Start = block.Length;
        if (piece.Present) {
            block.Length = Add(block.Length, piece.Length);
            block.Breadth = std::max(block.Breadth, piece.Breadth);
        }
    };
    append(first);
    if (withGap)
        block.Length = Add(block.Length, gap);
    append(second);
    for (TPiece* piece : {&first, &second})
        if (piece->Present)
            piece->Indent = Halve(Sub(block.Breadth, piece->Breadth));
    return block;
}

// Where the block starts along the axis: centred for a negative margin,
// otherwise margin pixels from the client's edge on the glyph's side.
int StartAlong(int clientLength, int blockLength, int margin, bool glyphAtStart)
{
    if (margin < 0)
        return Halve(Sub(clientLength, blockLength));
    return glyphAtStart ? margin : Sub(Sub(clientLength, blockLength), margin);
}

bool IsKnown(TButtonLayout layout)
{
    return layout == blGlyphLeft || layout == blGlyphRight || layout == blGlyphTop || layout == blGlyphBottom;
}

}

TGlyphCaptionPlaces LayoutGlyphAndCaption(
    TSize client, TSize glyphSize, TSize captionSize, bool hasCaption, TButtonLayout layout, int margin, int spacing)
{
    TGlyphCaptionPlaces places;
    if (!IsKnown(layout)) {
        // Both pieces stay at the corner of an empty block.
        const int x = margin < 0 ? Halve(client.cx) : 0, y = margin < 0 ? Halve(client.cy) : 0;
        places.Glyph = {x, y};
        places.Caption = {x, y, Add(x, captionSize.cx), Add(y, captionSize.cy)};
        return places;
    }

    const bool hasGlyph = glyphSize.cx != 0 && glyphSize.cy != 0;
    const bool sideBySide = layout == blGlyphLeft || layout == blGlyphRight;
    const bool glyphFirst = layout == blGlyphLeft || layout == blGlyphTop;
    auto along = [sideBySide](TSize s) { return sideBySide ? s.cx : s.cy; };
    auto breadth = [sideBySide](TSize s) { return sideBySide ? s.cy : s.cx; };

    TPiece glyph{hasGlyph ? along(glyphSize) : 0, hasGlyph ? breadth(glyphSize) : 0, hasGlyph};
    TPiece caption{along(captionSize), breadth(captionSize), hasCaption};
    // The gap separates two pieces, except above a caption: a glyph on top
    // leaves it even when the glyph is empty, so that a caption alone sits
    // half the spacing lower there than in the other layouts.
    const bool withGap = hasCaption && (hasGlyph || layout == blGlyphTop);
    const TBlock block = glyphFirst ? Stack(glyph, caption, withGap, spacing) : Stack(caption, glyph, withGap, spacing);

    const int clientAlong = along(client), clientBreadth = breadth(client);
    const int start = StartAlong(clientAlong, block.Length, margin, glyphFirst);
    const int indent = Halve(Sub(clientBreadth, block.Breadth));
    auto place = [&](const TPiece& piece) {
        const int a = Add(start, piece.Start), b = Add(indent, piece.Indent);
        return sideBySide ? TPoint{a, b} : TPoint{b, a};
    };
    places.Glyph = place(glyph);
    const TPoint corner = place(caption);
    places.Caption = {corner.X, corner.Y, Add(corner.X, captionSize.cx), Add(corner.Y, captionSize.cy)};
    return places;
}
