#pragma once
// The pixels of the generated pack: PNG files decoded to straight RGBA, and a frame of an atlas put
// back at its place in a transparent picture of its source size, as the game shows it.

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/PackReader.h"

namespace packtest {

struct Rgba {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // top row first

    const unsigned char* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Alpha with y measured up from the bottom row, the way the game measures pictures.
    int alphaUp(int x, int y) const { return at(x, height - 1 - y)[3]; }
};

inline Rgba readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Rgba out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return out;
}

// The frame `name` of the pack's atlas `atlasBase` ("fossil1" or "fossil1_sd"), untrimmed; empty when
// the atlas or the frame is missing.
inline Rgba framePicture(const std::string& atlasBase, const std::string& name) {
    const std::string dir = assetsDir();
    const Atlas atlas = readAtlas(dir + "/" + atlasBase + ".plist");
    const auto found = atlas.frames.find(name);
    if (!atlas.ok || found == atlas.frames.end() || found->second.rotated) return {};
    const Frame& f = found->second;
    int srcW = 0, srcH = 0, trimX = 0, trimY = 0, trimW = 0, trimH = 0;
    if (std::sscanf(f.sourceSize.c_str(), "{%d,%d}", &srcW, &srcH) != 2) return {};
    if (std::sscanf(f.sourceColorRect.c_str(), "{{%d,%d},{%d,%d}}", &trimX, &trimY, &trimW, &trimH) != 4) return {};
    const Rgba page = readPng(dir + "/" + atlasBase + ".png");
    if (page.width == 0) return {};
    Rgba out{srcW, srcH, std::vector<unsigned char>(static_cast<std::size_t>(srcW) * srcH * 4, 0)};
    for (int y = 0; y < trimH; ++y)
        std::memcpy(&out.pixels[(static_cast<std::size_t>(trimY + y) * srcW + trimX) * 4], page.at(f.x, f.y + y),
                    static_cast<std::size_t>(trimW) * 4);
    return out;
}

// The atlas a frame is packed into, from the manifest; empty when no row names it.
inline std::string atlasOf(const std::string& frameName) {
    for (const Row& row : manifestRows())
        if (row.name == frameName && row.kind == "frame") return row.target;
    return {};
}

}  // namespace packtest
