/*
 * Parses BMP headers into a Layout (header fields, bit-field masks, palette and the pixel data's
 * offset), then decodes the pixels either from a whole file held in memory or from an open file
 * through a forward-moving buffer. ReadHeader validates sizes and formats, and ReadLayout adds the
 * masks and the palette. DecodeBmp and DecodeBmpFitted both call ReadLayout first, then take
 * either DecodeRle or the row path of HoldsAllRows and ConvertRow. DecodeRle is a template over
 * ByteReader and FileReader, which share Has, U8 and At, so one RLE walk serves both. EncodeBmp
 * writes the reverse: an info header, a palette, and bottom-up padded rows.
 */
#include "platform/graphics/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/graphics/PixelSurface.h"
#include "platform/graphics/StretchMap.h"
#include "platform/os/ReadableFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Messages.h"

namespace {

// Compression codes of the BMP info header. FileHeaderSize is the fixed file header that precedes
// the info header, so every info-header field sits at 14 plus its own offset.
constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
constexpr std::size_t FileHeaderSize = 14;

[[noreturn]] void Invalid() { throw EInvalidGraphic(SInvalidBitmap); }

// Little-endian reads; each checks that its bytes lie in the file.
struct ByteReader {
    std::string_view Bytes;

    // Written as count ≤ size − offset so that a huge offset or count cannot wrap around. For
    // example, size 10, offset 8, count 3 fails because 3 > 2.
    bool Has(std::size_t offset, std::size_t count) const
    {
        return offset <= Bytes.size() && count <= Bytes.size() - offset;
    }
    std::uint8_t U8(std::size_t offset) const
    {
        if (!Has(offset, 1))
            Invalid();
        return static_cast<std::uint8_t>(Bytes[offset]);
    }
    // Built from single-byte reads, so every byte is range-checked and the value is little-endian
    // whatever the host byte order.
    std::uint32_t U16(std::size_t offset) const { return U8(offset) | static_cast<std::uint32_t>(U8(offset + 1)) << 8; }
    std::uint32_t U32(std::size_t offset) const { return U16(offset) | U16(offset + 2) << 16; }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    // Unlike U8, this does no check; every caller has passed Has for the same range first. The
    // unnamed count lets DecodeRle call At the same way on both readers.
    const std::uint8_t* At(std::size_t offset, std::size_t = 0) const
    {
        return reinterpret_cast<const std::uint8_t*>(Bytes.data()) + offset;
    }
};

// The same reads over a file, through a window that moves forward as the
// reads go (for data read once, front to back).
class FileReader {
public:
    explicit FileReader(ReadableFile& file) : FFile(file), FBuffer(64 * 1024) {}

    bool Has(std::size_t offset, std::size_t count) const
    {
        // Checked against the size the file had when opened, not against the bytes read, so At can
        // still refuse a file that has shrunk since.
        return offset <= FFile.SizeWhenOpened() && count <= FFile.SizeWhenOpened() - offset;
    }
    // count bytes at offset, which Has must have allowed; at most 64 KiB.
    const std::uint8_t* At(std::size_t offset, std::size_t count)
    {
        // A miss reloads the whole buffer starting at offset, which suits reading front to back. A
        // range that straddles the buffer's end is read again from its own start.
        if (offset < FStart || offset + count > FStart + FLength) {
            FStart = offset;
            // ReadAt may return fewer bytes near the end of the file; FLength keeps how many are
            // valid.
            FLength = FFile.ReadAt(offset, FBuffer.data(), FBuffer.size());
            if (FLength < count)
                Invalid();   // the file shrank while it was read
        }
        return FBuffer.data() + (offset - FStart);
    }
    std::uint8_t U8(std::size_t offset)
    {
        if (!Has(offset, 1))
            Invalid();
        return *At(offset, 1);
    }

private:
    ReadableFile& FFile;
    std::vector<std::uint8_t> FBuffer;
    std::uint64_t FStart = 0;
    std::size_t FLength = 0;
};

// One channel of a bit-field pixel: its mask, scaled to 8 bits.
struct ChannelMask {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    explicit ChannelMask(std::uint32_t mask) : Mask(mask)
    {
        if (!mask)
            return;
        Shift = std::countr_zero(mask);
        // A mask must be one unbroken run of ones. For example, 0x0FF0 passes and 0x0F0F fails. A
        // full 32-bit mask skips the test, whose shift by 32 would be undefined.
        Bits = std::popcount(mask);
        // A mask with holes has no meaning as a channel.
        if (Bits < 32 && (mask >> Shift) != (std::uint32_t{1} << Bits) - 1)
            Invalid();
    }
    std::uint32_t Extract(std::uint32_t pixel) const
    {
        // A zero mask means the channel is absent, and it reads as 0.
        if (!Mask)
            return 0;
        std::uint32_t v = (pixel & Mask) >> Shift;
        // Wide channels keep their top 8 bits. Narrower ones are scaled to 0–255 with rounding;
        // with 5 bits, 31 gives 255 and 16 gives (16·255+15)/31 = 132.
        if (Bits >= 8)
            return v >> (Bits - 8);
        std::uint32_t max = (std::uint32_t{1} << Bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

// The header fields that decoding uses. A core header leaves Compression at BI_RGB, ColorsUsed at
// 0 and TopDown false.
struct Header {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool TopDown = false;
    int Bits = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t ColorsUsed = 0;
    std::size_t InfoSize = 0;
    bool Core = false;
};

// Reads the header that follows the file header. It rejects any size, bit depth, plane count or
// compression not handled here, and any picture beyond MaxBitmapSide or MaxBitmapPixels, before
// anything is allocated.
Header ReadHeader(const ByteReader& in)
{
    Header h;
    h.InfoSize = in.U32(FileHeaderSize);
    // The size field identifies the header's version; only these six sizes are accepted.
    if (h.InfoSize != 12 && h.InfoSize != 40 && h.InfoSize != 52 && h.InfoSize != 56 && h.InfoSize != 108 &&
        h.InfoSize != 124)
        Invalid();
    // Every later read lies inside the stated header, so this one check covers them all. For a
    // 40-byte header, the last field read ends at byte 50 of 54.
    if (!in.Has(FileHeaderSize, h.InfoSize))
        Invalid();
    std::uint32_t planes;
    // A core header holds 16-bit unsigned sides and no compression field, so its sides cannot be
    // negative and its rows are always bottom-up.
    if (h.InfoSize == 12) {
        h.Core = true;
        h.Width = in.U16(18);
        h.Height = in.U16(20);
        planes = in.U16(22);
        h.Bits = static_cast<int>(in.U16(24));
        if (h.Bits != 1 && h.Bits != 4 && h.Bits != 8 && h.Bits != 24)
            Invalid();
    } else {
        h.Width = in.I32(18);
        h.Height = in.I32(22);
        planes = in.U16(26);
        h.Bits = static_cast<int>(in.U16(28));
        h.Compression = in.U32(30);
        h.ColorsUsed = in.U32(46);
        // A negative height marks top-down rows; its magnitude is kept as the height.
        if (h.Height < 0) {
            h.TopDown = true;
            h.Height = -h.Height;   // 64-bit, so even the most negative height cannot overflow
        }
        if (h.Bits != 1 && h.Bits != 4 && h.Bits != 8 && h.Bits != 16 && h.Bits != 24 && h.Bits != 32)
            Invalid();
    }
    if (planes != 1 || h.Width < 0)
        Invalid();
    switch (h.Compression) {
    case BI_RGB: break;
    // Run-length data is accepted only bottom-up and only at its own bit depth.
    case BI_RLE8:
        if (h.Bits != 8 || h.TopDown)
            Invalid();
        break;
    case BI_RLE4:
        if (h.Bits != 4 || h.TopDown)
            Invalid();
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.Bits != 16 && h.Bits != 32)
            Invalid();
        break;
    default: Invalid();
    }
    // Each side is at most 32768 when the product is formed, so the product fits easily in 64
    // bits. The pixel limit still matters, since 32768 × 32768 is four times MaxBitmapPixels.
    if (h.Width > MaxBitmapSide || h.Height > MaxBitmapSide || h.Width * h.Height > MaxBitmapPixels)
        Invalid();
    return h;
}

// Decodes RLE data from pos, calling put(row from the top, x, index) for
// every pixel inside the picture.
template <class Reader, class Put>
void DecodeRle(Reader& in, std::size_t pos, const Header& h, Put put)
{
    // x and row are 64-bit, so runs and deltas can carry them past the picture without overflow;
    // store then discards any such pixels.
    const int width = static_cast<int>(h.Width), height = static_cast<int>(h.Height);
    const bool rle4 = h.Compression == BI_RLE4;
    std::int64_t x = 0, row = 0;   // row counts from the bottom
    auto store = [&](std::int64_t px, std::uint8_t value) {
        // Runs that reach past the row's end are cut there, as the platform does.
        if (px < width && row < height)
            put(static_cast<int>(height - 1 - row), static_cast<int>(px), value);
    };
    // Each step reads a two-byte pair. A nonzero count is a run of value. Count 0 starts an
    // escape, whose value is 0 for end of line, 1 for end of picture, 2 for a delta of two more
    // bytes, or 3–255 for an absolute run of that many pixels.
    for (;;) {
        if (!in.Has(pos, 2)) {
            // Data that ends right after the last row's end-of-line is complete.
            if (row >= height)
                return;
            Invalid();
        }
        std::uint8_t count = in.U8(pos), value = in.U8(pos + 1);
        pos += 2;
        if (count > 0) {
            // In RLE4, the value byte holds two indices used alternately, high nibble first; count
            // 5 with value 0x12 stores 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                store(x + i, rle4 ? static_cast<std::uint8_t>(i & 1 ? value & 0x0F : value >> 4) : value);
            x += count;
        } else if (value == 0) {
            // End of line moves to the start of the next row up, because row counts from the
            // bottom.
            x = 0;
            ++row;
        } else if (value == 1) {
            // End of picture: pixels never stored keep whatever the caller's buffer held.
            return;
        } else if (value == 2) {
            if (!in.Has(pos, 2))
                Invalid();
            // A delta moves right and up by unsigned bytes. Landing exactly on width or height is
            // allowed, and store drops any later pixels there.
            x += in.U8(pos);
            row += in.U8(pos + 1);
            pos += 2;
            if (row > height || x > width)
                Invalid();
        } else {
            // An absolute run of value pixels takes value bytes, or half of them rounded up in
            // RLE4, padded to an even count. For example, RLE4 with 5 pixels reads 3 bytes and
            // advances 4.
            std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
            if (!in.Has(pos, bytes))
                Invalid();
            const std::uint8_t* p = in.At(pos, bytes);
            for (int i = 0; i < value; ++i)
                store(x + i, rle4 ? static_cast<std::uint8_t>(i & 1 ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]);
            x += value;
            pos += bytes + (bytes & 1);
        }
    }
}

// Everything a BMP file says before its pixel data.
struct Layout {
    Header H;
    // The red, green and blue masks for 16 and 32 bits; they stay zero for paletted and 24-bit
    // pictures.
    std::uint32_t Masks[3] = {0, 0, 0};
    std::size_t Pos = 0;   // where the pixel data begins
    TBmpImage Image;       // size, format and palette; no pixels yet
    std::size_t InRow = 0;     // bytes of an uncompressed file row
    std::size_t LastRow = 0;   // bytes the last row needs (its padding may be missing)
};

// Reads the headers, masks and palette. head is the file's first bytes, at
// least HeadBytes of them (or the whole file).
Layout ReadLayout(std::string_view head)
{
    Layout l;
    ByteReader in{head};
    // The 18 bytes are the file header plus the info-size field that ReadHeader reads first.
    if (head.size() < FileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M')
        Invalid();
    // The file header's offset to the pixel data; it is used below only when it points past the
    // headers and the palette.
    const std::uint32_t offBits = in.U32(10);
    const Header h = ReadHeader(in);
    l.H = h;
    std::size_t pos = FileHeaderSize + h.InfoSize;

    // Bit fields: after an info header the masks follow it; the later
    // headers hold them inside.
    std::uint32_t* masks = l.Masks;
    if (h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS) {
        // With a 40-byte header, the masks lie beyond what ReadHeader checked, so their bytes are
        // checked here. The fourth mask of the alpha variant is skipped, not read.
        std::size_t at = FileHeaderSize + 40;
        if (h.InfoSize == 40) {
            pos += h.Compression == BI_ALPHABITFIELDS ? 16 : 12;
            if (!in.Has(at, pos - at))
                Invalid();
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = in.U32(at + 4 * i);
    } else if (h.Bits == 16) {
        // Without bit fields, 16 bits means 5-5-5 and 32 bits means 8-8-8, with the top bits
        // unused.
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (h.Bits == 32) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }

    TBmpImage& image = l.Image;
    image.Width = static_cast<int>(h.Width);
    image.Height = static_cast<int>(h.Height);
    // Output formats: 1 stays 1, 4 and 8 become 8, 16 and 24 become 24, and 32 stays 32.
    image.BitsPerPixel = h.Bits == 1 ? 1 : h.Bits <= 8 ? 8 : h.Bits <= 24 ? 24 : 32;

    if (h.Bits <= 8) {
        const std::uint32_t full = 1u << h.Bits;
        // Core headers always carry a full palette. Otherwise ColorsUsed 0 means a full palette
        // and larger values are capped; 8 bits with ColorsUsed 300 reads 256 entries.
        std::uint32_t count = h.Core || h.ColorsUsed == 0 ? full : std::min(h.ColorsUsed, full);
        // Core palette entries are three bytes each; info entries are four, with a spare byte.
        const std::size_t entry = h.Core ? 3 : 4;
        if (!in.Has(pos, count * entry))
            Invalid();
        image.Palette.reserve(full);
        for (std::uint32_t i = 0; i < count; ++i)
            image.Palette.push_back(BgrWord(in.At(pos + i * entry)));
        // Indices the file's palette does not cover show black.
        image.Palette.resize(full, 0);
        pos += count * entry;
    }
    // An offset that points into the headers or the palette, such as offBits 0, is ignored, and
    // the data is taken to start right after them.
    if (offBits >= pos)
        pos = offBits;
    l.Pos = pos;

    // A picture with no pixels comes back with both sides zero and no row sizes; callers test for
    // this through Width.
    if (image.Width == 0 || image.Height == 0) {
        image.Width = image.Height = 0;
        return l;
    }
    image.RowBytes = static_cast<std::ptrdiff_t>(PaddedRowBytes(h.Width, image.BitsPerPixel));
    l.InRow = static_cast<std::size_t>(PaddedRowBytes(h.Width, h.Bits));
    // LastRow omits the padding: width 3 at 24 bits gives InRow 12 but LastRow 9.
    l.LastRow = static_cast<std::size_t>((h.Width * h.Bits + 7) / 8);
    return l;
}

bool IsRle(const Layout& l) { return l.H.Compression == BI_RLE4 || l.H.Compression == BI_RLE8; }

// Whether a file of fileSize bytes holds all rows of an uncompressed picture.
bool HoldsAllRows(const Layout& l, std::uint64_t fileSize)
{
    // Every row but the last needs its padding. Width 3 at 24 bits with height 2 needs 12 + 9 = 21
    // bytes after Pos. The comparison subtracts rather than adds, so it cannot wrap.
    const std::uint64_t need = static_cast<std::uint64_t>(l.InRow) * static_cast<std::uint64_t>(l.H.Height - 1) +
        l.LastRow;
    return l.Pos <= fileSize && need <= fileSize - l.Pos;
}

// One file row of an uncompressed picture into one row of the image's format.
void ConvertRow(const Layout& l, const ChannelMask& red, const ChannelMask& green, const ChannelMask& blue,
                const std::uint8_t* src, std::uint8_t* dst)
{
    const int width = l.Image.Width;
    switch (l.H.Bits) {
    case 1:
    case 8:
    // These depths have the same byte layout in the file and the image, so the row is copied as it
    // is. Only LastRow bytes are read, so the read stays within an unpadded last row.
    case 24: std::memcpy(dst, src, l.LastRow); break;
    case 4:
        // 4-bit indices unpack to one byte each, high nibble first.
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<std::uint8_t>(x & 1 ? src[x / 2] & 0x0F : src[x / 2] >> 4);
        break;
    case 16:
        // 16-bit pixels become 24-bit ones in blue, green, red byte order.
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = src[2 * x] | static_cast<std::uint32_t>(src[2 * x + 1]) << 8;
            dst[3 * x] = static_cast<std::uint8_t>(blue.Extract(v));
            dst[3 * x + 1] = static_cast<std::uint8_t>(green.Extract(v));
            dst[3 * x + 2] = static_cast<std::uint8_t>(red.Extract(v));
        }
        break;
    default:
        // 32-bit pixels become words with red in bits 16–23 and a zero top byte, so anything
        // outside the three masks is dropped. memcpy keeps the unaligned reads and writes
        // well-defined.
        for (int x = 0; x < width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, src + 4 * x, 4);
            std::uint32_t word = red.Extract(v) << 16 | green.Extract(v) << 8 | blue.Extract(v);
            std::memcpy(dst + 4 * x, &word, 4);
        }
        break;
    }
}

// Copies pixel `from` of row in to pixel `to` of row out, in bits per pixel.
void CopyPixel(const std::uint8_t* in, int from, std::uint8_t* out, int to, int bits)
{
    // 1-bit rows are most significant bit first. Only the target bit is set or cleared, so the
    // other pixels sharing that byte keep their values.
    if (bits == 1) {
        const int bit = in[from / 8] >> (7 - from % 8) & 1;
        auto& target = out[to / 8];
        const auto mask = static_cast<std::uint8_t>(0x80 >> (to % 8));
        target = static_cast<std::uint8_t>(bit ? target | mask : target & ~mask);
        return;
    }
    // Other formats hold whole bytes per pixel: 1, 3 or 4.
    const int bytes = bits / 8;
    std::memcpy(out + to * bytes, in + from * bytes, static_cast<std::size_t>(bytes));
}

}   // namespace

TBmpImage DecodeBmp(std::string_view bytes)
{
    Layout l = ReadLayout(bytes);
    TBmpImage& image = l.Image;
    // Width is 0 exactly when ReadLayout found an empty picture; Bits then stays null.
    if (image.Width == 0)
        return std::move(image);
    const Header& h = l.H;
    const std::size_t outBytes = static_cast<std::size_t>(image.RowBytes) * static_cast<std::size_t>(h.Height);
    ByteReader in{bytes};

    if (IsRle(l)) {
        // make_unique of an array value-initialises it, so pixels the RLE data skips stay at index
        // 0.
        image.Bits = std::make_unique<std::uint8_t[]>(outBytes);
        std::uint8_t* bits = image.Bits.get();
        const std::size_t rowBytes = static_cast<std::size_t>(image.RowBytes);
        // DecodeRle passes rows counted from the top and only pixels inside the picture, so the
        // index stays within the buffer.
        DecodeRle(in, l.Pos, h, [&](int row, int x, std::uint8_t value) {
            bits[static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(x)] = value;
        });
        return std::move(image);
    }

    // Checked once for the whole file, so the unchecked At reads below stay inside it.
    if (!HoldsAllRows(l, bytes.size()))
        Invalid();
    image.Bits = std::make_unique<std::uint8_t[]>(outBytes);
    const ChannelMask red(l.Masks[0]), green(l.Masks[1]), blue(l.Masks[2]);
    const int height = image.Height;
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* src = in.At(l.Pos + static_cast<std::size_t>(r) * l.InRow);
        // File row r lands at image row r for top-down files and is flipped otherwise.
        std::uint8_t* dst = image.Bits.get() +
            static_cast<std::size_t>(h.TopDown ? r : height - 1 - r) * image.RowBytes;
        ConvertRow(l, red, green, blue, src, dst);
    }
    return std::move(image);
}

void CheckBmpBound(std::string_view bytes, int maxSide)
{
    const Layout l = ReadLayout(bytes);
    // ReadLayout has already refused every header that DecodeBmp refuses; this adds the caller's
    // side limit.
    if (l.H.Width > maxSide || l.H.Height > maxSide)
        Invalid();
    if (!IsRle(l))
        return;
    // For example, 1000 × 1000 pixels with 5000 bytes of data allows at most 640000 pixels, so it
    // fails. Pictures up to 256 × 256 pass whatever their data.
    const std::int64_t pixels = l.H.Width * l.H.Height;
    // Data is measured from Pos to the end of the bytes; a Pos beyond the end counts as no data.
    const std::uint64_t data = l.Pos < bytes.size() ? bytes.size() - l.Pos : 0;
    if (pixels > RleFreePixels && static_cast<std::uint64_t>(pixels) > data * RlePixelsPerByte)
        Invalid();
}

TBmpFitted DecodeBmpFitted(ReadableFile& file, int width, int height)
{
    // Everything before the pixel data lies in the first bytes of a file.
    std::string head(std::min<std::uint64_t>(file.SizeWhenOpened(), 2048), '\0');
    // The largest header plus a full palette needs 14 + 124 + 256·4 = 1162 bytes, which fits in
    // 2048. ReadAt may return fewer bytes for a short file, and ReadLayout then refuses whatever
    // is missing.
    head.resize(file.ReadAt(0, head.data(), head.size()));
    Layout l = ReadLayout(head);
    TBmpFitted result;
    result.SourceWidth = l.Image.Width;
    result.SourceHeight = l.Image.Height;
    TBmpImage& fitted = result.Image;
    fitted.BitsPerPixel = l.Image.BitsPerPixel;
    // The fitted image takes the source's format and palette, so pixels are copied without
    // conversion.
    fitted.Palette = l.Image.Palette;
    if (l.Image.Width == 0)
        return result;
    const Header& h = l.H;
    const int bits = l.Image.BitsPerPixel;
    const int sourceWidth = l.Image.Width, sourceHeight = l.Image.Height;
    fitted.Width = width;
    fitted.Height = height;
    fitted.RowBytes = static_cast<std::ptrdiff_t>(PaddedRowBytes(width, bits));
    fitted.Bits = std::make_unique<std::uint8_t[]>(
        static_cast<std::size_t>(fitted.RowBytes) * static_cast<std::size_t>(height));
    // The source column for each target column is computed once and reused for every row.
    std::vector<int> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] = StretchSourceIndex(x, width, sourceWidth);
    // Copies one decoded source row, already in the image's format, into target row y.
    auto fitRow = [&](const std::uint8_t* source, int y) {
        std::uint8_t* out = fitted.Bits.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(fitted.RowBytes);
        for (int x = 0; x < width; ++x)
            CopyPixel(source, columns[static_cast<std::size_t>(x)], out, x, bits);
    };
    const std::size_t sourceRowBytes = static_cast<std::size_t>(l.Image.RowBytes);

    if (IsRle(l)) {
        // One pass over all the data, keeping only the rows the stretch takes.
        std::vector<int> slot(static_cast<std::size_t>(sourceHeight), -1);
        int slots = 0;
        for (int y = 0; y < height; ++y) {
            int& s = slot[static_cast<std::size_t>(StretchSourceIndex(y, height, sourceHeight))];
            if (s < 0)
                s = slots++;
        }
        // Zero-filled like DecodeBmp's buffer, so skipped pixels read the same in both.
        std::vector<std::uint8_t> rows(sourceRowBytes * static_cast<std::size_t>(slots), 0);
        // The RLE walk reads front to back, which matches FileReader's forward window.
        FileReader in(file);
        DecodeRle(in, l.Pos, h, [&](int row, int x, std::uint8_t value) {
            if (int s = slot[static_cast<std::size_t>(row)]; s >= 0)
                rows[static_cast<std::size_t>(s) * sourceRowBytes + static_cast<std::size_t>(x)] = value;
        });
        // Every target row's source row was given a slot above, so s is never -1 here.
        for (int y = 0; y < height; ++y) {
            int s = slot[static_cast<std::size_t>(StretchSourceIndex(y, height, sourceHeight))];
            fitRow(rows.data() + static_cast<std::size_t>(s) * sourceRowBytes, y);
        }
        return result;
    }

    // Only the needed rows are read below, but the file must hold them all so that failures match
    // DecodeBmp.
    if (!HoldsAllRows(l, file.SizeWhenOpened()))
        Invalid();
    const ChannelMask red(l.Masks[0]), green(l.Masks[1]), blue(l.Masks[2]);
    std::vector<std::uint8_t> fileRow(l.InRow), row(sourceRowBytes);
    // Consecutive target rows that take the same source row reuse the last converted row instead
    // of reading it again.
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int source = StretchSourceIndex(y, height, sourceHeight);
        if (source != previous) {
            const int r = h.TopDown ? source : sourceHeight - 1 - source;
            // Only LastRow bytes are read, so a last row lacking its padding still reads in full.
            if (file.ReadAt(l.Pos + static_cast<std::uint64_t>(r) * l.InRow, fileRow.data(), l.LastRow) < l.LastRow)
                Invalid();   // the file shrank while it was read
            ConvertRow(l, red, green, blue, fileRow.data(), row.data());
            previous = source;
        }
        fitRow(row.data(), y);
    }
    return result;
}

namespace {

// Little-endian writes, matching the byte order of the format's header fields.
void Put16(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8 & 0xFF));
}
void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}   // namespace

std::string EncodeBmp(int width, int height, int bitsPerPixel, const std::uint8_t* bits, std::ptrdiff_t rowBytes,
                      const std::vector<std::uint32_t>& palette)
{
    // With no pixels, the output is a 0 × 0 file with headers only.
    if (!bits)
        width = height = 0;
    // Palette entries are written only for paletted depths, and palette.size() sets their count.
    const std::uint32_t colours = bitsPerPixel <= 8 ? static_cast<std::uint32_t>(palette.size()) : 0;
    const std::size_t fileRow = static_cast<std::size_t>(PaddedRowBytes(width, bitsPerPixel));
    const std::size_t imageSize = fileRow * static_cast<std::size_t>(height);
    // The pixel data follows the file header, info header and palette; 8 bits with 256 colours
    // gives 14 + 40 + 1024 = 1078.
    const std::size_t offBits = FileHeaderSize + 40 + 4 * colours;
    std::string out;
    out.reserve(offBits + imageSize);
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(offBits + imageSize));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(offBits));
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as bottom-up, which is why rows are written starting from
    // the last image row.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, BI_RGB);
    Put32(out, static_cast<std::uint32_t>(imageSize));
    Put32(out, 3780);   // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, colours);
    Put32(out, 0);
    // Each palette word is written low byte first, as three bytes and a zero, which is the
    // four-byte entry an info header's palette uses.
    for (std::uint32_t i = 0; i < colours; ++i) {
        std::uint32_t w = palette[i];
        out.push_back(static_cast<char>(w & 0xFF));
        out.push_back(static_cast<char>(w >> 8 & 0xFF));
        out.push_back(static_cast<char>(w >> 16 & 0xFF));
        out.push_back(0);
    }
    // The bytes the pixels occupy before padding; width 3 at 24 bits gives 9 of a 12-byte file
    // row.
    const std::size_t used = static_cast<std::size_t>((static_cast<std::int64_t>(width) * bitsPerPixel + 7) / 8);
    for (int y = height - 1; y >= 0; --y) {
        std::size_t start = out.size();
        out.append(reinterpret_cast<const char*>(bits + y * rowBytes), used);
        // For example, width 3 keeps the top 3 bits of the last byte, as (0xFF00 >> 3) & 0xFF is
        // 0xE0.
        if (bitsPerPixel == 1 && width % 8) {
            // Bits past the last pixel are written as zero.
            out.back() = static_cast<char>(static_cast<std::uint8_t>(out.back()) & (0xFF00 >> (width % 8)));
        }
        // Pads the row with zeros up to its multiple of 4 bytes.
        out.resize(start + fileRow, '\0');
    }
    return out;
}
