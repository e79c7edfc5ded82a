// gobbleton_art: generates one target of the asset pack from the manifest.
//   gobbleton_art --manifest DIR --root DIR --out DIR --display-font TTF --bold-font TTF --atlas NAME
//   gobbleton_art ... --file NAME
//   gobbleton_art --manifest DIR --list
// An atlas target writes NAME.png, NAME.plist, NAME_sd.png and NAME_sd.plist; a file target writes the
// file (and its "_sd" twin for pictures in both profiles).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Atlas.h"
#include "core/Described.h"
#include "core/Manifest.h"
#include "core/Output.h"
#include "core/Recipes.h"

namespace {

using namespace art;

// Settings from the command line. `atlas` and `file` pick the target and may both be set; `tools`
// carries the font paths down to the drawing code.
struct Options {
    std::string manifest, root, out, atlas, file;
    Tools tools;
    bool list = false;
};

// Side of a picture in one profile. Halving rounds up, so 101 becomes 51 and a side of 1 stays 1
// instead of vanishing.
int profileSize(int full, double scale) { return scale == 1.0 ? full : (full + 1) / 2; }

// Draws the asset afresh at the requested scale on a surface of that profile's size, rather than
// shrinking a finished full-size picture.
std::unique_ptr<Surface> render(const Asset& a, double scale, const Tools& tools) {
    auto s = std::make_unique<Surface>(profileSize(a.width, scale), profileSize(a.height, scale));
    drawAsset(*s, a, scale, tools);
    return s;
}

// Renders every frame of the atlas at one scale, spreading the frames over a few threads.
std::vector<std::unique_ptr<Surface>> renderAll(const std::vector<const Asset*>& frames, double scale, const Tools& tools) {
    // Sized up front so that every worker fills its own slots. The vector never grows while
    // threads run, so the slots need no lock.
    std::vector<std::unique_ptr<Surface>> out(frames.size());
    // hardware_concurrency may report 0 when the count is unknown; the outer max then still leaves
    // one worker.
    unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // An exception that escapes a thread ends the process, so each worker stores its message here
    // and the calling thread throws it again later.
    std::vector<std::string> errors(workers);
    for (unsigned t = 0; t < workers; ++t) {
        pool.emplace_back([&, t] {
            try {
                // Workers take interleaved frames: with 4 workers and 10 frames, worker 1 renders
                // 1, 5 and 9. An error ends that worker's share, while the others carry on.
                for (std::size_t i = t; i < frames.size(); i += workers) out[i] = render(*frames[i], scale, tools);
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        });
    }
    // All threads must be joined before anything is thrown or returned, because they hold
    // references to the locals of this function.
    for (auto& th : pool) th.join();
    for (const auto& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
    return out;
}

// Frames are trimmed to their visible pixels (plus a transparent pixel of margin for filtering) and
// packed tight; the plist keeps each frame's place in its untrimmed picture. Pages stay within what
// devices of each profile take: 4096 pixels a side for full art, 2048 for "_sd" art. Pages of frames
// meant for repeat wrapping keep their frames whole on a power-of-two page.
void writeAtlas(const Options& o, const Manifest& m) {
    auto frames = m.atlas(o.atlas);
    if (frames.empty()) throw std::runtime_error("no frames in atlas " + o.atlas);
    // One frame whose anchor note has the words "power of two" switches the whole atlas, in both
    // profiles, to untrimmed frames on a power-of-two page.
    bool pot = false;
    for (const Asset* f : frames)
        if (f->anchor.find("power of two") != std::string::npos) pot = true;
    // Each profile is drawn, trimmed and packed on its own, so a frame's place on the "_sd" page
    // is not simply half its place on the full one. The full page is already written by the time
    // the small one is packed.
    for (double scale : {1.0, 0.5}) {
        std::string base = scale == 1.0 ? o.atlas : o.atlas + "_sd";
        const int maxSide = scale == 1.0 ? 4096 : 2048;
        auto pictures = renderAll(frames, scale, o.tools);
        std::vector<PackItem> items;
        std::vector<TrimBox> boxes;
        // `pictures`, `boxes`, `items` and later `page->frames` all share the index of `frames`;
        // the packer keeps the input order in its result, whatever order it places things in.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Surface& p = *pictures[i];
            TrimBox box{0, 0, p.width(), p.height()};
            if (!pot) {
                // Cairo may still hold pending drawing, so the surface is flushed before its
                // pixels are read directly.
                cairo_surface_flush(p.get());
                box = alphaBox(cairo_image_surface_get_data(p.get()), cairo_image_surface_get_stride(p.get()), p.width(),
                               p.height(), 1);
            }
            boxes.push_back(box);
            items.push_back({frames[i]->name, box.width, box.height});
        }
        // Trimmed frames bring their own transparent margin wherever the picture has room for it,
        // so they get 1 pixel of padding; whole frames get 2.
        auto page = packPage(items, pot ? 2 : 1, maxSide, pot);
        if (!page)
            throw std::runtime_error("atlas " + base + " does not fit in one " + std::to_string(maxSide) + "x" +
                                     std::to_string(maxSide) + " page");
        Surface sheet(page->width, page->height);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // Taken by reference because the packer knows only the trimmed sizes. The trim offset
            // and untrimmed size are filled in here, and must be before the plist is built from
            // the page.
            Placement& at = page->frames[i];
            const TrimBox& box = boxes[i];
            sheet.blit(*pictures[i], box.x, box.y, box.width, box.height, at.x, at.y);
            at.trimX = box.x;
            at.trimY = box.y;
            at.sourceWidth = pictures[i]->width();
            at.sourceHeight = pictures[i]->height();
        }
        writePng(o.out + "/" + base + ".png", sheet);
        writeText(o.out + "/" + base + ".plist", atlasPlist(*page, base + ".png"));
    }
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Read in binary mode so that fonts are copied byte for byte.
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const Options& o, const Manifest& m) {
    const Asset* a = m.file(o.file);
    // The lookup gives null for an unknown name, which is reported before any output is touched.
    if (!a) throw std::runtime_error("no file " + o.file + " in the manifest");
    const std::string path = o.out + "/" + a->name;
    switch (a->kind) {
        case Kind::Image:
            writePng(path, *render(*a, 1.0, o.tools));
            if (profiled(*a)) writePng(o.out + "/" + sdName(a->name), *render(*a, 0.5, o.tools));
            break;
        case Kind::Particle: writeText(path, particlePlist(*a)); break;
        case Kind::Physics: {
            std::string error;
            std::string text = physicsPlist(*a, m, o.tools, error);
            // Problems in the outlines come back through `error`, not as an exception. Checking
            // before the write keeps an incomplete plist from replacing the file.
            if (!error.empty()) throw std::runtime_error(error);
            writeText(path, text);
            break;
        }
        case Kind::Font:
        case Kind::Shader:
        case Kind::Text: {
            std::string source = a->recipe.get("source");
            // A leading slash marks an absolute path, which is used as it is; other paths are
            // taken from the root folder.
            if (!source.empty() && source[0] != '/') source = o.root + "/" + source;
            writeBytes(path, readFile(source));
            break;
        }
        case Kind::Frame: throw std::runtime_error(o.file + " is an atlas frame");
    }
}

// Returns false for an unknown option, a missing value or an incomplete set of options. When an
// option is repeated, the last value wins.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Takes the next argument as the value and moves `i` past it, so that the loop does not
        // read the value as an option. Fails when the option is the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (k == "--manifest") ok = value(o.manifest);
        else if (k == "--root") ok = value(o.root);
        else if (k == "--out") ok = value(o.out);
        else if (k == "--atlas") ok = value(o.atlas);
        else if (k == "--file") ok = value(o.file);
        else if (k == "--display-font") ok = value(o.tools.displayFont);
        else if (k == "--bold-font") ok = value(o.tools.boldFont);
        else if (k == "--list") o.list = true;
        else ok = false;
        if (!ok) return false;
    }
    // A listing needs only the manifest; generating also needs an output folder and at least one
    // target.
    return !o.manifest.empty() && (o.list || (!o.out.empty() && (!o.atlas.empty() || !o.file.empty())));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: gobbleton_art --manifest DIR [--root DIR --out DIR --display-font TTF --bold-font TTF]"
                     " (--atlas NAME | --file NAME | --list)\n");
        // Status 2 means bad usage, while a failed load or generation gives 1.
        return 2;
    }
    std::string error;
    auto manifest = Manifest::load(o.manifest, error);
    if (!manifest) {
        std::fprintf(stderr, "gobbleton_art: %s\n", error.c_str());
        return 1;
    }
    try {
        // Listing comes first and returns, so targets given along with it are not written. Each
        // line is a kind, a tab and a name; frames are left out because their atlas stands for
        // them.
        if (o.list) {
            for (const auto& name : manifest->atlasNames()) std::printf("atlas\t%s\n", name.c_str());
            for (const auto& a : manifest->assets)
                if (a.kind != Kind::Frame) std::printf("file\t%s\n", a.name.c_str());
            return 0;
        }
        if (!o.atlas.empty()) writeAtlas(o, *manifest);
        if (!o.file.empty()) writeFile(o, *manifest);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gobbleton_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
