/*
 * Arranges pictures on one texture page and describes the result as a property list. packPage
 * orders the items, collects candidate page sizes and gives each in turn to tryPack, which starts
 * with a fresh MaxRects bin and either places every item or gives up. The first size that works is
 * the answer, so the order of candidates decides the page. Nothing random is involved and names
 * settle ties, so the same items give the same layout. atlasPlist then turns that layout into text
 * without changing it.
 */
#include "core/Atlas.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "core/Output.h"

namespace art {
namespace {

// Covers x up to but not including x + w, and likewise for y. Rectangles that only share an edge
// do not overlap, while equal ones contain each other.
struct Rect {
    int x, y, w, h;
    bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    bool overlaps(const Rect& o) const { return o.x < x + w && o.x + o.w > x && o.y < y + h && o.y + o.h > y; }
};

// MaxRects with the best-short-side-fit rule.
class MaxRects {
public:
    MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

    // Picks the free rectangle that leaves the smallest gap on its tighter side, then on the other
    // side, then the topmost and leftmost. A 30x20 item leaves gaps of 70 and 5 in a 100x25 space
    // and of 10 and 20 in a 40x40 one, so the first wins with 5 against 10. Returns false,
    // changing nothing, when no space is large enough.
    bool insert(int w, int h, Rect& out) {
        int bestShort = -1, bestLong = -1;
        const Rect* best = nullptr;
        for (const Rect& f : free_) {
            if (f.w < w || f.h < h) continue;
            int leftW = f.w - w, leftH = f.h - h;
            int s = std::min(leftW, leftH), l = std::max(leftW, leftH);
            bool better = !best || s < bestShort || (s == bestShort && l < bestLong) ||
                          (s == bestShort && l == bestLong && (f.y < best->y || (f.y == best->y && f.x < best->x)));
            if (better) {
                best = &f;
                bestShort = s;
                bestLong = l;
            }
        }
        if (!best) return false;
        // The position is copied out before split runs, because split replaces the list that best
        // points into.
        out = {best->x, best->y, w, h};
        split(out);
        return true;
    }

private:
    // Replaces each free rectangle touched by the new item with up to four strips around it.
    // Strips run the full length of the old space and may overlap one another: a 30x20 item in the
    // corner of a 100x100 space leaves 70x100 on the right and 100x80 below. This is why later
    // items must be cut out of every rectangle they overlap, not just the chosen one.
    void split(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : free_) {
            if (!f.overlaps(used)) {
                next.push_back(f);
                continue;
            }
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
                if (next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i)) inside = true;
            }
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
    }

    std::vector<Rect> free_;
};

std::optional<PackedPage> tryPack(const std::vector<PackItem>& items, const std::vector<std::size_t>& order, int pageW, int pageH,
                                  int padding) {
    // Each item is enlarged by one padding and then shifted by it, and the bin is one padding
    // smaller than the page. With padding 2 on a 64 page, the first image starts at 2 and no image
    // ends beyond 62, so every edge keeps its margin and neighbours stay 2 apart.
    MaxRects bin(pageW - padding, pageH - padding);
    PackedPage page;
    page.frames.resize(items.size());
    for (std::size_t idx : order) {
        const PackItem& it = items[idx];
        Rect r{};
        if (!bin.insert(it.width + padding, it.height + padding, r)) return std::nullopt;
        // Stored under the item's original index, so the result follows the input order whatever
        // order was used for packing.
        page.frames[idx] = Placement{it.name, r.x + padding, r.y + padding, it.width, it.height};
    }
    return page;
}

int roundUp4(int v) { return (v + 3) / 4 * 4; }

}  // namespace

std::optional<PackedPage> packPage(const std::vector<PackItem>& items, int padding, int maxSide, bool powerOfTwo) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Items with the longest side go first, while large free spaces remain; ties go to the larger
    // area, then to the name.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackItem& A = items[a];
        const PackItem& B = items[b];
        int ma = std::max(A.width, A.height), mb = std::max(B.width, B.height);
        if (ma != mb) return ma > mb;
        long aa = static_cast<long>(A.width) * A.height, ab = static_cast<long>(B.width) * B.height;
        if (aa != ab) return aa > ab;
        return A.name < B.name;
    });
    // The padded area and the largest sides only rule out pages that cannot possibly work. A size
    // that passes may still fail in tryPack.
    long area = 0;
    int widest = 0, tallest = 0;
    for (const auto& it : items) {
        area += static_cast<long>(it.width + padding) * (it.height + padding);
        widest = std::max(widest, it.width + 2 * padding);
        tallest = std::max(tallest, it.height + 2 * padding);
    }
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= maxSide; w *= 2)
        for (int h = 64; h <= maxSide; h *= 2)
            if (w >= widest && h >= tallest && static_cast<long>(w) * h >= area) sizes.push_back({w, h});
    // Smallest area first, so the first success is the smallest page found; 128x64 is tried before
    // 64x128.
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = static_cast<long>(a.first) * a.second, ab = static_cast<long>(b.first) * b.second;
        if (aa != ab) return aa < ab;
        return a.first > b.first;  // prefer wide pages
    });
    for (auto [w, h] : sizes) {
        auto page = tryPack(items, order, w, h, padding);
        if (!page) continue;
        if (powerOfTwo) {
            page->width = w;
            page->height = h;
        } else {
            // Cuts the page down to the part in use plus the outer padding, rounded up to a
            // multiple of 4: a used width of 117 gives 120.
            int usedW = 0, usedH = 0;
            for (const auto& f : page->frames) {
                usedW = std::max(usedW, f.x + f.width + padding);
                usedH = std::max(usedH, f.y + f.height + padding);
            }
            page->width = std::min(w, roundUp4(usedW));
            page->height = std::min(h, roundUp4(usedH));
        }
        return page;
    }
    return std::nullopt;
}

std::string atlasPlist(const PackedPage& page, const std::string& textureFile) {
    std::ostringstream o;
    o << plistHeader() << "<dict>\n\t<key>frames</key>\n\t<dict>\n";
    std::vector<const Placement*> sorted;
    for (const auto& f : page.frames) sorted.push_back(&f);
    // Entries are written in name order, independent of the packing. The pointers refer to the
    // page's own placements, which are neither copied nor moved.
    std::sort(sorted.begin(), sorted.end(), [](const Placement* a, const Placement* b) { return a->name < b->name; });
    for (const Placement* f : sorted) {
        o << "\t\t<key>" << xmlEscape(f->name) << "</key>\n\t\t<dict>\n";
        o << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << f->x << "," << f->y << "},{" << f->width << "," << f->height
          << "}}</string>\n";
        // These values are constant because the packer places pictures whole and upright: nothing
        // is trimmed, so the offset is zero and the source size equals the frame size.
        o << "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        o << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n";
        o << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{" << f->width << "," << f->height << "}}</string>\n";
        o << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << f->width << "," << f->height << "}</string>\n";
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
