/*
 * Holds the pixels of each texture on the CPU side until the render device asks for them. PNG
 * bytes go to a pool of worker threads, and the result waits in decoding_ until finishDecoding
 * moves it into pixels_. The device calls pixelsForUpload and then didUpload, which drops pixels
 * that can be read from path_ again. Unloading and reloading follow the same route, with unloaded_
 * marking the time between them. Images that cannot be decoded become a checkerboard, while a file
 * that fails to reload is drawn transparent.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

struct Decoded {
    Image image;
    std::string error;
};

// Cells are 8 pixels wide and colour follows the parity of x / 8 + y / 8: pixel (0, 0) gives 0 and
// is magenta, pixel (8, 0) gives 1 and is white.
void fillCheckerboard(Image& image) {
    const Color4B magenta{255, 0, 255, 255}, white{255, 255, 255, 255};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? white : magenta);
}

// A few threads that decode for every texture, kept for the life of the process: the same threads
// (and so the same allocator arenas) serve every sheet, so loading and unloading a part of the day
// again and again leaves the memory where it was.
class DecodeThreads {
public:
    static DecodeThreads& shared() {
        static DecodeThreads threads;
        return threads;
    }

    // The future is taken before the task is moved into the queue, because afterwards a worker may
    // own and finish the task at any moment. An exception thrown by the work is kept in the future
    // and comes out of get().
    std::future<Decoded> run(std::function<Decoded()> work) {
        std::packaged_task<Decoded()> task(std::move(work));
        std::future<Decoded> result = task.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(task));
        }
        wake_.notify_one();
        return result;
    }

    ~DecodeThreads() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex so that a worker cannot miss it between testing its condition
            // and going to sleep. The joins come after the lock is released, since each worker
            // needs the mutex to see the flag.
            stopping_ = true;
            queue_.clear();  // their futures report a broken promise; nobody waits for them any more
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    DecodeThreads() {
        // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into
        // 2 threads; 16 cores give 8.
        unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
    }

    void work() {
        for (;;) {
            std::packaged_task<Decoded()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // Tested before the queue, so stopping wins over work that is still queued.
                if (stopping_) return;
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs outside the lock, so other threads can queue and take work during a long
            // decode.
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Decoded()>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace

// The decode's result. A texture dropped before it was drawn waits for its decode to end.
struct Texture2D::Decoding {
    std::future<Decoded> result;
    ~Decoding() {
        // A packaged_task's future does not block in its own destructor, so the wait is explicit.
        // After get() the future is no longer valid and there is nothing to wait for.
        if (result.valid()) result.wait();
    }
};

Texture2D::~Texture2D() = default;

// Atomic, so stamps are unique across threads. The first one is 1.
uint64_t Texture2D::newContentStamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// The size is known at once from the caller, before any pixel is decoded. path_ has to be set
// before startDecoding, which copies it for the worker.
Texture2D* Texture2D::createDecoding(std::vector<uint8_t> bytes, int width, int height, const std::string& path) {
    auto* texture = new Texture2D();
    texture->path_ = path;
    texture->width_ = width;
    texture->height_ = height;
    texture->startDecoding(std::move(bytes));
    texture->autorelease();
    return texture;
}

void Texture2D::startDecoding(std::vector<uint8_t> bytes) {
    decoding_ = std::make_unique<Decoding>();
    // std::function needs a copyable callable, so the bytes sit behind a shared pointer and copies
    // of the lambda share them. The lambda captures no pointer to the texture, so the worker never
    // touches it.
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    decoding_->result = DecodeThreads::shared().run([shared, path = path_] {
        Decoded out;
        if (out.image.loadPng(shared->data(), shared->size(), path, &out.error)) out.image.premultiplyAlpha();
        // Frees the compressed bytes as soon as decoding ends, however long the task object itself
        // lives.
        shared->clear();
        shared->shrink_to_fit();
        return out;
    });
}

void Texture2D::unloadPixels() {
    if (!canUnloadPixels() || unloaded_) return;
    // Blocks until a decode that is still running has ended.
    decoding_.reset();
    pixels_.clear();
    gpu_.reset();
    unloaded_ = true;
    touchContent();  // what comes back is read from the file again
}

// Returns true only when a background decode was started, which tells the caller that
// finishDecoding has work to do. False covers a texture that was not unloaded, one read here
// directly and one whose file gave no bytes.
bool Texture2D::reloadPixels(bool inBackground) {
    if (!unloaded_) return false;
    unloaded_ = false;
    if (!inBackground) {
        readFile();
        return false;
    }
    std::vector<uint8_t> bytes = FileUtils::shared().getDataFromFile(path_);
    // A file that went missing or changed is reported by the upload, which then draws it transparent.
    if (bytes.empty()) return false;
    startDecoding(std::move(bytes));
    return true;
}

void Texture2D::finishDecoding() {
    if (!decoding_) return;
    Decoded decoded;
    try {
        // Blocks until the worker is done, and rethrows whatever the decode threw.
        decoded = decoding_->result.get();
    } catch (const std::exception& e) {  // out of memory, or the process is ending
        decoded.error = e.what();
    }
    decoding_.reset();
    // width_ and height_ have been visible to callers since creation, so pixels of another size
    // are refused.
    if (decoded.image.width() == width_ && decoded.image.height() == height_) {
        pixels_ = std::move(decoded.image);
        return;
    }
    if (decoded.error.empty()) decoded.error = "its size changed since its header was read";
    logTagged(LogLevel::Error, "render", "image %s is not a readable PNG (%s); showing a placeholder", path_.c_str(),
              decoded.error.c_str());
    pixels_ = Image(width_, height_);
    fillCheckerboard(pixels_);
    touchContent();
    path_.clear();  // nothing to read again: the checkerboard stays in memory
}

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
    // An unusable size becomes 64x64 on both axes, so createWithImage gets a real image and the
    // two functions do not keep calling each other.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) width = height = 64;
    Image image(width, height);
    fillCheckerboard(image);
    Texture2D* texture = createWithImage(std::move(image), true);
    // Keeps didUpload from dropping the checkerboard.
    texture->placeholder_ = true;
    return texture;
}

void Texture2D::setTexParameters(const Params& params) {
    Params accepted = params;
    bool repeat = params.wrapS == Wrap::Repeat || params.wrapT == Wrap::Repeat;
    // Both axes fall back together: a 100x64 texture asking for Repeat on S alone gets Clamp on S
    // and T.
    if (repeat && !(isPowerOfTwo(width_) && isPowerOfTwo(height_))) {
        logTagged(LogLevel::Warning, "render",
                  "repeat wrapping needs a power-of-two texture; %dx%d %s clamps instead", width_, height_,
                  path_.empty() ? "(generated)" : path_.c_str());
        accepted.wrapS = accepted.wrapT = Wrap::Clamp;
    }
    // Compared after the fallback, so asking again for a refused Repeat does not raise the version
    // and make the device send the parameters again.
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
    // Waits for any running decode and discards its result, so it cannot replace the new image
    // later.
    decoding_.reset();
    unloaded_ = false;
    if (!premultiplied) image.premultiplyAlpha();
    width_ = image.width();
    height_ = image.height();
    pixels_ = std::move(image);
    ++contentVersion_;
    touchContent();
}

// A pending decode is collected first; the file is read only if there are still no pixels, as
// after didUpload dropped them. A render target has none and is never read from a file.
const Image& Texture2D::pixelsForUpload() {
    unloaded_ = false;
    finishDecoding();
    if (pixels_.empty() && !renderTarget_ && !path_.empty()) readFile();
    return pixels_;
}

void Texture2D::readFile() {
    std::vector<uint8_t> bytes = FileUtils::shared().getDataFromFile(path_);
    Image image;
    if (!bytes.empty() && image.loadPng(bytes.data(), bytes.size(), path_) && image.width() == width_ &&
        image.height() == height_) {
        image.premultiplyAlpha();
        pixels_ = std::move(image);
    } else {
        logTagged(LogLevel::Error, "render", "cannot reload texture %s; drawing it transparent", path_.c_str());
        // Keeps the recorded size, so whatever was laid out for this texture still fits.
        pixels_ = Image(width_, height_);
    }
}

void Texture2D::didUpload() {
    // Pixels without a path have no other source and stay in memory.
    if (!path_.empty() && !placeholder_) pixels_.clear();
}

}  // namespace engine
