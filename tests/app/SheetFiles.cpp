/*
 * Builds small picture files in memory for the end-to-end tests, and reads JPEG files back into a
 * Sheet of RGB pixels plus the facts from their headers. BMP files are written byte by byte; JPEG
 * files go through Compress, which is the only encoder of image data here, and every JPEG read
 * goes through Decode. ExpectedTables runs an encoder only far enough to read the quantisation
 * tables it would use. EncodeDecodeLikeSheet chains Compress and Decode, so its pixels carry the
 * losses of both.
 */
#include "tests/app/SheetFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

// Appends the low 16 bits of v in little-endian order and drops the rest; 0x1234 gives the bytes
// 0x34 then 0x12.
void Put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so 54 becomes the bytes 36 00 00 00.
void Put32(std::string& s, unsigned v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Compresses rows of RGB pixels, or of grey ones when grey is set.
std::string Compress(const std::vector<std::uint8_t>& rgb, int w, int h, int quality, bool floatDct, bool grey = false)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // jpeg_mem_dest allocates this buffer and sets size once compression finishes; it is released
    // with free after the bytes are copied out.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    const int components = grey ? 1 : 3;
    c.input_components = components;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    if (floatDct)
        c.dct_method = JDCT_FLOAT;
    // TRUE limits every table entry to at most 255, so the tables fit a baseline file.
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // Row n starts at byte n × w × components, so rgb must hold w × h × components bytes. The
        // const_cast is needed only because JSAMPROW is a non-const pointer.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(c.next_scanline) * w * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied before the compressor is destroyed, because size is only final after
    // jpeg_finish_compress.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return bytes;
}

Sheet Decode(const std::string& bytes)
{
    Sheet s;
    // Input shorter than four bytes gives a Sheet with Loaded still false, without calling
    // libjpeg.
    if (bytes.size() < 4)
        return s;
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&d, TRUE);
    s.Width = static_cast<int>(d.image_width);
    s.Height = static_cast<int>(d.image_height);
    s.Components = d.num_components;
    s.Progressive = d.progressive_mode;
    s.Jfif = d.saw_JFIF_marker;
    // Baseline here means neither progressive nor arithmetic-coded.
    s.Baseline = !d.progressive_mode && !d.arith_code;
    // Sampling factors are read only for three-component files; for greyscale they stay 0.
    if (d.num_components == 3) {
        s.YH = d.comp_info[0].h_samp_factor;
        s.YV = d.comp_info[0].v_samp_factor;
        s.CbH = d.comp_info[1].h_samp_factor;
        s.CbV = d.comp_info[1].v_samp_factor;
        s.CrH = d.comp_info[2].h_samp_factor;
        s.CrV = d.comp_info[2].v_samp_factor;
    }
    // Tables 0 and 1 are copied as 64 entries each, in natural order as libjpeg stores them. A
    // table the file lacks leaves its vector empty.
    for (int t = 0; t < 2; ++t) {
        std::vector<std::uint16_t>& table = t == 0 ? s.LumaTable : s.ChromaTable;
        if (d.quant_tbl_ptrs[t])
            table.assign(d.quant_tbl_ptrs[t]->quantval, d.quant_tbl_ptrs[t]->quantval + DCTSIZE2);
    }
    // Forcing RGB output makes greyscale files decode to three bytes per pixel as well. These
    // settings must be made before jpeg_start_decompress.
    d.out_color_space = JCS_RGB;
    d.dct_method = JDCT_FLOAT;
    d.do_block_smoothing = TRUE;
    jpeg_start_decompress(&d);
    s.Pixels.resize(static_cast<std::size_t>(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = s.Pixels.data() + static_cast<std::size_t>(d.output_scanline) * d.output_width * 3;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    s.Loaded = true;
    return s;
}

}

std::string SolidBmp(Rgb colour, int w, int h)
{
    // BMP rows are padded to a multiple of four bytes: w = 5 gives 15 bytes, rounded to 16; w = 40
    // gives 120, which needs no padding.
    int row = (w * 3 + 3) / 4 * 4;
    std::string s = "BM";
    // The file size is the 14-byte file header, the 40-byte info header and the pixel rows; for 40
    // × 30 that is 54 + 3600 = 3654.
    Put32(s, static_cast<unsigned>(54 + row * h));
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<unsigned>(w));
    // A positive height marks the rows as stored bottom-up.
    Put32(s, static_cast<unsigned>(h));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, static_cast<unsigned>(row * h));
    // Horizontal and vertical resolution, in pixels per metre.
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red.
            s += static_cast<char>(colour.B);
            s += static_cast<char>(colour.G);
            s += static_cast<char>(colour.R);
        }
        s.append(static_cast<std::size_t>(row - w * 3), '\0');
    }
    return s;
}

std::string SolidJpeg(Rgb colour, int w, int h)
{
    std::vector<std::uint8_t> rgb;
    // Interleaved RGB, three bytes per pixel, so 40 × 30 gives 3600 bytes.
    for (int i = 0; i < w * h; ++i) {
        rgb.push_back(static_cast<std::uint8_t>(colour.R));
        rgb.push_back(static_cast<std::uint8_t>(colour.G));
        rgb.push_back(static_cast<std::uint8_t>(colour.B));
    }
    return Compress(rgb, w, h, 95, false);
}

std::string StripedGreyJpeg(int w, int h)
{
    std::vector<std::uint8_t> grey;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grey.push_back(static_cast<std::uint8_t>(x * 7 + y * 3));
    return Compress(grey, w, h, 90, false, true);
}

Rgb Sheet::At(int x, int y) const
{
    // No bounds check is made, so (x, y) must lie inside the sheet; with Width 40, the point (2,
    // 1) starts at byte (40 + 2) × 3 = 126.
    std::size_t i = (static_cast<std::size_t>(y) * Width + x) * 3;
    return {Pixels[i], Pixels[i + 1], Pixels[i + 2]};
}

Sheet ReadSheet(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives a default Sheet with Loaded false.
    if (!f)
        return {};
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    // Reads 64 KiB at a time until fread returns 0.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return Decode(bytes);
}

void ExpectedTables(int quality, std::vector<std::uint16_t>& luma, std::vector<std::uint16_t>& chroma)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    c.in_color_space = JCS_RGB;
    c.input_components = 3;
    // jpeg_set_defaults needs the colour space and component count set first; for RGB input it
    // sets up separate luma and chroma tables.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    luma.assign(c.quant_tbl_ptrs[0]->quantval, c.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    chroma.assign(c.quant_tbl_ptrs[1]->quantval, c.quant_tbl_ptrs[1]->quantval + DCTSIZE2);
    jpeg_destroy_compress(&c);
}

std::vector<std::uint8_t> EncodeDecodeLikeSheet(const std::vector<std::uint8_t>& rgb, int width, int height)
{
    // Quality 80 with the float DCT, then decoded with Decode's settings.
    return Decode(Compress(rgb, width, height, 80, true)).Pixels;
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    // The tolerance is inclusive, and each channel is checked on its own.
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}
