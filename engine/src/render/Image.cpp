/*
 * Holds an RGBA picture, four bytes a pixel in rows without gaps, and reads and writes it as PNG
 * through libpng's simplified API. Pixel (x, y) starts at byte (y * width + x) * 4.
 * premultiplyAlpha changes the colours in place and keeps no record of it, so a second call
 * darkens translucent pixels again.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

Image::Image(int width, int height, Color4B fill) {
    // A size out of range returns here, before any memory is taken.
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension) return;
    width_ = width;
    height_ = height;
    // The cast comes first so that the whole product is worked out in size_t, not int.
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

bool Image::loadPng(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error) {
    // The old picture goes first, so a failed load leaves the image cleared, not unchanged.
    clear();
    // With an error string the caller gets the reason and nothing is logged here; without one it
    // goes to the log.
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        else logTagged(LogLevel::Error, "render", "cannot read PNG %s: %s", sourceName.c_str(), reason.c_str());
        return false;
    };
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return fail("not a PNG file");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) {
        std::string reason = image.message;
        png_image_free(&image);
        return fail(reason);
    }
    // Checked from the header, before memory for the pixels is taken.
    if (image.width == 0 || image.height == 0 || image.width > maxDimension || image.height > maxDimension) {
        png_image_free(&image);
        return fail("unsupported size " + std::to_string(image.width) + "x" + std::to_string(image.height));
    }
    // Asks libpng to convert whatever the file holds to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows without gaps.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string reason = image.message;
        png_image_free(&image);
        return fail(reason);
    }
    // The members are set only once the whole read has succeeded.
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    pixels_ = std::move(pixels);
    png_image_free(&image);
    return true;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        logTagged(LogLevel::Error, "render", "cannot write an empty image to %s", path.c_str());
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        logTagged(LogLevel::Error, "render", "cannot write PNG %s: %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

void Image::premultiplyAlpha() {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: 200 at alpha 127 gives (25400 + 127) / 255 =
        // 100, where plain division would give 99.
        for (size_t c = 0; c < 3; ++c) pixels_[i + c] = static_cast<uint8_t>((pixels_[i + c] * a + 127) / 255);
    }
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // With an odd number of rows the middle one stays: 5 rows swap 0 with 4 and 1 with 3.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + top * stride;
        uint8_t* b = pixels_.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B::TRANSPARENT;
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::clear() {
    width_ = height_ = 0;
    pixels_.clear();
    // Clearing a vector keeps its memory; this asks for it to be given back.
    pixels_.shrink_to_fit();
}

}  // namespace engine
