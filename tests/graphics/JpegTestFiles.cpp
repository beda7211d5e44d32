/*
 * Builds JPEG test streams with libjpeg from a JpegRecipe, decodes them again with libjpeg's own
 * settings as the reference, and turns that reference into RGB triplets. It also walks and
 * rewrites the marker segments of a stream. MakeJpeg and DecodeReference share one error setup:
 * warnings are silent and any error ends the process. This keeps a broken fixture from being
 * mistaken for a failure of the code under test.
 */
#include "tests/graphics/JpegTestFiles.h"

#include <cstdlib>
#include <stdexcept>

extern "C" {

// Replaces output_message, so warnings such as those for a truncated stream print nothing while
// libjpeg carries on decoding.
static void Quiet(j_common_ptr) {}
// error_exit must not return to libjpeg, so this prints libjpeg's formatted message and aborts the
// whole test process.
static void Fail(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "libjpeg failed in a test fixture: %s\n", text);
    std::abort();
}

}

namespace {

void Prepare(jpeg_error_mgr& err)
{
    // jpeg_std_error fills every hook with its defaults, so it must run before the two overrides
    // below.
    jpeg_std_error(&err);
    err.output_message = Quiet;
    err.error_exit = Fail;
}

}

// A fixed texture per channel; the cast wraps values above 255. Example for channel 0 at x = 64, y
// = 0: 64*255/64 = 255, plus ((32+0)%3)*20 = 40, gives 295, stored as 39.
std::uint8_t PatternSample(int x, int y, int c)
{
    switch (c) {
    case 0: return static_cast<std::uint8_t>(x * 255 / 64 + ((x / 2 + y) % 3) * 20);
    case 1: return static_cast<std::uint8_t>(y * 9 + ((x ^ y) & 7) * 11);
    case 2: return static_cast<std::uint8_t>((x * 7 + y * 13) ^ (x * y));
    default: return static_cast<std::uint8_t>(40 + (x + y) % 50);
    }
}

std::string MakeJpeg(const JpegRecipe& recipe)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    Prepare(err);
    cinfo.err = &err;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates buffer itself as the stream grows; it is released with std::free
    // after the copy into a string.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    int components = recipe.Input == JCS_GRAYSCALE ? 1 : recipe.Input == JCS_CMYK ? 4 : 3;
    cinfo.image_width = static_cast<JDIMENSION>(recipe.Width);
    cinfo.image_height = static_cast<JDIMENSION>(recipe.Height);
    cinfo.input_components = components;
    cinfo.in_color_space = recipe.Input;
    // jpeg_set_defaults picks the stored colour space from in_color_space, so in_color_space must
    // be set first; jpeg_set_colorspace then overrides it, e.g. CMYK input stored as YCCK.
    jpeg_set_defaults(&cinfo);
    if (recipe.Stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&cinfo, recipe.Stored);
    if (!recipe.AdobeMarker)
        cinfo.write_Adobe_marker = FALSE;
    jpeg_set_quality(&cinfo, recipe.Quality, TRUE);
    // Component 0 is luma only in YCbCr; LumaH = LumaV = 2 halves the chroma both ways (4:2:0).
    if (cinfo.jpeg_color_space == JCS_YCbCr) {
        cinfo.comp_info[0].h_samp_factor = recipe.LumaH;
        cinfo.comp_info[0].v_samp_factor = recipe.LumaV;
    }
    cinfo.restart_in_rows = recipe.RestartRows;
    if (recipe.Progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.arith_code = recipe.Arithmetic ? TRUE : FALSE;
    // cinfo.scan_info points into this vector, which stays alive until jpeg_finish_compress has
    // written every scan.
    std::vector<jpeg_scan_info> scans;
    if (recipe.ScanPerComponent) {
        for (int c = 0; c < cinfo.num_components; ++c) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Se = DCTSIZE2 - 1;
            scans.push_back(scan);
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    // This writes 1 + num_components × 65 + 1 scans. The DC passes interleave all components, and
    // every AC pass covers a single component.
    if (recipe.ManyScans) {
        // The DC coefficients in two steps; each AC coefficient of each
        // component in a scan of its own, its two low bits left for two
        // refining scans of the whole band.
        auto scan = [&](int components, int component, int ss, int se, int ah, int al) {
            jpeg_scan_info s{};
            s.comps_in_scan = components;
            for (int c = 0; c < components; ++c)
                s.component_index[c] = component + c;
            s.Ss = ss;
            s.Se = se;
            s.Ah = ah;
            s.Al = al;
            scans.push_back(s);
        };
        // The first DC pass leaves the lowest bit (Al = 1), and the final pass (Ah = 1, Al = 0)
        // refines it. Each AC pass keeps back two bits, which are then restored by the two band
        // refinements, 2 to 1 and then 1 to 0.
        scan(cinfo.num_components, 0, 0, 0, 0, 1);
        for (int c = 0; c < cinfo.num_components; ++c) {
            for (int k = 1; k < DCTSIZE2; ++k)
                scan(1, c, k, k, 0, 2);
            scan(1, c, 1, DCTSIZE2 - 1, 2, 1);
            scan(1, c, 1, DCTSIZE2 - 1, 1, 0);
        }
        scan(cinfo.num_components, 0, 0, 0, 1, 0);
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    // One scanline, with components interleaved per pixel and written one row at a time.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(recipe.Width * components));
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < recipe.Width; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<std::size_t>(x * components + c)] =
                    components == 1 ? PatternSample(x, y, 0) : PatternSample(x, y, c);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

ReferenceImage DecodeReference(const std::string& bytes, const ReferenceParams& params)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err;
    Prepare(err);
    cinfo.err = &err;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // libjpeg only honours these output settings between jpeg_read_header and
    // jpeg_start_decompress.
    cinfo.out_color_space = params.Out;
    cinfo.dct_method = params.Dct;
    cinfo.do_block_smoothing = params.BlockSmoothing ? TRUE : FALSE;
    if (params.Quantize) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = params.Colors;
    }
    jpeg_start_decompress(&cinfo);
    // Runs after start, before the first scanline, so a hook can swap libjpeg's quantiser; the
    // grey dither tests install theirs here.
    if (params.Started)
        params.Started(&cinfo);
    ReferenceImage image;
    image.Width = static_cast<int>(cinfo.output_width);
    image.Height = static_cast<int>(cinfo.output_height);
    // Quantised output is one colour-map index per pixel, whatever the output colour space.
    image.Components = params.Quantize ? 1 : cinfo.output_components;
    image.Adobe = cinfo.saw_Adobe_marker;
    std::size_t stride = static_cast<std::size_t>(image.Width * image.Components);
    image.Samples.resize(stride * static_cast<std::size_t>(image.Height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = image.Samples.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &p, 1);
    }
    if (params.Quantize) {
        // The map is flattened at 256 entries per component; entries past actual_number_of_colors
        // stay 0.
        image.Colormap.assign(static_cast<std::size_t>(cinfo.out_color_components) * 256, 0);
        for (int c = 0; c < cinfo.out_color_components; ++c)
            for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
                image.Colormap[static_cast<std::size_t>(c * 256 + i)] = cinfo.colormap[c][i];
        // A negative count tells ReferenceRgb that Samples hold indexes into a map of that many
        // components.
        image.Components = -cinfo.out_color_components;   // marks indexes
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

std::vector<std::uint8_t> ReferenceRgb(const ReferenceImage& image)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(image.Width * image.Height * 3));
    if (image.Components < 0) {
        int mapped = -image.Components;
        for (std::uint8_t index : image.Samples)
            for (int c = 0; c < 3; ++c)
                rgb.push_back(image.Colormap[static_cast<std::size_t>((mapped == 1 ? 0 : c) * 256 + index)]);
        return rgb;
    }
    if (image.Components == 1) {
        for (std::uint8_t v : image.Samples)
            rgb.insert(rgb.end(), {v, v, v});
        return rgb;
    }
    // Four-component output, such as CMYK, has no conversion here and throws.
    if (image.Components != 3)
        throw std::logic_error("ReferenceRgb: only greyscale, RGB or quantised images");
    return image.Samples;
}

// Records each marker code from the start of image up to and including the first start of scan.
// Walking stops early where no 0xFF begins the next segment or no length field fits.
std::vector<int> MarkersUpToScan(const std::string& bytes)
{
    std::vector<int> markers;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    while (i + 1 < bytes.size() && at(i) == 0xFF) {
        int code = at(i + 1);
        markers.push_back(code);
        // The start-of-image marker has no length field, so only its two bytes are skipped.
        if (code == 0xD8) {
            i += 2;
            continue;
        }
        if (code == 0xDA || i + 3 >= bytes.size())
            break;
        i += 2 + (static_cast<std::size_t>(at(i + 2)) << 8 | at(i + 3));
    }
    return markers;
}

// Patches the first SOF0 to SOF2 frame header in place. Height sits at offsets 5 and 6 after the
// marker and width at 7 and 8, big-endian. For example, 3072 = 0x0C00 is written as 0x0C, 0x00.
std::string WithFrameSize(std::string bytes, unsigned width, unsigned height)
{
    // Segment by segment from the start of image to the frame header.
    std::size_t at = 2;
    // at + 9 < size keeps every byte up to at + 8 inside the stream before it is read or written.
    while (at + 9 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            bytes[at + 5] = static_cast<char>(height >> 8);
            bytes[at + 6] = static_cast<char>(height & 0xFF);
            bytes[at + 7] = static_cast<char>(width >> 8);
            bytes[at + 8] = static_cast<char>(width & 0xFF);
            return bytes;
        }
        at += 2 + (static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    }
    std::fprintf(stderr, "no frame header in a test fixture\n");
    std::abort();
}
