/*
 * Paints onto a pixel surface set by SetSurface: either a bare 32-bit buffer or a TPixelSurface of
 * any depth. Drawing calls take canvas coordinates, shift them by the origin into surface
 * coordinates, and clip them to the surface intersected with the optional clip rectangle. Painting
 * calls first go through RequireSurface and fire Changed afterwards. Lines and rectangles use the
 * pen and brush. BitBlt, CopyRect and StretchBlt with a source all end in StretchSurface, which
 * maps each target pixel back to a source pixel and combines the two with a ternary raster
 * operation.
 */
#include "platform/graphics/TCanvas.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/StretchMap.h"
#include "platform/graphics/TFont.h"
#include "platform/graphics/TGraphic.h"

const TClassInfo& TCanvas::StaticClassInfo()
{
    static const TClassInfo info = TClassBuilder<TCanvas>("TCanvas", TPersistent::StaticClassInfo()).Build();
    return info;
}

namespace {

// A ternary raster operation on pixel words: bit i of the operation's index
// byte is the result for pattern, source and destination bits (P S D) = i.
std::uint32_t ApplyRop(unsigned index, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    // Common operations take a shortcut that must agree with the bit loop below. For example, 0xCC
    // has bits 2, 3, 6 and 7 set, which are exactly the indices with S = 1, so it is a plain
    // source copy.
    switch (index) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    case 0xEE: return s | d;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    default: break;
    }
    // General case: each set bit i adds the pixel bits whose P, S and D values spell i, giving a
    // sum of products. The complements set the top byte, so the result is masked to 24 bits.
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (index >> i & 1)
            r |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    }
    return r & 0xFFFFFF;
}

// Source columns of count target columns starting firstColumn columns into
// a stretch of targetWidth over sourceWidth columns from sourceLeft; -1 where
// the source column lies outside a surface of surfaceWidth.
std::vector<int> StretchColumns(int firstColumn, int count, int targetWidth, bool flip, int sourceLeft,
                                int sourceWidth, int surfaceWidth)
{
    // A flip mirrors the target column before mapping it. With targetWidth 4 and flip set, column
    // i = 0 maps as 3, so the first target column reads the last source column of the stretch.
    std::vector<int> columns(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const int i = firstColumn + k;
        const int sx = sourceLeft + StretchSourceIndex(flip ? targetWidth - 1 - i : i, targetWidth, sourceWidth);
        columns[static_cast<std::size_t>(k)] = sx >= 0 && sx < surfaceWidth ? sx : -1;
    }
    return columns;
}

// The source to read from: the source itself, or, when it is the target
// surface, a snapshot of it (kept in snapshot), so that overlapping
// rectangles copy the pixels as they were.
TPixelSurface ReadableSource(const TPixelSurface& source, const TPixelSurface& target,
                             std::vector<std::uint8_t>& snapshot)
{
    // Only a source whose Bits equals the target's Bits is snapshotted; any other source is read
    // in place.
    if (source.Bits != target.Bits)
        return source;
    TPixelSurface copy = source;
    const std::size_t bytes = static_cast<std::size_t>(std::abs(source.Stride)) *
        static_cast<std::size_t>(source.Height);
    // With a negative stride the lowest address holds the last row. For Height 3 and Stride -8,
    // the copy starts at Bits - 16. The copy's Bits then points back at row 0 inside the snapshot,
    // so the stride stays the same.
    const std::uint8_t* first = source.Stride >= 0 ? source.Bits : source.Bits + (source.Height - 1) * source.Stride;
    snapshot.assign(first, first + bytes);
    copy.Bits = source.Stride >= 0 ? snapshot.data() : snapshot.data() + (source.Height - 1) * -source.Stride;
    return copy;
}

// One row of a plain copy into 32-bit pixels from 32-bit ones (bytes
// 32) or 24-bit ones (bytes 24): target pixel k takes source pixel
// columns[k], where that is not -1, as ReadPixelWord and WritePixelWord
// would carry it.
void CopyRowTo32(const std::uint8_t* sourceRow, int sourceBits, std::uint8_t* targetRow,
                 const std::vector<int>& columns)
{
    // The target row must be 32-bit. Target pixels whose column is -1 are left untouched. The top
    // byte of a 32-bit source word is cleared so it matches a pixel word.
    auto* dst = reinterpret_cast<std::uint32_t*>(targetRow);
    if (sourceBits == 32) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(sourceRow);
        for (std::size_t k = 0; k < columns.size(); ++k)
            if (columns[k] >= 0)
                dst[k] = src[columns[k]] & 0xFFFFFF;
        return;
    }
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (columns[k] >= 0)
            dst[k] = BgrWord(sourceRow + 3 * static_cast<std::ptrdiff_t>(columns[k]));
}

// The truth-table byte sits in bits 16 to 23 of the operation code, so 0x00CC0020 gives 0xCC.
unsigned RopIndex(std::uint32_t rop) { return rop >> 16 & 0xFF; }
// S is ignored when each index with S = 1 (shifted down by 2) matches its partner with S = 0 (mask
// 0x33). For 0xF0, both sides give 0x30, so no source is used. For 0xCC, 0x33 differs from 0, so
// it uses the source.
bool RopUsesSource(unsigned index) { return ((index >> 2) & 0x33) != (index & 0x33); }
// Same test for D: a shift of 1 pairs each D = 1 index with its D = 0 partner, which mask 0x55
// selects.
bool RopUsesDest(unsigned index) { return ((index >> 1) & 0x55) != (index & 0x55); }

// StretchSurface recolours a source that passes this test: nonzero pixel words take the background
// colour and zero ones take the text colour.
bool IsBlackWhitePalette(const TPixelSurface& s)
{
    return s.BitsPerPixel == 1 && s.PaletteSize == 2 && (s.Palette[0] & 0xFFFFFF) == 0 &&
           (s.Palette[1] & 0xFFFFFF) == 0xFFFFFF;
}

// Dash patterns of the pen styles, as alternating on/off run lengths.
const std::vector<int>* DashPattern(TPenStyle style)
{
    // Period lengths are 24, 6, 24 and 24 pixels. LineTo uses these only for pens at most 1 pixel
    // wide.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case psDash: return &dash;
    case psDot: return &dot;
    case psDashDot: return &dashDot;
    case psDashDotDot: return &dashDotDot;
    default: return nullptr;
    }
}

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}   // namespace

// Each canvas gets its own pen and brush; the font is created on first use by Font().
TCanvas::TCanvas() : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {}

TCanvas::TCanvas(std::uint32_t* pixels, int width, int height, std::ptrdiff_t strideBytes) : TCanvas()
{
    SetSurface(pixels, width, height, strideBytes);
}

TCanvas::~TCanvas() = default;

// A zero stride means tightly packed rows: width 10 gives 40 bytes. Negative sizes become 0.
void TCanvas::SetSurface(std::uint32_t* pixels, int width, int height, std::ptrdiff_t strideBytes)
{
    TPixelSurface s;
    s.Bits = reinterpret_cast<std::uint8_t*>(pixels);
    s.Width = std::max(width, 0);
    s.Height = std::max(height, 0);
    s.Stride = strideBytes ? strideBytes : static_cast<std::ptrdiff_t>(s.Width) * 4;
    s.BitsPerPixel = 32;
    FSurface = s;
}

void TCanvas::SetSurface(const TPixelSurface& surface) { FSurface = surface; }

const TPixelSurface& TCanvas::Surface()
{
    RequireSurface();
    return FSurface;
}

void TCanvas::SetOrigin(TPoint origin) { FOrigin = origin; }

void TCanvas::SetClipRect(const TRect& clip) { FClip = clip; }

void TCanvas::ResetClipRect() { FClip.reset(); }

// A surface without Bits yields an empty clip, so nothing is painted. The clip rectangle is kept
// in canvas coordinates, so it is shifted by the origin before intersecting.
TRect TCanvas::SurfaceClip()
{
    TRect r{0, 0, FSurface.Bits ? FSurface.Width : 0, FSurface.Bits ? FSurface.Height : 0};
    if (FClip) {
        TRect c = *FClip;
        OffsetRect(c, FOrigin.X, FOrigin.Y);
        r = IntersectRects(r, c);
    }
    return r;
}

// Shifts the clip back to canvas coordinates. An empty clip comes back as the default rectangle
// rather than a shifted empty one.
TRect TCanvas::ClipRect()
{
    RequireSurface();
    TRect r = SurfaceClip();
    if (r.IsEmpty())
        return {};
    OffsetRect(r, -FOrigin.X, -FOrigin.Y);
    return r;
}

void TCanvas::Changed()
{
    if (Assigned(OnChange))
        OnChange(this);
}

// Takes surface coordinates. Clipping first keeps every row and column inside the surface. On
// 32-bit surfaces rows are filled directly with the word masked to 24 bits; other depths go
// through WritePixelWord one pixel at a time.
void TCanvas::FillSurfaceRect(TRect r, std::uint32_t word)
{
    r = IntersectRects(r, SurfaceClip());
    if (r.IsEmpty())
        return;
    for (int y = r.Top; y < r.Bottom; ++y) {
        if (FSurface.BitsPerPixel == 32) {
            auto* row = reinterpret_cast<std::uint32_t*>(FSurface.Row(y));
            std::fill(row + r.Left, row + r.Right, word & 0xFFFFFF);
        } else {
            for (int x = r.Left; x < r.Right; ++x)
                WritePixelWord(FSurface, x, y, word);
        }
    }
}

// Offsets a canvas rectangle to surface coordinates, saturating so that huge
// coordinates cannot overflow.
static TRect ToSurface(const TRect& r, TPoint origin)
{
    auto add = [](int a, int b) {
        std::int64_t v = static_cast<std::int64_t>(a) + b;
        return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    return {add(r.Left, origin.X), add(r.Top, origin.Y), add(r.Right, origin.X), add(r.Bottom, origin.Y)};
}

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

// A wider pen stamps a w-by-w square. It is centred for odd w; for w = 4, half is 1 and the square
// covers sx - 1 to sx + 2. FillSurfaceRect clips the square, while a single pixel is checked
// against the clip here.
void TCanvas::PlotPen(int sx, int sy, const TRect& clip, std::uint32_t word)
{
    int w = std::max(FPen->Width(), 1);
    if (w == 1) {
        if (clip.Contains({sx, sy}))
            WritePixelWord(FSurface, sx, sy, word);
        return;
    }
    int half = (w - 1) / 2;
    FillSurfaceRect(Bounds(sx - half, sy - half, w, w), word);
}

void TCanvas::LineTo(int x, int y)
{
    // The pen position moves even when nothing is painted: a clear pen, an empty clip or a
    // zero-length line.
    TPoint from = FPenPos;
    FPenPos = {x, y};
    if (FPen->Style() == psClear)
        return;
    RequireSurface();
    std::uint32_t word = ColorToPixelWord(FPen->Color());
    // Dashes apply only to pens at most 1 pixel wide; wider pens always draw solid.
    const std::vector<int>* dashes = FPen->Width() <= 1 ? DashPattern(FPen->Style()) : nullptr;
    int penExtent = std::max(FPen->Width(), 1);
    TRect clip = SurfaceClip();
    if (clip.IsEmpty())
        return;

    // Pixel i of the line (0 <= i < n, the end point excluded) steps once
    // along the major axis and rounds the minor axis to the nearest pixel,
    // which is what an incremental line walk gives. The walk is limited to
    // the steps whose major coordinate can reach the clip, so a line of any
    // length costs at most the clip's extent.
    std::int64_t x0 = static_cast<std::int64_t>(from.X) + FOrigin.X, y0 = static_cast<std::int64_t>(from.Y) + FOrigin.Y;
    std::int64_t x1 = static_cast<std::int64_t>(x) + FOrigin.X, y1 = static_cast<std::int64_t>(y) + FOrigin.Y;
    std::int64_t dx = x1 - x0, dy = y1 - y0;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    std::int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0)
        return;
    std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    std::int64_t minorDelta = xMajor ? dy : dx;
    // The window is widened by the pen extent, so a wide pen whose centre lies just outside the
    // clip still paints its visible part.
    std::int64_t lo = (xMajor ? clip.Left : clip.Top) - penExtent, hi = (xMajor ? clip.Right : clip.Bottom) + penExtent;
    // Steps i with lo <= major0 + i * majorStep < hi.
    std::int64_t iFirst, iLast;
    // Example: majorStep 1, major0 = -100, lo = -5 gives iFirst = 95, the first step that reaches
    // the window.
    if (majorStep > 0) {
        iFirst = lo - major0;
        iLast = hi - 1 - major0;
    } else {
        iFirst = major0 - (hi - 1);
        iLast = major0 - lo;
    }
    // Clamps to the line's own steps: 0 up to n - 1, which excludes the end point.
    iFirst = std::max<std::int64_t>(iFirst, 0);
    iLast = std::min<std::int64_t>(iLast, n - 1);
    std::int64_t dashPeriod = 0;
    if (dashes)
        for (int len : *dashes)
            dashPeriod += len;
    for (std::int64_t i = iFirst; i <= iLast; ++i) {
        if (dashes) {
            // The phase counts from the line's start, so dashes stay anchored there even when
            // clipping skips the first steps. With the 18/6 dash, i = 20 lands in the gap.
            std::int64_t phase = i % dashPeriod;
            bool on = true;
            for (int len : *dashes) {
                if (phase < len)
                    break;
                phase -= len;
                on = !on;
            }
            if (!on)
                continue;
        }
        std::int64_t major = major0 + i * majorStep;
        // This equals floor(i·delta/n + 1/2), the nearest minor pixel. For dx = 4, dy = 1, i = 2:
        // floor((4 + 4) / 8) = 1.
        std::int64_t minor = minor0 + FloorDiv(2 * i * minorDelta + n, 2 * n);
        std::int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
        // Steps whose coordinates leave the int range are skipped instead of wrapping.
        if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX)
            continue;
        PlotPen(static_cast<int>(px), static_cast<int>(py), clip, word);
    }
    // Changed fires once a walk was attempted, even if every step was dashed off or clipped.
    Changed();
}

void TCanvas::FillRect(const TRect& rect)
{
    // A clear brush paints nothing and fires no Changed.
    if (FBrush->Style() == bsClear)
        return;
    RequireSurface();
    FillSurfaceRect(ToSurface(rect, FOrigin), ColorToPixelWord(FBrush->Color()));
    Changed();
}

void TCanvas::FrameRect(const TRect& rect)
{
    // The frame is one pixel wide and uses the brush colour, not the pen. Its four strips overlap
    // on rectangles under 2 pixels across.
    if (FBrush->Style() == bsClear || rect.IsEmpty())
        return;
    RequireSurface();
    TRect r = ToSurface(rect, FOrigin);
    std::uint32_t word = ColorToPixelWord(FBrush->Color());
    FillSurfaceRect({r.Left, r.Top, r.Right, r.Top + 1}, word);
    FillSurfaceRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, word);
    FillSurfaceRect({r.Left, r.Top, r.Left + 1, r.Bottom}, word);
    FillSurfaceRect({r.Right - 1, r.Top, r.Right, r.Bottom}, word);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    // Normalising the corners makes swapped corners draw the same rectangle.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    RequireSurface();
    TRect r = ToSurface({x1, y1, x2, y2}, FOrigin);
    bool brush = FBrush->Style() != bsClear;
    std::uint32_t brushWord = ColorToPixelWord(FBrush->Color());
    if (FPen->Style() == psClear) {
        // Without a pen, the fill stops one short on the right and bottom: (0,0,10,10) fills
        // columns and rows 0 to 8.
        if (brush)
            FillSurfaceRect({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, brushWord);
        Changed();
        return;
    }
    // FIXME: a pen wider than 1 draws its outline inside the rectangle rather
    // than centred on it; nothing in the program uses wide rectangle pens.
    int w = std::max(FPen->Width(), 1);
    // The fill stays inside the pen band. With w = 1 and (0,0,10,10), it fills 1 to 8 and the
    // outline takes 0 and 9.
    if (brush)
        FillSurfaceRect({r.Left + w, r.Top + w, r.Right - w, r.Bottom - w}, brushWord);
    std::uint32_t penWord = ColorToPixelWord(FPen->Color());
    // An empty rectangle gets no outline, though Changed still fires.
    if (!r.IsEmpty()) {
        FillSurfaceRect({r.Left, r.Top, r.Right, std::min(r.Top + w, r.Bottom)}, penWord);
        FillSurfaceRect({r.Left, std::max(r.Bottom - w, r.Top), r.Right, r.Bottom}, penWord);
        FillSurfaceRect({r.Left, r.Top, std::min(r.Left + w, r.Right), r.Bottom}, penWord);
        FillSurfaceRect({std::max(r.Right - w, r.Left), r.Top, r.Right, r.Bottom}, penWord);
    }
    Changed();
}

// Draws at the graphic's own size. A null or empty graphic is ignored without Changed.
void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    graphic->Draw(this, rect);
}

// Uses the canvas's current copy mode as the raster operation.
void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    StretchBlt(dest, source, sourceRect, FCopyMode);
}

void TCanvas::BitBlt(int x, int y, int width, int height, TCanvas* source, int sourceX, int sourceY, std::uint32_t rop)
{
    StretchBlt(Bounds(x, y, width, height), source, Bounds(sourceX, sourceY, width, height), rop);
}

void TCanvas::StretchBlt(const TRect& dest, TCanvas* source, const TRect& sourceRect, std::uint32_t rop)
{
    if (source) {
        // Source coordinates are shifted by the source canvas's own origin, not this one's.
        const TPixelSurface& s = source->Surface();
        StretchSurface(dest, s, ToSurface(sourceRect, source->FOrigin), rop);
        return;
    }
    // Without a source canvas, only operations that ignore S run. For example, 0xF0 fills with the
    // brush colour; any other operation returns silently without Changed.
    unsigned index = RopIndex(rop);
    if (RopUsesSource(index))
        return;
    // An operation of pattern and destination alone needs no source.
    RequireSurface();
    TRect r = IntersectRects(ToSurface(dest, FOrigin), SurfaceClip());
    std::uint32_t p = ColorToPixelWord(FBrush->Color());
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            WritePixelWord(FSurface, x, y, ApplyRop(index, p, 0, ReadPixelWord(FSurface, x, y)));
    Changed();
}

void TCanvas::StretchSurface(const TRect& dest, const TPixelSurface& sourceSurface, const TRect& sourceRect,
                             std::uint32_t rop, std::optional<std::uint32_t> transparentWord)
{
    RequireSurface();
    // Sizes are computed in 64 bits so extreme coordinates cannot overflow. Sizes beyond half the
    // int range, zero sizes and an empty source give up without Changed.
    std::int64_t dw = static_cast<std::int64_t>(dest.Right) - dest.Left;
    std::int64_t dh = static_cast<std::int64_t>(dest.Bottom) - dest.Top;
    std::int64_t sw = static_cast<std::int64_t>(sourceRect.Right) - sourceRect.Left;
    std::int64_t sh = static_cast<std::int64_t>(sourceRect.Bottom) - sourceRect.Top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || sourceSurface.IsEmpty() || dw < INT32_MIN / 2 ||
        dw > INT32_MAX / 2 || dh < INT32_MIN / 2 || dh > INT32_MAX / 2 || sw < INT32_MIN / 2 || sw > INT32_MAX / 2 ||
        sh < INT32_MIN / 2 || sh > INT32_MAX / 2)
        return;
    // Mirroring happens when exactly one of the target and source rectangles is reversed; both
    // reversed cancel out.
    bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    TRect d = ToSurface({std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom),
                         std::max(dest.Left, dest.Right), std::max(dest.Top, dest.Bottom)},
                        FOrigin);
    int tw = static_cast<int>(std::llabs(dw)), th = static_cast<int>(std::llabs(dh));
    int srcW = static_cast<int>(std::llabs(sw)), srcH = static_cast<int>(std::llabs(sh));
    int srcLeft = std::min(sourceRect.Left, sourceRect.Right), srcTop = std::min(sourceRect.Top, sourceRect.Bottom);
    TRect visible = IntersectRects(d, SurfaceClip());
    if (visible.IsEmpty())
        return;

    // The column map is the same for every row, so it is built once per call.
    const std::vector<int> columns =
        StretchColumns(visible.Left - d.Left, visible.Width(), tw, flipX, srcLeft, srcW, sourceSurface.Width);
    std::vector<std::uint8_t> snapshot;
    // The snapshot must outlive every read of source in the loop below.
    const TPixelSurface source = ReadableSource(sourceSurface, FSurface, snapshot);

    unsigned index = RopIndex(rop);
    bool usesDest = RopUsesDest(index);
    std::uint32_t pattern = ColorToPixelWord(FBrush->Color());
    bool expandMono = IsBlackWhitePalette(source);
    std::uint32_t foreground = ColorToPixelWord(FTextColor), background = ColorToPixelWord(FBkColor);
    // Only a plain copy with no transparency, from 24- or 32-bit pixels to a 32-bit target, skips
    // the per-pixel read and raster operation.
    bool fastCopy = index == 0xCC && !transparentWord && (source.BitsPerPixel == 32 || source.BitsPerPixel == 24) &&
        FSurface.BitsPerPixel == 32;

    for (int y = visible.Top; y < visible.Bottom; ++y) {
        int i = y - d.Top;
        // Rows map like columns. Rows that fall outside the source surface leave the target
        // untouched.
        int sy = srcTop + StretchSourceIndex(flipY ? th - 1 - i : i, th, srcH);
        if (sy < 0 || sy >= source.Height)
            continue;
        if (fastCopy) {
            CopyRowTo32(source.Row(sy), source.BitsPerPixel,
                FSurface.Row(y) + 4 * static_cast<std::ptrdiff_t>(visible.Left), columns);
            continue;
        }
        for (int x = visible.Left; x < visible.Right; ++x) {
            int sx = columns[static_cast<std::size_t>(x - visible.Left)];
            if (sx < 0)
                continue;
            std::uint32_t s = ReadPixelWord(source, sx, sy);
            // Transparency is tested on the source word before any monochrome recolouring.
            if (transparentWord && s == (*transparentWord & 0xFFFFFF))
                continue;
            if (expandMono)
                s = s ? background : foreground;
            // The destination is read only for operations that use it.
            std::uint32_t dword = usesDest ? ReadPixelWord(FSurface, x, y) : 0;
            WritePixelWord(FSurface, x, y, ApplyRop(index, pattern, s, dword));
        }
    }
    Changed();
}

// Coordinates outside the clip give CLR_INVALID rather than a colour.
TColor TCanvas::Pixels(int x, int y)
{
    RequireSurface();
    std::int64_t sx = static_cast<std::int64_t>(x) + FOrigin.X, sy = static_cast<std::int64_t>(y) + FOrigin.Y;
    TRect clip = SurfaceClip();
    if (sx < clip.Left || sx >= clip.Right || sy < clip.Top || sy >= clip.Bottom)
        return CLR_INVALID;
    return PixelWordToColor(ReadPixelWord(FSurface, static_cast<int>(sx), static_cast<int>(sy)));
}

// Points outside the clip change nothing and fire no Changed.
void TCanvas::SetPixels(int x, int y, TColor color)
{
    RequireSurface();
    std::int64_t sx = static_cast<std::int64_t>(x) + FOrigin.X, sy = static_cast<std::int64_t>(y) + FOrigin.Y;
    TRect clip = SurfaceClip();
    if (sx < clip.Left || sx >= clip.Right || sy < clip.Top || sy >= clip.Bottom)
        return;
    WritePixelWord(FSurface, static_cast<int>(sx), static_cast<int>(sy), ColorToPixelWord(color));
    Changed();
}

TFont* TCanvas::Font()
{
    if (!FFont)
        FFont = std::make_unique<TFont>();
    return FFont.get();
}

// Copies the values through Assign into the canvas's own font; the pointer passed in is not kept.
void TCanvas::SetFont(TFont* font) { Font()->Assign(font); }
