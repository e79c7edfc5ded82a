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
    // Where the packed (trimmed) picture sat in its untrimmed one, and the untrimmed size; a frame
    // packed whole has trimX = trimY = 0 and the source size of the packed one.
    int trimX = 0, trimY = 0;
    int sourceWidth = 0, sourceHeight = 0;
};

struct PackedPage {
    int width = 0, height = 0;
    std::vector<Placement> frames;  // in the order of the input
};

// Packs every item into one page no larger than maxSide, with `padding` transparent pixels between
// frames and around the page edge. Pages are power-of-two sized when `powerOfTwo`; otherwise every page
// width up to maxSide is tried and the page of least area (cropped to the used area, rounded up to a
// multiple of 4) is kept. Returns nullopt when the items do not fit.
std::optional<PackedPage> packPage(const std::vector<PackItem>& items, int padding = 2, int maxSide = 4096, bool powerOfTwo = false);

// Trimmed frames: the box of a picture that keeps every pixel with some alpha, grown by `margin`
// transparent pixels on each side (within the picture) so that linear filtering at the box's edge
// blends with the same transparent texels as the untrimmed picture did. A fully transparent picture
// keeps a 1x1 box at its top-left corner.
struct TrimBox {
    int x = 0, y = 0, width = 0, height = 0;
};
TrimBox alphaBox(const unsigned char* argb, int stride, int width, int height, int margin);

// The plist that names the frames of a page whose texture file is `textureFile`.
std::string atlasPlist(const PackedPage& page, const std::string& textureFile);

}  // namespace art
