/*
 * Packs rectangles onto one atlas page, finds the visible box of a picture and writes the plist
 * that describes the page. The packer first looks for the smallest power-of-two page that holds
 * everything; unless such a page was asked for, it then tries many narrower bins and keeps the
 * cropped result of least area. Each attempt starts with a fresh bin, which takes the items in a
 * fixed order and cuts each placed one out of its list of free rectangles. Sorting and
 * tie-breaking are fully spelled out, so the same input gives the same page.
 */
#include "core/Atlas.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <sstream>

#include "core/Output.h"

namespace art {
namespace {

struct Rect {
    int x, y, w, h;
    // Equal rectangles contain each other, which the pruning in split has to allow for.
    bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one
    // spanning x 0 to 10 and one starting at 10 are neighbours.
    bool overlaps(const Rect& o) const { return o.x < x + w && o.x + o.w > x && o.y < y + h && o.y + o.h > y; }
};

enum class Rule { BestShortSide, BottomLeft };

// MaxRects with the best-short-side-fit rule, or the bottom-left rule (lowest bottom edge first, in
// texture space the smallest y + h) that keeps a tall bin's used height small.
class MaxRects {
public:
    MaxRects(int w, int h, Rule rule = Rule::BestShortSide) : rule_(rule) { free_.push_back({0, 0, w, h}); }

    // Places a w by h box at the top-left corner of the best free rectangle, or returns false and
    // leaves the bin unchanged. Lower scores win. By short side, a 30x30 box leaves 20 and 10 in a
    // 50x40 space (score 10) but 5 and 70 in a 35x100 one (score 5), so the second is taken.
    bool insert(int w, int h, Rect& out) {
        int bestShort = -1, bestLong = -1;
        const Rect* best = nullptr;
        for (const Rect& f : free_) {
            if (f.w < w || f.h < h) continue;
            int leftW = f.w - w, leftH = f.h - h;
            int s = std::min(leftW, leftH), l = std::max(leftW, leftH);
            // This rule reuses the two scores: the bottom edge the box would have, then its left
            // edge.
            if (rule_ == Rule::BottomLeft) {
                s = f.y + h;
                l = f.x;
            }
            // Full ties go to the smaller y, then the smaller x.
            bool better = !best || s < bestShort || (s == bestShort && l < bestLong) ||
                          (s == bestShort && l == bestLong && (f.y < best->y || (f.y == best->y && f.x < best->x)));
            if (better) {
                best = &f;
                bestShort = s;
                bestLong = l;
            }
        }
        if (!best) return false;
        // `best` points into `free_`, so its corner must be copied out before split replaces that
        // list.
        out = {best->x, best->y, w, h};
        split(out);
        return true;
    }

private:
    // Cuts the used box out of every free rectangle it touches, not just the chosen one, since
    // free rectangles may overlap each other.
    void split(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : free_) {
            if (!f.overlaps(used)) {
                next.push_back(f);
                continue;
            }
            // Up to four strips remain, each running the full height or width of the old
            // rectangle. A 30x20 box in the corner of a 100x100 space leaves 70x100 at its right
            // and 100x80 below, and these share an area.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rectangles contained in others (keep the first of equal ones).
        std::vector<Rect> pruned;
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (std::size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Of two equal rectangles only the later is dropped; without the index test both
                // would go and the free space would be lost.
                if (next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i)) inside = true;
            }
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
    }

    Rule rule_;
    std::vector<Rect> free_;
};

// One packing attempt: places the items in `order` and gives up at the first that does not fit.
// The page size is left for the caller to set.
std::optional<PackedPage> tryPack(const std::vector<PackItem>& items, const std::vector<std::size_t>& order, int pageW, int pageH,
                                  int padding, Rule rule = Rule::BestShortSide) {
    // Each item carries its padding on one side only, so the bin is smaller by one padding and the
    // result is shifted by it. With padding 2, a 60-wide item fills the 62-wide bin of a 64 page
    // and sits at x 2 to 62.
    MaxRects bin(pageW - padding, pageH - padding, rule);
    PackedPage page;
    page.frames.resize(items.size());
    for (std::size_t idx : order) {
        const PackItem& it = items[idx];
        Rect r{};
        if (!bin.insert(it.width + padding, it.height + padding, r)) return std::nullopt;
        // Stored at the item's input index, not at its turn in the packing order.
        page.frames[idx] = Placement{it.name, r.x + padding, r.y + padding, it.width, it.height, 0, 0, it.width, it.height};
    }
    return page;
}

int roundUp4(int v) { return (v + 3) / 4 * 4; }

// Crops a page to the area its frames use (plus the edge padding), rounded up to a multiple of 4.
void crop(PackedPage& page, int padding) {
    int usedW = 0, usedH = 0;
    for (const auto& f : page.frames) {
        usedW = std::max(usedW, f.x + f.width + padding);
        usedH = std::max(usedH, f.y + f.height + padding);
    }
    // Rounding up must not take the page past the size it was packed for.
    page.width = std::min(page.width, roundUp4(usedW));
    page.height = std::min(page.height, roundUp4(usedH));
}

long pageArea(const PackedPage& p) { return static_cast<long>(p.width) * p.height; }

// Keeps the candidate of least area; equal areas keep the squarer page, then the earlier one.
void keepSmaller(std::optional<PackedPage>& best, std::optional<PackedPage> candidate) {
    if (!candidate) return;
    if (best) {
        long a = pageArea(*candidate), b = pageArea(*best);
        if (a > b) return;
        if (a == b && std::max(candidate->width, candidate->height) >= std::max(best->width, best->height)) return;
    }
    best = std::move(candidate);
}

}  // namespace

std::optional<PackedPage> packPage(const std::vector<PackItem>& items, int padding, int maxSide, bool powerOfTwo) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest first, since big items are the hardest to place late. The name settles equal sizes.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackItem& A = items[a];
        const PackItem& B = items[b];
        int ma = std::max(A.width, A.height), mb = std::max(B.width, B.height);
        if (ma != mb) return ma > mb;
        long aa = static_cast<long>(A.width) * A.height, ab = static_cast<long>(B.width) * B.height;
        if (aa != ab) return aa > ab;
        return A.name < B.name;
    });
    long area = 0;
    int widest = 0, tallest = 0;
    for (const auto& it : items) {
        // Padded areas give a lower bound that rules out hopeless pages cheaply; a page that
        // passes can still fail to pack.
        area += static_cast<long>(it.width + padding) * (it.height + padding);
        widest = std::max(widest, it.width + 2 * padding);
        tallest = std::max(tallest, it.height + 2 * padding);
    }
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= maxSide; w *= 2)
        for (int h = 64; h <= maxSide; h *= 2)
            if (w >= widest && h >= tallest && static_cast<long>(w) * h >= area) sizes.push_back({w, h});
    // Smallest area first, so the first page that packs is the smallest power-of-two one. At equal
    // area 128x64 is tried before 64x128.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = static_cast<long>(a.first) * a.second, ab = static_cast<long>(b.first) * b.second;
        if (aa != ab) return aa < ab;
        return a.first > b.first;  // prefer wide pages
    });
    std::optional<PackedPage> best;
    for (auto [w, h] : sizes) {
        auto page = tryPack(items, order, w, h, padding);
        if (!page) continue;
        page->width = w;
        page->height = h;
        // Returned uncropped, because cropping would break the power-of-two size.
        if (powerOfTwo) return page;
        crop(*page, padding);
        best = std::move(page);
        break;
    }
    if (powerOfTwo || items.empty()) return best;
    // Tight pages: every width (in steps of 8) over a bin as tall as allowed, with three orders of
    // the frames (longest side, height, area first) and two placement rules.
    auto orderBy = [&](auto key) {
        std::vector<std::size_t> o(items.size());
        std::iota(o.begin(), o.end(), 0);
        std::stable_sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) {
            long ka = key(items[a]), kb = key(items[b]);
            if (ka != kb) return ka > kb;
            return items[a].name < items[b].name;
        });
        return o;
    };
    const std::vector<std::vector<std::size_t>> orders = {
        order, orderBy([](const PackItem& it) { return static_cast<long>(it.height); }),
        orderBy([](const PackItem& it) { return static_cast<long>(it.width) * it.height; })};
    for (const auto& o : orders) {
        for (Rule rule : {Rule::BottomLeft, Rule::BestShortSide}) {
            // Starts at the narrowest width that takes the widest item with padding on both sides.
            // The bin has the full allowed height, and crop then shows how much of it was used.
            for (int w = roundUp4(std::max(widest, 8)); w <= maxSide; w += 8) {
                if (static_cast<long>(w) * maxSide < area) continue;
                auto page = tryPack(items, o, w, maxSide, padding, rule);
                if (!page) continue;
                page->width = w;
                page->height = maxSide;
                crop(*page, padding);
                // The cropped power-of-two page from the first search competes here too, and stays
                // if nothing beats it.
                keepSmaller(best, std::move(page));
            }
        }
    }
    return best;
}

TrimBox alphaBox(const unsigned char* argb, int stride, int width, int height, int margin) {
    // The bounds start inverted, so the first visible pixel sets all four, and `right` stays at -1
    // if there is none.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by stride, which may be more than 4 bytes per pixel times the width.
        // Alpha is the top byte of each 32-bit pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {0, 0, 1, 1};
    // The margin is clamped to the picture. With margin 1 and width 20, visible columns 5 to 9
    // give 4 to 10, a box 7 wide; columns 0 to 9 give 0 to 10.
    left = std::max(0, left - margin);
    top = std::max(0, top - margin);
    right = std::min(width - 1, right + margin);
    bottom = std::min(height - 1, bottom + margin);
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string atlasPlist(const PackedPage& page, const std::string& textureFile) {
    std::ostringstream o;
    o << plistHeader() << "<dict>\n\t<key>frames</key>\n\t<dict>\n";
    // Sorts pointers, so the plist is ordered by name while the page keeps its input order.
    std::vector<const Placement*> sorted;
    for (const auto& f : page.frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](const Placement* a, const Placement* b) { return a->name < b->name; });
    for (const Placement* f : sorted) {
        o << "\t\t<key>" << xmlEscape(f->name) << "</key>\n\t\t<dict>\n";
        int sourceW = f->sourceWidth > 0 ? f->sourceWidth : f->width;
        int sourceH = f->sourceHeight > 0 ? f->sourceHeight : f->height;
        // The trimmed picture's centre minus the untrimmed one's, in pixels with y up.
        double offsetX = f->trimX + f->width * 0.5 - sourceW * 0.5;
        // For a 40x30 box at (10, 20) of a 100x80 picture, x is 10 + 20 - 50 = -20 and y is 40 -
        // (20 + 15) = 5: left of the centre and above it.
        double offsetY = sourceH * 0.5 - (f->trimY + f->height * 0.5);
        o << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << f->x << "," << f->y << "},{" << f->width << "," << f->height
          << "}}</string>\n";
        o << "\t\t\t<key>offset</key>\n\t\t\t<string>{" << fmt(offsetX) << "," << fmt(offsetY) << "}</string>\n";
        o << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        o << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{" << f->trimX << "," << f->trimY << "},{" << f->width << ","
          << f->height << "}}</string>\n";
        o << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << sourceW << "," << sourceH << "}</string>\n";
        o << "\t\t</dict>\n";
    }
    o << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n";
    o << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
    o << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << xmlEscape(textureFile) << "</string>\n";
    o << "\t\t<key>size</key>\n\t\t<string>{" << page.width << "," << page.height << "}</string>\n";
    o << "\t\t<key>textureFileName</key>\n\t\t<string>" << xmlEscape(textureFile) << "</string>\n";
    o << "\t</dict>\n</dict>\n" << plistFooter();
    return o.str();
}

}  // namespace art
