// contact_sheet: renders every frame of an atlas (or a list of PNG files) into one labelled picture.
//   contact_sheet ATLAS.plist OUT.png [--cell PIXELS]
//   contact_sheet --images OUT.png A.png B.png ...
// Frames are shown scaled to fit a cell, over a checkerboard so that transparency shows, with the
// frame's name and size under each.
#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets unique_ptr drop one cairo reference instead of calling delete. A context holds its own
// reference to its target surface, so the two pointers may be released in either order.
struct SurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroyer {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDestroyer>;

// A PNG file as a cairo surface; null (with a message) when it cannot be read.
SurfacePtr readPng(const std::string& path) {
    // On failure cairo returns an error surface, not null, so the status has to be examined. The
    // early return hands over a good image, and a bad one is released when the pointer goes out of
    // scope.
    SurfacePtr image(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(image.get()) == CAIRO_STATUS_SUCCESS) return image;
    std::fprintf(stderr, "contact_sheet: cannot read %s\n", path.c_str());
    return nullptr;
}

// One picture to show: a rectangle within an image, with w and h giving the upright size. When
// rotated is set, the area taken up in the image is h wide and w tall. The image must outlive the
// frame, and main keeps it in its own list until render returns.
struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    bool rotated = false;
    cairo_surface_t* image = nullptr;  // not owned
};

// True only when all four numbers were read: "{{2,36},{120,80}}" gives x=2, y=36, w=120, h=80. A
// text that stops matching midway leaves the remaining outputs as they were.
bool parseRect(const std::string& s, int& x, int& y, int& w, int& h) {
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) == 4;
}

// Walks a property list, where a dict holds each key followed by its value as siblings rather than
// nested. A file that cannot be loaded gives no frames and leaves texture untouched. Missing nodes
// are harmless, since pugixml returns null handles whose children and text are empty.
std::vector<Frame> readAtlas(const std::string& plistPath, std::string& texture) {
    pugi::xml_document doc;
    std::vector<Frame> frames;
    if (!doc.load_file(plistPath.c_str())) return frames;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node framesDict, metadata;
    for (pugi::xml_node k = root.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        if (name == "frames") framesDict = k.next_sibling("dict");
        if (name == "metadata") metadata = k.next_sibling("dict");
    }
    for (pugi::xml_node k = metadata.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == "textureFileName") texture = k.next_sibling("string").text().get();
    for (pugi::xml_node k = framesDict.child("key"); k; k = k.next_sibling("key")) {
        Frame f;
        f.name = k.text().get();
        pugi::xml_node d = k.next_sibling("dict");
        for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key")) {
            std::string key = fk.text().get();
            // The sibling is taken whatever its name, because a boolean is stored in the element
            // name itself, as in <true/>, and has no text.
            pugi::xml_node v = fk.next_sibling();
            if (key == "frame") parseRect(v.text().get(), f.x, f.y, f.w, f.h);
            if (key == "rotated") f.rotated = std::string(v.name()) == "true";
        }
        frames.push_back(f);
    }
    return frames;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double s = 12;
    for (int j = 0; j * s < h; ++j)
        for (int i = 0; i * s < w; ++i) {
            double g = ((i + j) % 2) ? 0.86 : 0.96;
            cairo_set_source_rgb(cr, g, g, g);
            // The last tile in each direction is trimmed to the area: at a width of 64 the sixth
            // tile starts at 60 and is only 4 wide.
            cairo_rectangle(cr, x + i * s, y + j * s, std::min(s, w - i * s), std::min(s, h - j * s));
            cairo_fill(cr);
        }
}

// Sorts the caller's frames by name, lays them out row by row and writes the sheet. Returns the
// process exit code: 0 on success, 1 when there are no frames or the PNG cannot be written.
int render(std::vector<Frame>& frames, const std::string& out, int cell, const std::string& title) {
    if (frames.empty()) {
        std::fprintf(stderr, "contact_sheet: nothing to show\n");
        return 1;
    }
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
    // The grid is a little wider than tall, from 1 to 6 columns. Ten frames give ceil(sqrt(15)) =
    // 4 columns and 3 rows. With a cell of 240 the sheet is then 4 * 250 + 10 = 1010 wide and 40 +
    // 3 * 284 + 10 = 902 high.
    const int columns = std::max(1, std::min<int>(6, static_cast<int>(std::ceil(std::sqrt(frames.size() * 1.5)))));
    const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
    const int label = 34, pad = 10, head = 40;
    const int width = columns * (cell + pad) + pad, height = head + rows * (cell + label + pad) + pad;
    SurfacePtr sheetSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    ContextPtr context(cairo_create(sheetSurface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_move_to(cr, pad, 28);
    cairo_show_text(cr, title.c_str());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const double cx = pad + static_cast<double>(i % columns) * (cell + pad);
        const double cy = head + static_cast<double>(i / columns) * (cell + label + pad);
        checkerboard(cr, cx, cy, cell, cell);
        const double fw = f.rotated ? f.h : f.w, fh = f.rotated ? f.w : f.h;
        // Frames shrink to fit but are never enlarged, and the inner max avoids dividing by zero
        // for an empty frame. A 480x120 frame in a 240 cell gets scale 0.5, is drawn 240x60 and
        // starts 90 below the cell's top.
        const double s = std::min({1.0, cell / std::max(1.0, static_cast<double>(f.w)), cell / std::max(1.0, static_cast<double>(f.h))});
        cairo_save(cr);
        cairo_translate(cr, cx + (cell - f.w * s) / 2, cy + (cell - f.h * s) / 2);
        cairo_scale(cr, s, s);
        // The clip is set in upright coordinates, before any turn, so neighbouring frames on the
        // same atlas page cannot show through.
        cairo_rectangle(cr, 0, 0, f.w, f.h);
        cairo_clip(cr);
        if (f.rotated) {
            // A rotated frame is stored turned 90 degrees clockwise: turn it back.
            cairo_translate(cr, 0, f.h);
            cairo_rotate(cr, -M_PI / 2);
        }
        // Shifting the source by the frame's position puts its corner at the origin. The rectangle
        // filled next uses the stored size, with the sides swapped for a rotated frame, because
        // the axes have been turned by now.
        cairo_set_source_surface(cr, f.image, -f.x, -f.y);
        cairo_rectangle(cr, 0, 0, fw, fh);
        cairo_fill(cr);
        // Removes the clip, scale and translation, so that the labels below are placed in sheet
        // coordinates at their normal size.
        cairo_restore(cr);
        cairo_set_font_size(cr, 14);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
        cairo_move_to(cr, cx, cy + cell + 15);
        cairo_show_text(cr, f.name.c_str());
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", f.w, f.h);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.5);
        cairo_move_to(cr, cx, cy + cell + 30);
        cairo_show_text(cr, size);
    }
    context.reset();
    cairo_status_t status = cairo_surface_write_to_png(sheetSurface.get(), out.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: contact_sheet ATLAS.plist OUT.png [--cell N] | contact_sheet --images OUT.png FILES...\n");
        return 2;
    }
    std::vector<SurfacePtr> images;
    std::vector<Frame> frames;
    int cell = 240;
    std::string out, title;
    if (std::string(argv[1]) == "--images") {
        out = argv[2];
        for (int i = 3; i < argc; ++i) {
            SurfacePtr image = readPng(argv[i]);
            if (!image) continue;
            // The raw pointer is taken before the move, which empties the local owner. It stays
            // valid as the list grows, because only the owning pointers are moved, not the
            // surfaces.
            cairo_surface_t* img = image.get();
            images.push_back(std::move(image));
            Frame f;
            f.name = std::filesystem::path(argv[i]).filename().string();
            f.w = cairo_image_surface_get_width(img);
            f.h = cairo_image_surface_get_height(img);
            f.image = img;
            frames.push_back(f);
        }
        title = "images";
    } else {
        std::string plist = argv[1];
        out = argv[2];
        // The last --cell wins. Sizes under 64 are raised to 64, and so is text that is not a
        // number, for which atoi gives 0.
        for (int i = 3; i + 1 < argc; ++i)
            if (std::string(argv[i]) == "--cell") cell = std::max(64, std::atoi(argv[i + 1]));
        std::string texture;
        frames = readAtlas(plist, texture);
        // The texture name in the plist is taken relative to the plist's own directory, not to the
        // working directory.
        std::string texturePath = (std::filesystem::path(plist).parent_path() / texture).string();
        SurfacePtr image = readPng(texturePath);
        if (!image) return 1;
        cairo_surface_t* img = image.get();
        images.push_back(std::move(image));
        for (auto& f : frames) f.image = img;
        title = std::filesystem::path(plist).filename().string() + "  (" + std::to_string(frames.size()) + " frames, page " +
                std::to_string(cairo_image_surface_get_width(img)) + "x" + std::to_string(cairo_image_surface_get_height(img)) + ")";
    }
    return render(frames, out, cell, title);
}
