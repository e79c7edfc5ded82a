/*
 * Builds textures from images, raw RGBA bytes or as empty render targets, and holds their pixels
 * until a device uploads them. Pixels are stored with premultiplied alpha. A change of content or
 * of filter and wrap settings raises a version number, which the render device compares with the
 * one it last applied. pixelsForUpload and didUpload work as a pair: pixels that have a file
 * behind them are dropped after upload and read from it again when next needed.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

Texture2D::~Texture2D() = default;

Texture2D* Texture2D::createWithImage(Image image, bool premultiplied, const std::string& path) {
    if (image.empty()) {
        logTagged(LogLevel::Error, "render", "texture from an empty image %s; using a placeholder", path.c_str());
        return createPlaceholder();
    }
    auto* texture = new Texture2D();
    texture->path_ = path;
    texture->updateWithImage(std::move(image), premultiplied);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied) {
    Image image(width, height);
    if (!image.empty() && pixels) {
        std::copy(pixels, pixels + image.byteSize(), image.data());
    } else if (image.empty()) {
        logTagged(LogLevel::Error, "render", "texture of invalid size %dx%d; using a placeholder", width, height);
        return createPlaceholder();
    }
    return createWithImage(std::move(image), premultiplied);
}

Texture2D* Texture2D::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::maxDimension || height > Image::maxDimension) {
        logTagged(LogLevel::Error, "render", "render target of invalid size %dx%d; using 1x1", width, height);
        width = height = 1;
    }
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->renderTarget_ = true;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createPlaceholder(int width, int height) {
    // A size out of range becomes 64x64 instead of failing, because the creation methods above
    // return this texture as their own fallback.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) width = height = 64;
    Image image(width, height);
    const Color4B magenta{255, 0, 255, 255}, white{255, 255, 255, 255};
    // The squares are 8x8 pixels: (0,0) gives the sum 0 and magenta, (8,0) gives 1 and white,
    // (8,8) gives 2 and magenta again.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? white : magenta);
    Texture2D* texture = createWithImage(std::move(image), true);
    texture->placeholder_ = true;
    return texture;
}

void Texture2D::setTexParameters(const Params& params) {
    Params accepted = params;
    bool repeat = params.wrapS == Wrap::Repeat || params.wrapT == Wrap::Repeat;
    // OpenGL ES 2 has no repeat for other sizes. Both axes are clamped even if one asked, so
    // 256x100 with wrapS Repeat ends with Clamp on both.
    if (repeat && !(isPowerOfTwo(width_) && isPowerOfTwo(height_))) {
        logTagged(LogLevel::Warning, "render",
                  "repeat wrapping needs a power-of-two texture; %dx%d %s clamps instead", width_, height_,
                  path_.empty() ? "(generated)" : path_.c_str());
        accepted.wrapS = accepted.wrapT = Wrap::Clamp;
    }
    // Compared after the clamp, so asking again for a refused repeat does not raise the version.
    if (accepted == params_) return;
    params_ = accepted;
    ++paramsVersion_;
}

void Texture2D::setAntiAliasTexParameters() {
    Params p = params_;
    p.minFilter = p.magFilter = Filter::Linear;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
    Params p = params_;
    p.minFilter = p.magFilter = Filter::Nearest;
    setTexParameters(p);
}

void Texture2D::updateWithImage(Image image, bool premultiplied) {
    if (renderTarget_) {
        logTagged(LogLevel::Warning, "render", "a render target's pixels come from drawing; update ignored");
        return;
    }
    if (!premultiplied) image.premultiplyAlpha();
    width_ = image.width();
    height_ = image.height();
    pixels_ = std::move(image);
    ++contentVersion_;
}

const Image& Texture2D::pixelsForUpload() {
    if (pixels_.empty() && !renderTarget_ && !path_.empty()) {
        std::vector<uint8_t> bytes = FileUtils::shared().getDataFromFile(path_);
        Image image;
        // The file must still match the stored size, since width_ and height_ are not updated
        // here; otherwise a blank image of the old size is used.
        if (!bytes.empty() && image.loadPng(bytes.data(), bytes.size(), path_) && image.width() == width_ &&
            image.height() == height_) {
            image.premultiplyAlpha();
            pixels_ = std::move(image);
        } else {
            logTagged(LogLevel::Error, "render", "cannot reload texture %s; drawing it transparent", path_.c_str());
            pixels_ = Image(width_, height_);
        }
    }
    return pixels_;
}

void Texture2D::didUpload() {
    // Without a path there is no file to read the pixels from again, so they stay in memory for a
    // later upload.
    if (!path_.empty() && !placeholder_) pixels_.clear();
}

}  // namespace engine
