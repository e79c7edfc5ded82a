#pragma once
// An RGBA image in memory, 8 bits per channel, rows from the top. Reads PNG (libpng) and TIFF
// (libtiff), writes PNG.
//
// Decoding is bounded before anything is allocated: an image wider or taller than
// maxTextureSize() (the GL device lowers it to what it can upload) or whose RGBA pixels would take
// more than maxDecodedBytes is refused, as are PNG chunks longer than the bytes that remain. A
// refused or failed decode leaves the image empty and never throws.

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
    // A PNG's size from its header, with the checks loadPng makes before decoding (signature, chunk
    // bounds, size limits); false with the reason in *error when loadPng would refuse it outright.
    static bool readPngSize(const uint8_t* bytes, size_t size, int& width, int& height, std::string* error = nullptr);
    // The same for a TIFF (any layout libtiff's RGBA reader takes: strips, tiles, LZW, deflate...).
    bool loadTiff(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error = nullptr);
    // PNG or TIFF, told apart by their signatures.
    bool load(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error = nullptr);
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
    // 4096 x 4096 RGBA: the largest sheet a phone of the game's era loads.
    static constexpr size_t maxDecodedBytes = size_t{64} << 20;
    // The largest width or height a decoder accepts: maxDimension until a device says less.
    static int maxTextureSize();
    static void setMaxTextureSize(int pixels);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
