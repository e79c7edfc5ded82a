#pragma once
// A texture: an RGBA image with premultiplied alpha, its sampling parameters, and whatever the
// backend uploaded for it. Sizes are in pixels; 1 texture pixel = 1 canvas point.
//
// Textures are created without a graphics context: the pixels are kept in memory and the backend
// uploads them at the first draw. A texture loaded from a file frees its memory copy after the
// upload (and reads the file again should another backend need it).
//
// A texture loaded from a PNG file decodes on the engine's decoding threads (see createDecoding): its size is
// known at once, from the file's header, and the first upload waits for the pixels. Sheets loaded one
// after another thus decode side by side and upload on the drawing thread in the order they are drawn.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D : public Ref {
public:
    enum class Filter : uint8_t { Linear, Nearest };
    enum class Wrap : uint8_t { Clamp, Repeat };
    struct Params {
        Filter minFilter = Filter::Linear;
        Filter magFilter = Filter::Linear;
        Wrap wrapS = Wrap::Clamp;
        Wrap wrapT = Wrap::Clamp;
        constexpr bool operator==(const Params&) const = default;
    };

    // From a decoded image. `premultiplied` tells whether its colours are already multiplied by
    // alpha; if not they are multiplied now. `path` is the file it came from (may be empty).
    static Texture2D* createWithImage(Image image, bool premultiplied, const std::string& path = {});
    // From raw RGBA rows (top row first), copied.
    static Texture2D* createWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied);
    // A width x height texture whose pixels are the PNG in `bytes`, decoded (and premultiplied) on
    // one of the decoding threads from now on. The caller has checked the header (Image::readPngSize). Should the
    // decode fail after all, the upload logs it and the texture shows the placeholder's checkerboard.
    static Texture2D* createDecoding(std::vector<uint8_t> bytes, int width, int height, const std::string& path);
    // A texture to draw into (see RenderTexture); starts transparent.
    static Texture2D* createRenderTarget(int width, int height);
    // The stand-in for an image that could not be loaded: a magenta and white checkerboard.
    static Texture2D* createPlaceholder(int width = 64, int height = 64);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // What its RGBA pixels take: width x height x 4 bytes.
    size_t getByteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }
    bool hasPremultipliedAlpha() const { return true; }
    bool isPlaceholder() const { return placeholder_; }
    bool isRenderTarget() const { return renderTarget_; }
    // The file the texture was loaded from (empty for generated ones).
    const std::string& getPath() const { return path_; }

    // Repeat wrapping needs power-of-two sizes under OpenGL ES 2: on another size it is refused
    // with a log line and the texture clamps.
    void setTexParameters(const Params& params);
    const Params& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters();  // linear filtering
    void setAliasTexParameters();      // nearest filtering
    static bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

    // Replaces the pixels (the size may change). Not for render targets.
    void updateWithImage(Image image, bool premultiplied);

    // Whether its pixels are still being decoded (nothing has asked for them yet).
    bool isDecoding() const { return decoding_ != nullptr; }

    // --- Letting the pixels go ----------------------------------------------------------------
    // A texture loaded from a file can give its pixels up, in memory and on the GPU, while nothing
    // draws it (see IdleTextures.h): it keeps its size and its place in the caches, and the pixels
    // come back from the file when it is wanted again. Generated textures, render targets and the
    // placeholder always keep theirs.
    bool canUnloadPixels() const { return !path_.empty() && !placeholder_ && !renderTarget_; }
    // Whether the pixels are held anywhere: in memory, on the GPU or being decoded.
    bool isLoaded() const { return unloaded_ == false; }
    // Gives the pixels up (waiting for a decode in progress); nothing for a texture that cannot.
    void unloadPixels();
    // Reads the file again, if the pixels were given up: decoded on the decoding threads when
    // `inBackground` (answers whether such a decode started), else before it returns. Through
    // TextureCache::reload, which sprites call when they take the texture; a draw that comes
    // first reads the file there and then.
    bool reloadPixels(bool inBackground);
    // Waits for a decode in progress; afterwards the pixels are in memory until the next upload.
    void finishDecoding();

    // --- For backends ------------------------------------------------------------------------
    // The pixels to upload (waiting for a decode in progress): reads the file again if the memory
    // copy was freed. Empty for a render target (or when the file is gone).
    const Image& pixelsForUpload();
    // Called after a successful upload: frees the memory copy when the file can give it back.
    void didUpload();
    uint32_t getContentVersion() const { return contentVersion_; }
    // Changes whenever the pixels may change (replaced, given up to be read again from the file,
    // drawn into as a render target), and is never the same for two textures: two frames that draw
    // the same stamps read the same pixels.
    uint64_t getContentStamp() const { return contentStamp_; }
    // The pixels changed where the texture cannot see it: the renderer drew into a render target.
    void touchContent() { contentStamp_ = newContentStamp(); }
    uint32_t getParamsVersion() const { return paramsVersion_; }
    GpuResource* getGpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuResource> gpu) { gpu_ = std::move(gpu); }
    void releaseGpu() { gpu_.reset(); }

    ~Texture2D() override;

private:
    struct Decoding;
    Texture2D() = default;
    static uint64_t newContentStamp();
    void startDecoding(std::vector<uint8_t> bytes);
    void readFile();

    int width_ = 0, height_ = 0;
    Image pixels_;
    std::string path_;
    Params params_;
    bool placeholder_ = false;
    bool renderTarget_ = false;
    bool unloaded_ = false;
    uint32_t contentVersion_ = 1;
    uint32_t paramsVersion_ = 1;
    uint64_t contentStamp_ = newContentStamp();
    std::unique_ptr<GpuResource> gpu_;
    std::unique_ptr<Decoding> decoding_;
};

}  // namespace engine
