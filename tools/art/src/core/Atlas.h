// Atlas pages: a deterministic MaxRects packer and the Cocos "format 2" plist that describes a page.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace art {

struct PackItem {
    std::string name;
    int width = 0, height = 0;
};

struct Placement {
    std::string name;
    int x = 0, y = 0;  // top-left corner in the page, y down (texture space)
    int width = 0, height = 0;
};

struct PackedPage {
    int width = 0, height = 0;
    std::vector<Placement> frames;  // in the order of the input
};

// Packs every item into one page no larger than maxSide, with `padding` transparent pixels between
// frames and around the page edge. Pages are power-of-two sized when `powerOfTwo`, else cropped to the
// used area (rounded up to a multiple of 4). Returns nullopt when the items do not fit.
std::optional<PackedPage> packPage(const std::vector<PackItem>& items, int padding = 2, int maxSide = 4096, bool powerOfTwo = false);

// The plist that names the frames of a page whose texture file is `textureFile`.
std::string atlasPlist(const PackedPage& page, const std::string& textureFile);

}  // namespace art
