#include "platform/graphics/TextDrawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Colors.h"
#include "platform/graphics/FontResolver.h"
#include "platform/graphics/TCanvas.h"
#include "platform/graphics/TFont.h"

namespace {

// Fonts larger than this are drawn at this size: the rasteriser's work grows
// with the square of the size, and no caption needs more.
constexpr int MaxPixelSize = 2048;
constexpr int DefaultHeight = -12;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct ObjectDeleter {
    void operator()(void* o) const { g_object_unref(o); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using LayoutPtr = std::unique_ptr<PangoLayout, ObjectDeleter>;

// The text as drawn: prefixes resolved, and the byte ranges to underline.
struct PreparedText {
    std::string Text;
    std::vector<std::pair<unsigned, unsigned>> Accelerators; // [start, end) in Text
};

PreparedText Prepare(std::string_view raw, bool noPrefix, bool singleLine)
{
    gchar* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
    std::string text(valid);
    g_free(valid);
    if (singleLine) // line breaks do not break the line, and show as nothing
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    PreparedText out;
    if (noPrefix) {
        out.Text = std::move(text);
        return out;
    }
    out.Text.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out.Text += text[i++];
            continue;
        }
        ++i;
        if (i >= text.size())
            break; // a lone "&" at the end draws nothing
        if (text[i] == '&') {
            out.Text += '&';
            ++i;
            continue;
        }
        const char* next = g_utf8_next_char(text.data() + i);
        std::size_t length = static_cast<std::size_t>(next - (text.data() + i));
        unsigned start = static_cast<unsigned>(out.Text.size());
        out.Text.append(text, i, length);
        out.Accelerators.push_back({start, static_cast<unsigned>(out.Text.size())});
        i += length;
    }
    return out;
}

PangoFontDescription* Describe(TFont* font)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, ResolveFontFamily(font->Name()).c_str());
    const TFontStyles style = font->Style();
    pango_font_description_set_weight(desc, style & FontStyleBit(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, style & FontStyleBit(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

// Gives desc the pixel size that Height asks for: the em height for a
// negative Height, the cell height (ascent + descent) for a positive one.
void SetPixelSize(PangoContext* context, PangoFontDescription* desc, int height)
{
    if (height == 0)
        height = DefaultHeight;
    if (height < 0) {
        const long em = std::min<long>(-static_cast<long>(height), MaxPixelSize);
        pango_font_description_set_absolute_size(desc, static_cast<double>(em) * PANGO_SCALE);
        return;
    }
    const int cell = std::min(height, MaxPixelSize);
    pango_font_description_set_absolute_size(desc, static_cast<double>(cell) * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
    const long long cellUnits = static_cast<long long>(pango_font_metrics_get_ascent(metrics)) +
        pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    if (cellUnits > 0) {
        const double em = static_cast<double>(cell) * cell * PANGO_SCALE /
            (static_cast<double>(cellUnits) / PANGO_SCALE);
        pango_font_description_set_absolute_size(desc, std::max(em, 1.0));
    }
}

// The layout of text in font on cr. Measuring and drawing both come here, with
// the same font options, so that they agree to the pixel.
LayoutPtr MakeLayout(cairo_t* cr, TFont* font, const PreparedText& text, unsigned format)
{
    LayoutPtr layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Full hinting puts stems on whole pixels: small captions stay crisp.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());

    PangoFontDescription* desc = Describe(font);
    SetPixelSize(context, desc, font->Height());
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    const TFontStyles style = font->Style();
    if (style & FontStyleBit(fsUnderline))
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (style & FontStyleBit(fsStrikeOut))
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    for (auto [start, end] : text.Accelerators) {
        PangoAttribute* underline = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        underline->start_index = start;
        underline->end_index = end;
        pango_attr_list_insert(attrs, underline);
    }
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_alignment(layout.get(),
        format & DT_CENTER      ? PANGO_ALIGN_CENTER
            : format & DT_RIGHT ? PANGO_ALIGN_RIGHT
                                : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout.get(), text.Text.data(), static_cast<int>(text.Text.size()));
    return layout;
}

TSize LayoutSize(PangoLayout* layout, const PreparedText& text)
{
    if (text.Text.empty())
        return {};
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return {logical.width, logical.height};
}

// A layout made on a pixel of its own, for measuring before anything is
// drawn; the surface and context live as long as it is measured.
struct MeasuringLayout {
    SurfacePtr Surface;
    CairoPtr Cr;
    LayoutPtr Layout;

    MeasuringLayout(TFont* font, const PreparedText& text, unsigned format)
        : Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), Cr(cairo_create(Surface.get())),
          Layout(MakeLayout(Cr.get(), font, text, format))
    {
    }
};

}

TSize TextExtent(TCanvas* canvas, std::string_view text, unsigned format)
{
    const PreparedText prepared = Prepare(text, (format & DT_NOPREFIX) != 0, (format & DT_SINGLELINE) != 0);
    const MeasuringLayout measuring(canvas->Font(), prepared, format);
    return LayoutSize(measuring.Layout.get(), prepared);
}

int DrawTextA(TCanvas* canvas, std::string_view text, TRect& rect, unsigned format)
{
    TFont* font = canvas->Font();
    const PreparedText prepared = Prepare(text, (format & DT_NOPREFIX) != 0, (format & DT_SINGLELINE) != 0);
    // One layout measures and then draws, so that the two agree to the pixel.
    const MeasuringLayout measuring(font, prepared, format);
    const TSize size = LayoutSize(measuring.Layout.get(), prepared);
    if (format & DT_CALCRECT) {
        rect.Right = rect.Left + size.cx;
        rect.Bottom = rect.Top + size.cy;
        return size.cy;
    }
    if (size.cx == 0 || size.cy == 0)
        return size.cy;

    int x = rect.Left;
    if (format & DT_CENTER)
        x = rect.Left + (rect.Width() - size.cx) / 2;
    else if (format & DT_RIGHT)
        x = rect.Right - size.cx;
    int y = rect.Top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = rect.Top + (rect.Height() - size.cy) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        y = rect.Bottom - size.cy;

    TRect area = Bounds(x, y, size.cx, size.cy);
    if (!(format & DT_NOCLIP))
        area = IntersectRects(area, rect);
    area = IntersectRects(area, canvas->ClipRect());
    if (area.IsEmpty())
        return size.cy;

    // The area is copied out, drawn on in cairo's layout (the same 0x00RRGGBB
    // word) and copied back, so that any surface format takes text alike.
    const TPixelSurface& surface = canvas->Surface();
    const TPoint origin = canvas->Origin();
    const int w = area.Width(), h = area.Height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    if (canvas->Brush()->Style() == bsClear) {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                pixels[static_cast<std::size_t>(row) * w + col] = ReadPixelWord(
                    surface, area.Left + col + origin.X, area.Top + row + origin.Y);
    } else {
        std::fill(pixels.begin(), pixels.end(), ColorToPixelWord(canvas->Brush()->Color()));
    }

    {
        SurfacePtr target(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, w, h, w * 4));
        CairoPtr cr(cairo_create(target.get()));
        PangoLayout* layout = measuring.Layout.get();
        pango_cairo_update_layout(cr.get(), layout);
        const std::uint32_t word = ColorToPixelWord(font->Color());
        cairo_set_source_rgb(
            cr.get(), ((word >> 16) & 0xFF) / 255.0, ((word >> 8) & 0xFF) / 255.0, (word & 0xFF) / 255.0);
        cairo_move_to(cr.get(), x - area.Left, y - area.Top);
        pango_cairo_show_layout(cr.get(), layout);
        cairo_surface_flush(target.get());
    }

    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            WritePixelWord(surface, area.Left + col + origin.X, area.Top + row + origin.Y,
                pixels[static_cast<std::size_t>(row) * w + col] & 0x00FFFFFF);
    canvas->Changed();
    return size.cy;
}
