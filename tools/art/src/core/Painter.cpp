/*
 * Wraps cairo in a pixel surface and a painter that draws vector shapes, gradients and text on it.
 * Coordinates have y pointing up and are scaled by the painter, so the same drawing calls serve
 * every output size. Shape methods only add to the current path; a fill, stroke or clip then uses
 * it up, unless it is a variant that keeps it. Clips, dashes, the fill rule and transforms stay in
 * force until changed or until a matching restore. Fonts come from one cache shared by all
 * painters and guarded by a lock.
 */
#include "core/Painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }

// Font faces loaded from files, kept for the life of the process. The frames of an atlas are drawn on
// several threads at once, so the cache (and FreeType's library, which loads the faces) is locked.
class FontCache {
public:
    // Order matters: the cairo faces use the FreeType faces, and those belong to the library, so
    // each goes before what it depends on.
    ~FontCache() {
        for (auto& [path, face] : faces_) cairo_font_face_destroy(face);
        for (auto& [path, face] : ftFaces_) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }
    // Loads the font on first use. The cache keeps ownership of the returned face, so callers must
    // not destroy it. The lock is held during loading too, so two threads asking for the same path
    // cannot load it twice. A font that fails to open is not recorded.
    cairo_font_face_t* get(const std::string& path) {
        std::lock_guard lock(mutex_);
        auto it = faces_.find(path);
        if (it != faces_.end()) return it->second;
        if (!library_ && FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) throw std::runtime_error("cannot open font " + path);
        ftFaces_[path] = face;
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        faces_[path] = cf;
        return cf;
    }

private:
    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> ftFaces_;
    std::map<std::string, cairo_font_face_t*> faces_;
};

FontCache& fonts() {
    // A function-local static is initialised once even when several threads arrive together.
    static FontCache cache;
    return cache;
}

void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

}  // namespace

Surface::Surface(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a surface");
}

Surface::~Surface() { cairo_surface_destroy(surface_); }

// Cairo stores colours multiplied by alpha; this divides it out again and returns tightly packed
// R, G, B, A bytes, without any row padding the surface has.
std::vector<unsigned char> Surface::straightRgba() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> out(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        unsigned char* o = out.data() + static_cast<std::size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Nothing can be recovered at zero alpha, and the division below would fail, so the
            // pixel becomes all zeros.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. The cap guards the byte against a component larger than its
                // alpha.
                o[0] = static_cast<unsigned char>(std::min(255u, (r * 255 + a / 2) / a));
                o[1] = static_cast<unsigned char>(std::min(255u, (g * 255 + a / 2) / a));
                o[2] = static_cast<unsigned char>(std::min(255u, (b * 255 + a / 2) / a));
                o[3] = static_cast<unsigned char>(a);
            }
            o += 4;
        }
    }
    return out;
}

void Surface::blit(const Surface& source, int x, int y) {
    cairo_t* cr = cairo_create(surface_);
    // The source operator replaces what is there, alpha included, instead of blending over it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.get(), x, y);
    cairo_rectangle(cr, x, y, source.width(), source.height());
    cairo_fill(cr);
    cairo_destroy(cr);
}

void Surface::blit(const Surface& source, int sx, int sy, int sw, int sh, int x, int y) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The whole source is shifted so that its pixel (sx, sy) lands on (x, y), and the rectangle
    // lets through only the wanted part. With sx 10 and x 3 the shift is -7.
    cairo_set_source_surface(cr, source.get(), x - sx, y - sy);
    cairo_rectangle(cr, x, y, sw, sh);
    cairo_fill(cr);
    cairo_destroy(cr);
}

// `h` is in drawing units, before scaling. The last transform applies first to a point, so y
// becomes (h - y) * scale: with h 100 and scale 0.5, y 100 is row 0 and y 0 is row 50. Changing
// the order of these calls moves the picture.
Painter::Painter(Surface& surface, double scale, double w, double h) : scale_(scale), w_(w), h_(h) {
    cr_ = cairo_create(surface.get());
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_scale(cr_, scale, scale);
    cairo_translate(cr_, 0, h);
    cairo_scale(cr_, 1, -1);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Painter::~Painter() { cairo_destroy(cr_); }

void Painter::begin() { cairo_new_path(cr_); }
void Painter::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void Painter::lineTo(double x, double y) { cairo_line_to(cr_, x, y); }
void Painter::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
}
void Painter::close() { cairo_close_path(cr_); }

void Painter::circle(double cx, double cy, double r) {
    // Starts a separate subpath; otherwise cairo would draw a line from the current point to the
    // start of the arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Painter::ellipse(double cx, double cy, double rx, double ry) {
    // Scaling by zero gives a matrix that cannot be inverted, which would put the cairo context
    // into a lasting error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    // Restoring brings back the transform but keeps the path, so a later stroke has an even width
    // instead of one stretched with the ellipse.
    cairo_restore(cr_);
}

void Painter::roundRect(double x, double y, double w, double h, double r) {
    // The radius is held between 0 and half the shorter side: a 40x20 box asked for radius 15 gets
    // 10.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr_);
    // Goes counterclockwise from the bottom-right corner; cairo adds the straight sides between
    // the arcs itself.
    cairo_arc(cr_, x + w - r, y + r, r, rad(-90), 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, rad(90));
    cairo_arc(cr_, x + r, y + h - r, r, rad(90), rad(180));
    cairo_arc(cr_, x + r, y + r, r, rad(180), rad(270));
    cairo_close_path(cr_);
}

void Painter::polygon(const std::vector<Pt>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
}

// Smooth closed curve through all the points, made of one Bezier piece per side. The handles at a
// point follow the line between its two neighbours. Tension 0 gives straight sides, 1 the usual
// Catmull-Rom curve, and more makes it rounder.
void Painter::blob(const std::vector<Pt>& p, double tension) {
    const std::size_t n = p.size();
    if (n < 3) return polygon(p);
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, p[0].x, p[0].y);
    const double k = tension / 6.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping: for i 0 of 5 points
        // it gives 4.
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k, p2.y - (p3.y - p1.y) * k,
                       p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

// Open counterpart of blob at tension 1. The end points stand in for the neighbours they lack, and
// the path is left unclosed for stroking or extending.
void Painter::curve(const std::vector<Pt>& p) {
    const std::size_t n = p.size();
    if (n < 2) return;
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[i + 2 < n ? i + 2 : n - 1];
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6,
                       p2.x, p2.y);
    }
}

// Angles run counterclockwise from the positive x axis. No new subpath is started, so the arc
// joins on to a path in progress with a straight line.
void Painter::arc(double cx, double cy, double r, double fromDeg, double toDeg) { cairo_arc(cr_, cx, cy, r, rad(fromDeg), rad(toDeg)); }

void Painter::arcNegative(double cx, double cy, double r, double fromDeg, double toDeg) {
    cairo_arc_negative(cr_, cx, cy, r, rad(fromDeg), rad(toDeg));
}

void Painter::star(double cx, double cy, double outer, double inner, int points, double rotationDeg, double roundness) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate, so 5 points make 10 corners 36 degrees apart. A rotation of
        // 90 puts the first tip straight up.
        double a = rad(rotationDeg + i * 180.0 / points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (roundness > 0)
        blob(pts, roundness);
    else
        polygon(pts);
}

void Painter::heart(double cx, double cy, double s) {
    // A heart of width ~2s, pointing down, centred on (cx, cy).
    cairo_new_sub_path(cr_);
    // From the bottom tip up the left lobe to the notch, then back down the right. The right half
    // mirrors the left, so a change to one side needs the same change on the other.
    cairo_move_to(cr_, cx, cy - 0.95 * s);
    cairo_curve_to(cr_, cx - 0.45 * s, cy - 0.55 * s, cx - 1.05 * s, cy - 0.15 * s, cx - 1.0 * s, cy + 0.35 * s);
    cairo_curve_to(cr_, cx - 0.95 * s, cy + 0.85 * s, cx - 0.25 * s, cy + 1.0 * s, cx, cy + 0.55 * s);
    cairo_curve_to(cr_, cx + 0.25 * s, cy + 1.0 * s, cx + 0.95 * s, cy + 0.85 * s, cx + 1.0 * s, cy + 0.35 * s);
    cairo_curve_to(cr_, cx + 1.05 * s, cy - 0.15 * s, cx + 0.45 * s, cy - 0.55 * s, cx, cy - 0.95 * s);
    cairo_close_path(cr_);
}

void Painter::fill(const Rgba& c) {
    setSource(cr_, c);
    cairo_fill(cr_);
}

void Painter::fillKeep(const Rgba& c) {
    setSource(cr_, c);
    cairo_fill_preserve(cr_);
}

// The width is in drawing units under the current transform, so a line of 4 is 2 pixels wide at
// scale 0.5.
void Painter::stroke(const Rgba& c, double width) {
    setSource(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Painter::strokeKeep(const Rgba& c, double width) {
    setSource(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
}

void Painter::shape(const Rgba& fillColor, double outline) { shapeWith(fillColor, darker(fillColor, 0.38), outline); }

// The outline is centred on the edge, so half of its width falls outside the filled shape. Without
// an outline the kept path must be dropped, or it would become part of the next shape.
void Painter::shapeWith(const Rgba& fillColor, const Rgba& outlineColor, double outline) {
    fillKeep(fillColor);
    if (outline > 0)
        stroke(outlineColor, outline);
    else
        begin();
}

void Painter::fillLinear(double x0, double y0, const Rgba& c0, double x1, double y1, const Rgba& c1, bool keep) {
    fillGradient(cairo_pattern_create_linear(x0, y0, x1, y1), c0, c1, keep);
}

void Painter::fillRadial(double cx, double cy, double r0, const Rgba& c0, double r1, const Rgba& c1, bool keep) {
    fillGradient(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), c0, c1, keep);
}

// Takes over the pattern and destroys it; the context holds its own reference while the pattern is
// its source. Beyond the two stops cairo continues the end colours.
void Painter::fillGradient(cairo_pattern_t* pattern, const Rgba& c0, const Rgba& c1, bool keep) {
    cairo_pattern_add_color_stop_rgba(pattern, 0, c0.r, c0.g, c0.b, c0.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, c1.r, c1.g, c1.b, c1.a);
    cairo_set_source(cr_, pattern);
    if (keep)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
}

void Painter::save() { cairo_save(cr_); }
void Painter::restore() { cairo_restore(cr_); }
void Painter::translate(double x, double y) { cairo_translate(cr_, x, y); }
void Painter::rotate(double degrees) { cairo_rotate(cr_, rad(degrees)); }
void Painter::scaleBy(double sx, double sy) { cairo_scale(cr_, sx, sy); }
// A clip can only shrink the drawable area; it is widened again by restoring a state saved before
// it.
void Painter::clip() { cairo_clip(cr_); }
void Painter::clipKeep() { cairo_clip_preserve(cr_); }

// `path` should only build the outline, and `draw` paints inside it. Clearing first keeps leftover
// path pieces out of the clip.
void Painter::withClip(const std::function<void()>& path, const std::function<void()>& draw) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    path();
    cairo_clip(cr_);
    draw();
    cairo_restore(cr_);
}

// Draws into a temporary group at full strength and then paints it once with the opacity, so
// overlapping shapes inside do not show through one another.
void Painter::layer(double opacity, const std::function<void()>& draw) {
    cairo_push_group(cr_);
    draw();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity);
}

void Painter::line(double x0, double y0, double x1, double y1, const Rgba& c, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, width);
}

// Holds for later strokes until solid or restore. The round caps set at construction lengthen each
// dash by the line width: at width 4, dashes of 6 look 10 long and the gaps 4 shorter.
void Painter::dashed(double on, double off) {
    double d[2] = {on, off};
    cairo_set_dash(cr_, d, 2, 0);
}

// Makes the area of the current path transparent and uses the path up. Inside a layer it clears
// only that layer's drawing.
void Painter::erase() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::evenOdd(bool on) { cairo_set_fill_rule(cr_, on ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING); }

void Painter::solid() { cairo_set_dash(cr_, nullptr, 0, 0); }

double Painter::textWidth(const std::string& fontFile, const std::string& s, double size) {
    cairo_save(cr_);
    cairo_set_font_face(cr_, fonts().get(fontFile));
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_restore(cr_);
    return ext.x_advance;
}

// Draws from the baseline start at (x, y) and returns the advance, which leaves out the outline,
// so that callers can place what follows.
double Painter::text(const std::string& fontFile, const std::string& s, double size, double x, double y, const Rgba& fillColor,
                     double outline, const Rgba& outlineColor) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, 1, -1);  // glyphs are drawn y-down
    cairo_set_font_face(cr_, fonts().get(fontFile));
    cairo_set_font_size(cr_, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, glyph shapes and advances are not snapped to whole pixels, which keeps the
    // layout in proportion between scales.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_new_path(cr_);
    cairo_move_to(cr_, 0, 0);
    cairo_text_path(cr_, s.c_str());
    // The stroke goes first and the fill then covers its inner half, so with an opaque fill an
    // outline of 6 shows 3 around the letters.
    if (outline > 0) {
        setSource(cr_, outlineColor);
        cairo_set_line_width(cr_, outline);
        cairo_stroke_preserve(cr_);
    }
    setSource(cr_, fillColor);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return ext.x_advance;
}

}  // namespace art
