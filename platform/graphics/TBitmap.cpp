/*
 * Holds a bitmap's pixels as one padded row-major buffer (FBits, FRowBytes) together with its
 * pixel format, palette, handle type and transparency. It streams the bitmap as a length-prefixed
 * BMP, resizes and converts it, and draws it through a canvas. A fitted load keeps only a reduced
 * copy in FFitted while FWidth and FHeight keep the source size. RequireFullPixels then decodes
 * the whole file the first time a member needs FBits, which is why those members call it before
 * touching the buffer. Every change visible from outside ends with Changed(this).
 */
#include "platform/graphics/TBitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/TCanvas.h"
#include "platform/os/ReadWholeFile.h"
#include "platform/os/ReadableFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"

// The reduced copy from a fitted load. FileName and File let RequireFullPixels read the same file
// again. Width and Height are the reduced size, not the bitmap's. It is held by shared_ptr, so
// Assign shares it between bitmaps.
struct TBitmap::TFittedPixels {
    std::string FileName;
    FileIdentity File;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t RowBytes = 0;
    std::unique_ptr<std::uint8_t[]> Bits;
};

const TClassInfo& TBitmap::StaticClassInfo()
{
    // Built once, on first call; registers the Data binary property through StreamData and
    // SetStreamData.
    static const TClassInfo info = TClassBuilder<TBitmap>("TBitmap", TGraphic::StaticClassInfo())
                                       .Binary("Data", &TBitmap::StreamData, &TBitmap::SetStreamData)
                                       .Build();
    return info;
}

// Data: a 32-bit little-endian byte count, then that many bytes of BMP file.
std::string TBitmap::StreamData()
{
    // An empty bitmap streams no bytes at all, not even a count.
    if (Empty())
        return {};
    std::string bmp = SaveToBytes();
    const auto count = static_cast<std::uint32_t>(bmp.size());
    std::string data;
    data.reserve(bmp.size() + 4);
    // The count is written low byte first, so 0x00012345 becomes 45 23 01 00.
    for (int shift = 0; shift < 32; shift += 8)
        data += static_cast<char>((count >> shift) & 0xFF);
    return data + bmp;
}

void TBitmap::SetStreamData(const std::string& data)
{
    if (data.size() < 4)
        throw EInvalidGraphic(SInvalidBitmap);
    std::uint32_t count = 0;
    // Reads bytes 3 down to 0, so byte 3 ends up highest, undoing the order StreamData writes.
    for (int i = 3; i >= 0; --i)
        count = count << 8 | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
    // The count must match the remaining bytes exactly, so both trailing and missing bytes are
    // rejected.
    if (count != data.size() - 4)
        throw EInvalidGraphic(SInvalidBitmap);
    // A count of 0 clears the bitmap through Assign(nullptr), which also calls Changed.
    if (count == 0) {
        Assign(nullptr);
        return;
    }
    const std::string_view bmp = std::string_view(data).substr(4);
    // When FStreamMaxSide is positive, CheckBmpBound checks the BMP against that side before any
    // decoding.
    if (FStreamMaxSide > 0)
        CheckBmpBound(bmp, FStreamMaxSide);
    LoadFromBytes(bmp);
}

// The canvas of a bitmap: it draws on the bitmap's current buffer and tells
// the bitmap after every operation.
class TBitmapCanvas : public TCanvas {
public:
    // Keeps a raw pointer; the bitmap owns this canvas through FCanvas, so the bitmap outlives it.
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}

protected:
    // Fetched again for every operation, because Resize, ConvertTo and the loads replace FBits;
    // Surface also decodes fitted pixels first.
    void RequireSurface() override { SetSurface(FBitmap->Surface()); }
    void Changed() override
    {
        TCanvas::Changed();
        // Each canvas operation marks the bitmap changed, as well as the canvas.
        FBitmap->CanvasChanged();
    }

private:
    TBitmap* FBitmap;
};

namespace {

// The pixel format a decoded BMP is held in: its own depth where we keep
// that depth, 32 bits otherwise.
TPixelFormat PixelFormatOfDecoded(int bitsPerPixel)
{
    // Other depths, such as 4 or 16, are held at 32 bits.
    switch (bitsPerPixel) {
    case 1: return pf1bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    default: return pf32bit;
    }
}

// pfDevice and pf32bit both count as 32 bits.
int FormatBits(TPixelFormat format)
{
    switch (format) {
    case pf1bit: return 1;
    case pf8bit: return 8;
    case pf24bit: return 24;
    default: return 32;
    }
}

const std::vector<std::uint32_t>& BlackWhitePalette()
{
    // Index 0 is black and index 1 is white; Monochrome compares against exactly this pair.
    static const std::vector<std::uint32_t> palette{0x000000, 0xFFFFFF};
    return palette;
}

// The 8-bit default: a 6 x 6 x 6 colour cube, then a ramp of 40 greys.
const std::vector<std::uint32_t>& DefaultPalette256()
{
    static const std::vector<std::uint32_t> palette = [] {
        std::vector<std::uint32_t> p;
        p.reserve(256);
        // 216 entries in steps of 51: 0, 51, 102, 153, 204, 255 per channel.
        for (std::uint32_t r = 0; r < 6; ++r)
            for (std::uint32_t g = 0; g < 6; ++g)
                for (std::uint32_t b = 0; b < 6; ++b)
                    p.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
        // 40 greys at i * 255 / 39: i = 0 gives 0, i = 20 gives 130, i = 39 gives 255, bringing
        // the palette to 256 entries.
        for (std::uint32_t i = 0; i < 40; ++i) {
            std::uint32_t v = i * 255 / 39;
            p.push_back(v << 16 | v << 8 | v);
        }
        return p;
    }();
    return palette;
}

const std::vector<std::uint32_t>& DefaultPalette(TPixelFormat format)
{
    static const std::vector<std::uint32_t> none;
    // Formats above 8 bits get an empty palette.
    return format == pf1bit ? BlackWhitePalette() : format == pf8bit ? DefaultPalette256() : none;
}

std::ptrdiff_t RowBytesFor(int width, int bits) { return static_cast<std::ptrdiff_t>(PaddedRowBytes(width, bits)); }

void CheckSize(int width, int height)
{
    // The area is multiplied in 64 bits, so two sides at MaxBitmapSide cannot overflow int before
    // the pixel limit is checked.
    if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide ||
        static_cast<std::int64_t>(width) * height > MaxBitmapPixels)
        throw EInvalidGraphic(SInvalidImageSize);
}

// Fills a whole surface with the pixel nearest to word.
void FillSurface(const TPixelSurface& s, std::uint32_t word)
{
    if (s.IsEmpty())
        return;
    // Only the first row is written pixel by pixel, since WritePixelWord handles each depth. The
    // other rows copy just its used bytes: a width of 10 at 1 bit copies (10 + 7) / 8 = 2 bytes.
    for (int x = 0; x < s.Width; ++x)
        WritePixelWord(s, x, 0, word);
    std::size_t bytes = static_cast<std::size_t>((static_cast<std::int64_t>(s.Width) * s.BitsPerPixel + 7) / 8);
    for (int y = 1; y < s.Height; ++y)
        std::memcpy(s.Row(y), s.Row(0), bytes);
}

}   // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

int TBitmap::BitsPerPixel() const { return FormatBits(FPixelFormat); }

TPixelSurface TBitmap::Surface() const
{
    // The surface points into FBits and FPalette, so it is invalid once anything replaces them.
    RequireFullPixels();
    TPixelSurface s;
    if (!FBits)
        return s;
    s.Bits = FBits.get();
    s.Width = FWidth;
    s.Height = FHeight;
    s.Stride = FRowBytes;
    s.BitsPerPixel = BitsPerPixel();
    s.Palette = FPalette.data();
    s.PaletteSize = static_cast<int>(FPalette.size());
    return s;
}

void TBitmap::Resize(int width, int height)
{
    CheckSize(width, height);
    // The same size returns before RequireFullPixels, so fitted pixels stay undecoded.
    if (width == FWidth && height == FHeight)
        return;
    RequireFullPixels();
    int bits = BitsPerPixel();
    std::ptrdiff_t rowBytes = RowBytesFor(width, bits);
    std::unique_ptr<std::uint8_t[]> buffer;
    if (width > 0 && height > 0) {
        buffer = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(rowBytes) * height);
        // Zeroing first leaves the row padding 0; FillSurface then makes the new area white.
        std::memset(buffer.get(), 0, static_cast<std::size_t>(rowBytes) * height);
        TPixelSurface target{
            buffer.get(), width, height, rowBytes, bits, FPalette.data(), static_cast<int>(FPalette.size())};
        FillSurface(target, 0xFFFFFF);
        if (FBits) {
            int keepW = std::min(width, FWidth), keepH = std::min(height, FHeight);
            // The kept width splits into whole bytes and leftover bits. At 1 bit with keepW 13: 1
            // full byte and 5 bits. The mask is the low byte of 0xFF00 >> 5, that is 0xF8, so the
            // top 5 bits come from the old row and the rest stay white.
            std::size_t fullBytes = static_cast<std::size_t>(static_cast<std::int64_t>(keepW) * bits / 8);
            int restBits = static_cast<int>(static_cast<std::int64_t>(keepW) * bits % 8);
            for (int y = 0; y < keepH; ++y) {
                std::uint8_t* to = target.Row(y);
                const std::uint8_t* from = FBits.get() + y * FRowBytes;
                std::memcpy(to, from, fullBytes);
                if (restBits) {
                    auto mask = static_cast<std::uint8_t>(0xFF00 >> restBits);
                    to[fullBytes] = static_cast<std::uint8_t>((from[fullBytes] & mask) | (to[fullBytes] & ~mask));
                }
            }
        }
    }
    // A zero width or height leaves FBits null and FRowBytes 0.
    FBits = std::move(buffer);
    FWidth = width;
    FHeight = height;
    FRowBytes = FBits ? rowBytes : 0;
}

void TBitmap::SetWidth(int value)
{
    // Changed fires only on a real change; Resize throws from CheckSize before altering anything.
    if (value == FWidth)
        return;
    Resize(value, FHeight);
    Changed(this);
}

void TBitmap::SetHeight(int value)
{
    if (value == FHeight)
        return;
    Resize(FWidth, value);
    Changed(this);
}

void TBitmap::SetSize(int width, int height)
{
    if (width == FWidth && height == FHeight)
        return;
    Resize(width, height);
    Changed(this);
}

void TBitmap::ConvertTo(TPixelFormat format)
{
    RequireFullPixels();
    int fromBits = BitsPerPixel(), toBits = FormatBits(format);
    const std::vector<std::uint32_t>& newPalette = DefaultPalette(format);
    // Pixels are rewritten only when the depth differs, so pf32bit to pfDevice just relabels. Each
    // pixel passes through a 32-bit word into the new depth and its default palette.
    if (FBits && fromBits != toBits) {
        std::ptrdiff_t rowBytes = RowBytesFor(FWidth, toBits);
        // make_unique value-initialises, so the padding bytes are zero.
        auto buffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(rowBytes) * FHeight);
        TPixelSurface from = Surface();
        TPixelSurface to{
            buffer.get(), FWidth, FHeight, rowBytes, toBits, newPalette.data(), static_cast<int>(newPalette.size())};
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x)
                WritePixelWord(to, x, y, ReadPixelWord(from, x, y));
        FBits = std::move(buffer);
        FRowBytes = rowBytes;
    }
    // A custom palette survives a same-depth conversion; it is replaced on a depth change, or set
    // when a paletted format has none yet.
    if (fromBits != toBits || (toBits <= 8 && FPalette.empty()))
        FPalette = newPalette;
    FPixelFormat = format;
    // Only pfDevice is held as bmDDB.
    FHandleType = format == pfDevice ? bmDDB : bmDIB;
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    if (value == FPixelFormat)
        return;
    ConvertTo(value);
    Changed(this);
}

void TBitmap::SetHandleType(TBitmapHandleType value)
{
    if (value == FHandleType)
        return;
    // The display holds a monochrome bitmap as it is, so only the handle
    // type changes; everything else takes the display's format or leaves it.
    if (FPixelFormat == pf1bit && (value == bmDIB || Monochrome())) {
        FHandleType = value;
        Changed(this);
        return;
    }
    // Any other case changes the pixel format, and ConvertTo sets the handle type from it.
    SetPixelFormat(value == bmDDB ? pfDevice : pf32bit);
}

bool TBitmap::Monochrome() const { return FPixelFormat == pf1bit && FPalette == BlackWhitePalette(); }

void TBitmap::SetMonochrome(bool value)
{
    if (value == Monochrome())
        return;
    if (value) {
        // ConvertTo sets FHandleType from the format, so the caller's handle type is saved and
        // restored around it.
        TBitmapHandleType handleType = FHandleType;
        if (FPixelFormat == pf1bit)
            ConvertTo(pf32bit);   // another 1-bit palette: through colour, to keep the look
        ConvertTo(pf1bit);
        FHandleType = handleType;
    } else {
        ConvertTo(pfDevice);
    }
    Changed(this);
}

void* TBitmap::ScanLine(int row)
{
    RequireFullPixels();
    if (row < 0 || row >= FHeight || !FBits)
        throw EInvalidGraphic(SScanLineIndex);
    return FBits.get() + row * FRowBytes;
}

// Goes through the non-const version, so it may also decode fitted pixels.
const void* TBitmap::ScanLine(int row) const { return const_cast<TBitmap*>(this)->ScanLine(row); }

void TBitmap::SetPalette(std::vector<std::uint32_t> palette)
{
    // At other depths the limit is 0, so every palette is rejected there.
    std::size_t limit = FPixelFormat == pf1bit ? 2 : FPixelFormat == pf8bit ? 256 : 0;
    if (palette.empty() || palette.size() > limit)
        throw EInvalidGraphic(SInvalidPalette);
    // The top byte is dropped before the comparison, so palettes differing only there count as no
    // change.
    for (auto& word : palette)
        word &= 0xFFFFFF;
    if (palette == FPalette)
        return;
    FPalette = std::move(palette);
    if (FPixelFormat == pf1bit && !Monochrome())
        FHandleType = bmDIB;   // only a black and white bitmap is held by the display
    Changed(this);
}

TColor TBitmap::TransparentColor() const
{
    if (FTransparentMode == tmFixed)
        return FTransparentColor;
    if (Empty())
        return clNone;
    RequireFullPixels();
    if (!FBits)
        return clNone;
    // Automatic mode takes the bottom-left pixel: column 0, row FHeight - 1.
    return PixelWordToColor(ReadPixelWord(Surface(), 0, FHeight - 1));
}

void TBitmap::SetTransparentColor(TColor value)
{
    // clDefault means automatic; any other colour fixes it.
    TTransparentMode mode = value == clDefault ? tmAuto : tmFixed;
    if (value == FTransparentColor && mode == FTransparentMode)
        return;
    FTransparentColor = value;
    FTransparentMode = mode;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    if (value == FTransparentMode)
        return;
    if (value == tmFixed) {
        // Fixing keeps the colour currently in effect, so the switch itself changes nothing drawn.
        FTransparentColor = TransparentColor();
    } else {
        FTransparentColor = clDefault;
    }
    FTransparentMode = value;
    Changed(this);
}

TCanvas* TBitmap::Canvas()
{
    // Created on first request and kept for the bitmap's life.
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

void TBitmap::CanvasChanged() { Changed(this); }

void TBitmap::FreeImage()
{
    // An already empty bitmap returns without Changed.
    if (!FBits && FWidth == 0 && FHeight == 0)
        return;
    FFitted.reset();
    FBits.reset();
    FWidth = FHeight = 0;
    FRowBytes = 0;
    Changed(this);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    if (!canvas || Empty())
        return;
    // The shortcut needs an opaque draw whose rectangle size equals the fitted size. llabs lets a
    // flipped rectangle match as well, and the 64-bit width cannot overflow.
    if (FFitted && !FTransparent && std::llabs(std::int64_t{rect.Right} - rect.Left) == FFitted->Width &&
        std::llabs(std::int64_t{rect.Bottom} - rect.Top) == FFitted->Height) {
        // A stretch of the fitted pixels to their own size copies them 1 : 1,
        // and they are what the whole picture's stretch to this size shows.
        TPixelSurface fitted{FFitted->Bits.get(), FFitted->Width, FFitted->Height, FFitted->RowBytes, BitsPerPixel(),
                             FPalette.data(), static_cast<int>(FPalette.size())};
        canvas->StretchSurface(rect, fitted, {0, 0, FFitted->Width, FFitted->Height}, canvas->CopyMode());
        return;
    }
    // Any other draw decodes the full pixels first.
    RequireFullPixels();
    if (!FBits)
        return;
    TPixelSurface source = Surface();
    // A transparent draw always uses cmSrcCopy, whatever the canvas's mode, and passes the
    // transparent colour as a pixel word.
    if (FTransparent)
        canvas->StretchSurface(rect, source, {0, 0, FWidth, FHeight}, cmSrcCopy, ColorToPixelWord(TransparentColor()));
    else
        canvas->StretchSurface(rect, source, {0, 0, FWidth, FHeight}, canvas->CopyMode());
}

void TBitmap::TakeDecodedPalette(std::vector<std::uint32_t> palette)
{
    // Paletted formats keep the file's palette, or the default one of their
    // depth when the file has none; the others have none.
    if (FPixelFormat == pf1bit || FPixelFormat == pf8bit)
        FPalette = palette.empty() ? DefaultPalette(FPixelFormat) : std::move(palette);
    else
        FPalette.clear();
}

void TBitmap::LoadFromBytes(std::string_view bytes)
{
    // Decoding comes before any member is assigned, so a throwing decode leaves the bitmap as it
    // was.
    TBmpImage image = DecodeBmp(bytes);
    FPixelFormat = PixelFormatOfDecoded(image.BitsPerPixel);
    FHandleType = bmDIB;
    FWidth = image.Width;
    FHeight = image.Height;
    FRowBytes = image.Bits ? image.RowBytes : 0;
    FBits = std::move(image.Bits);
    // The loaded pixels are full, so any fitted copy is dropped.
    FFitted.reset();
    TakeDecodedPalette(std::move(image.Palette));
    Changed(this);
}

std::string TBitmap::SaveToBytes()
{
    RequireFullPixels();
    return EncodeBmp(FWidth, FHeight, BitsPerPixel(), FBits.get(), FRowBytes, FPalette);
}

void TBitmap::Assign(TPersistent* source)
{
    if (source == this)
        return;
    if (!source) {
        FBits.reset();
        FFitted.reset();
        FWidth = FHeight = 0;
        FRowBytes = 0;
        Changed(this);
        return;
    }
    // Sources that are not bitmaps go to TGraphic::Assign.
    auto* other = dynamic_cast<TBitmap*>(source);
    if (!other) {
        TGraphic::Assign(source);
        return;
    }
    std::unique_ptr<std::uint8_t[]> buffer;
    if (other->FBits) {
        // The pixels are copied, but FFitted is shared. RequireFullPixels later resets only this
        // bitmap's pointer, so the other keeps it.
        std::size_t bytes = static_cast<std::size_t>(other->FRowBytes) * other->FHeight;
        buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
        std::memcpy(buffer.get(), other->FBits.get(), bytes);
    }
    FBits = std::move(buffer);
    FFitted = other->FFitted;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FRowBytes = other->FRowBytes;
    FPixelFormat = other->FPixelFormat;
    FHandleType = other->FHandleType;
    FPalette = other->FPalette;
    FTransparent = other->FTransparent;
    FTransparentColor = other->FTransparentColor;
    FTransparentMode = other->FTransparentMode;
    Changed(this);
}

void TBitmap::LoadFromFileFitted(const std::string& fileName, TSize size)
{
    // When fitting does not pay for this size, the whole file is loaded instead.
    if (!FittingPays(size, MaxBitmapSide, 32)) {
        LoadFromFile(fileName);
        return;
    }
    ReadableFile file(fileName);
    TBmpFitted fitted = DecodeBmpFitted(file, size.cx, size.cy);
    TBmpImage& image = fitted.Image;
    FPixelFormat = PixelFormatOfDecoded(image.BitsPerPixel);
    FHandleType = bmDIB;
    TakeDecodedPalette(std::move(image.Palette));
    FBits.reset();
    FRowBytes = 0;
    FFitted.reset();
    // The outside size is the source picture's; only FFitted holds the smaller pixels.
    FWidth = fitted.SourceWidth;
    FHeight = fitted.SourceHeight;
    if (image.Bits) {
        auto pixels = std::make_shared<TFittedPixels>();
        pixels->FileName = fileName;
        pixels->File = file.Identity();
        pixels->Width = image.Width;
        pixels->Height = image.Height;
        pixels->RowBytes = image.RowBytes;
        pixels->Bits = std::move(image.Bits);
        FFitted = std::move(pixels);
    } else {
        // A fit that yields no pixels leaves an empty bitmap.
        FWidth = FHeight = 0;
    }
    Changed(this);
}

void TBitmap::RequireFullPixels() const
{
    if (!FFitted)
        return;
    // Only the pixel buffer is filled in: the bitmap as seen from outside
    // (size, format, palette) stays what it was, so a bitmap that merely
    // looks at itself may do this in a const member.
    auto* self = const_cast<TBitmap*>(this);
    const TFittedPixels& fitted = *FFitted;
    // The file is read again by name with the identity recorded at load. The decoded size must
    // equal the source size in FWidth and FHeight, else EFOpenError names the file. Format and
    // palette are not taken again from this decode.
    TBmpImage image = DecodeBmp(ReadUnchangedFile(fitted.FileName, fitted.File));
    if (image.Width != FWidth || image.Height != FHeight || !image.Bits)
        throw EFOpenError(Format(SFOpenError, {fitted.FileName}));
    self->FRowBytes = image.RowBytes;
    self->FBits = std::move(image.Bits);
    // Reset after the bits are in place; from then on Draw and every other member use the full
    // pixels.
    self->FFitted.reset();
}
