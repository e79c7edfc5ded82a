#pragma once
// An RGBA image in memory, 8 bits per channel, rows from the top. Reads and writes PNG (libpng).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Image {
public:
    Image() = default;
    // A width x height image filled with one colour.
    Image(int width, int height, Color4B fill = Color4B::TRANSPARENT);

    // Decodes a PNG of any colour type into RGBA. On failure: false, the image is left empty, and
    // either the reason goes to *error or (error null) one log line naming `sourceName`.
    bool loadPng(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error = nullptr);
    // Writes this image as an RGBA PNG. On failure: one log line and false.
    bool savePng(const std::string& path) const;

    // Multiplies each pixel's colour by its alpha (textures are kept premultiplied).
    void premultiplyAlpha();
    // Reverses the row order (GL reads bottom-up).
    void flipVertically();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    Color4B pixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    // Frees the pixels and becomes empty.
    void clear();

    static constexpr int maxDimension = 16384;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
