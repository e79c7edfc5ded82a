// Drawing primitives over cairo. Recipes draw in full-resolution pixels with the origin at the picture's
// bottom-left corner and y pointing up (the way the game measures outlines); the painter scales to the
// art profile being written (1.0 full art, 0.5 "_sd" art).
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Color.h"

namespace art {

struct Pt {
    double x = 0, y = 0;
};

// An ARGB32 image surface (premultiplied, as cairo keeps it).
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_surface_t* get() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Straight (non-premultiplied) RGBA rows, top row first.
    std::vector<unsigned char> straightRgba() const;
    // Copies another surface in at (x, y) (top-left origin, device pixels).
    void blit(const Surface& source, int x, int y);
    // Copies the sw x sh region of `source` whose top-left corner is (sx, sy) in at (x, y).
    void blit(const Surface& source, int sx, int sy, int sw, int sh, int x, int y);

private:
    cairo_surface_t* surface_;
    int width_, height_;
};

class Painter {
public:
    // `scale` maps full-resolution units to device pixels; w and h are the full-resolution picture size.
    Painter(Surface& surface, double scale, double w, double h);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return cr_; }
    double w() const { return w_; }
    double h() const { return h_; }
    double scale() const { return scale_; }

    // Paths (the current path is replaced by begin, extended by the others).
    void begin();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void close();
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void roundRect(double x, double y, double w, double h, double r);
    void polygon(const std::vector<Pt>& points);
    // A smooth closed curve through the points (Catmull-Rom); tension 1 is the classic curve.
    void blob(const std::vector<Pt>& points, double tension = 1.0);
    // A smooth open curve through the points.
    void curve(const std::vector<Pt>& points);
    void arc(double cx, double cy, double r, double fromDeg, double toDeg);
    void arcNegative(double cx, double cy, double r, double fromDeg, double toDeg);
    void star(double cx, double cy, double outer, double inner, int points, double rotationDeg = 90, double roundness = 0);
    void heart(double cx, double cy, double size);

    // Painting the current path. The *Keep variants keep the path.
    void fill(const Rgba& c);
    void fillKeep(const Rgba& c);
    void stroke(const Rgba& c, double width);
    void strokeKeep(const Rgba& c, double width);
    // The house style: flat fill and a soft outline in a darker shade of the fill.
    void shape(const Rgba& fillColor, double outline = 4.0);
    void shapeWith(const Rgba& fillColor, const Rgba& outlineColor, double outline = 4.0);
    void fillLinear(double x0, double y0, const Rgba& c0, double x1, double y1, const Rgba& c1, bool keep = false);
    void fillRadial(double cx, double cy, double r0, const Rgba& c0, double r1, const Rgba& c1, bool keep = false);

    // Transform and state.
    void save();
    void restore();
    void translate(double x, double y);
    void rotate(double degrees);  // counter-clockwise in y-up space
    void scaleBy(double sx, double sy);
    void clip();                  // clip to the current path (consumes it)
    void clipKeep();
    void withClip(const std::function<void()>& path, const std::function<void()>& draw);
    // Draws `draw` into a group and composites it with the given opacity.
    void layer(double opacity, const std::function<void()>& draw);
    void line(double x0, double y0, double x1, double y1, const Rgba& c, double width);
    // Makes the current path's area fully transparent (windows onto the game's sky layer).
    void erase();
    // Fill rule for paths with holes: even-odd when true, non-zero (the default) when false.
    void evenOdd(bool on);
    void dashed(double on, double off);
    void solid();

    // Text from a TrueType file (logos, numbers on props); x, y is the baseline start in y-up space.
    // Returns the advance width. `outline` > 0 strokes the glyphs with a darker shade first.
    double text(const std::string& fontFile, const std::string& s, double size, double x, double y, const Rgba& fill,
                double outline = 0, const Rgba& outlineColor = pal::ink);
    double textWidth(const std::string& fontFile, const std::string& s, double size);

private:
    // Fills the current path from c0 to c1 along the pattern and destroys the pattern.
    void fillGradient(cairo_pattern_t* pattern, const Rgba& c0, const Rgba& c1, bool keep);

    cairo_t* cr_;
    double scale_, w_, h_;
};

}  // namespace art
