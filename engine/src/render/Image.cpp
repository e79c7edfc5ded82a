/*
 * Decodes PNG and TIFF bytes in memory to 8-bit RGBA with straight alpha, top row first, and
 * edits, flips or saves the result. load picks the decoder from the first four bytes. Both
 * decoders empty the image, check the size before allocating pixels, decode into a local buffer
 * and set the members last, so a failed load leaves the image empty. Library errors arrive through
 * callbacks that store a message in the source struct, and that message becomes the reason
 * reported. The size limit is shared by all images.
 */
#include "engine/render/Image.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Atomic so that it can be set on one thread while another decodes. Relaxed order is enough,
// because no other data is published through it.
std::atomic<int> textureSizeLimit{Image::maxDimension};

// The reason a size is refused, or empty when width x height may be decoded.
std::string sizeProblem(uint64_t width, uint64_t height) {
    const auto limit = static_cast<uint64_t>(Image::maxTextureSize());
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) return "unsupported size " + size;
    if (width > limit || height > limit) {
        return "size " + size + " is larger than the largest texture (" + std::to_string(limit) + ")";
    }
    // Both sides have passed the limit, which fits an int, so this product cannot overflow 64
    // bits. Testing it before the limit would lose that guarantee.
    if (width * height * 4 > Image::maxDecodedBytes) {
        return "size " + size + " needs more than " + std::to_string(Image::maxDecodedBytes >> 20) + " MiB";
    }
    return {};
}

// --- PNG -----------------------------------------------------------------------------------------

// Walks the chunk list: every chunk (its data and CRC) must fit in the bytes after it. libpng
// would otherwise believe a length field and allocate (and zero) that much before finding the
// data missing.
std::string pngChunkProblem(const uint8_t* bytes, size_t size) {
    // Skips the signature. Callers have checked for at least 8 bytes, and each chunk is checked to
    // fit before the offset moves, so size - offset never wraps.
    size_t offset = 8;
    while (size - offset >= 8) {
        uint32_t length = png_get_uint_32(bytes + offset);
        char type[5] = {};
        std::memcpy(type, bytes + offset + 4, 4);
        for (int i = 0; i < 4; ++i) {
            char c = type[i];
            // Bytes that are not letters become '?', which keeps the error text printable.
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) type[i] = '?';
        }
        const size_t room = size - offset - 8;  // after the length and the type
        // The 4 is the CRC. With 100 bytes and a chunk at 33, room is 59: a length of 55 fits and
        // moves the offset to 100, while 56 is refused with "only 55 remain".
        if (length > PNG_UINT_31_MAX || static_cast<size_t>(length) + 4 > room) {
            return "chunk " + std::string(type) + " claims " + std::to_string(length) + " bytes, only " +
                   std::to_string(room < 4 ? 0 : room - 4) + " remain";
        }
        offset += 12 + static_cast<size_t>(length);
        // Bytes after the end chunk are not examined.
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    return {};  // what is left is too short for a chunk: libpng judges it
}

// Serves as both the read and the error pointer of libpng. The message is a plain array, so
// pngError can fill it without creating an object whose destructor the jump would skip.
struct PngSource {
    const uint8_t* bytes;
    size_t size;
    size_t offset;
    char message[256];
};

void pngRead(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // The offset never exceeds the size, so the subtraction cannot wrap. png_error does not
    // return, and the copy is not reached.
    if (length > source->size - source->offset) png_error(png, "truncated data");
    std::memcpy(out, source->bytes + source->offset, length);
    source->offset += length;
}

// libpng requires that its error handler not return. This one saves the text, cut to 255
// characters, and jumps to the return point set by the stage now running.
void pngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Each stage sets its own return point: between setjmp and a jump there are only C objects here.
bool pngReadHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    // setjmp returns 0 when called and a nonzero value when pngError jumps back, so this branch is
    // the error path of the whole function.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

bool pngSetUpRgba(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Read before the transformations are requested, because the choices below depend on the
    // colour type in the file.
    png_byte colorType = png_get_color_type(png, info);
    png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
    png_set_expand(png);  // palette -> RGB, gray below 8 bits -> 8, tRNS -> alpha
    png_set_scale_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // An opaque alpha byte is added only where none will exist: png_set_expand already turns a
    // tRNS chunk into alpha. An RGB pixel of 3 bytes becomes 4 with alpha 255.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Lets png_read_image run all the passes of an interlaced file.
    png_set_interlace_handling(png);
    // Must follow the transformations, since it makes the row size checked below reflect them.
    png_read_update_info(png, info);
    // The caller allots width * 4 bytes to a row; a longer row would write past it.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(png_get_image_width(png, info)) * 4) {
        png_error(png, "unexpected row layout");
    }
    return true;
}

bool pngReadPixels(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so an error after the pixels fails the load as well.
    png_read_end(png, nullptr);
    return true;
}

// --- TIFF ----------------------------------------------------------------------------------------

struct TiffSource {
    const uint8_t* bytes;
    toff_t size;
    toff_t offset;
    // A string works here, unlike in PngSource, because tiffError returns normally instead of
    // jumping.
    std::string message;
};

// Gives fewer bytes than asked for near the end: with 100 bytes and offset 90, a request for 20
// returns 10. At or past the end it returns 0.
tmsize_t tiffRead(thandle_t handle, void* out, tmsize_t length) {
    auto* source = static_cast<TiffSource*>(handle);
    if (length <= 0 || source->offset >= source->size) return 0;
    toff_t count = std::min<toff_t>(static_cast<toff_t>(length), source->size - source->offset);
    std::memcpy(out, source->bytes + source->offset, count);
    source->offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR ? source->offset : whence == SEEK_END ? source->size : 0;
    // Tested before adding, because an unsigned sum beyond 64 bits would wrap to a small,
    // valid-looking offset.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    source->offset = base + offset;  // past the end is allowed; reads there return nothing
    return source->offset;
}

// Nothing to close: the bytes belong to the caller of load.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }
// Returning 0 says that no mapping is available, so libtiff goes through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

// Keeps the first message only, so later errors do not replace it. Returning 1 marks the error as
// handled, and libtiff then does not call its global handler.
int tiffError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* source = static_cast<TiffSource*>(user);
    if (source->message.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        source->message = module && module[0] ? std::string(module) + ": " + text : std::string(text);
    }
    return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

}  // namespace

int Image::maxTextureSize() { return textureSizeLimit.load(std::memory_order_relaxed); }

void Image::setMaxTextureSize(int pixels) {
    // The lower bound of 1 keeps a zero or negative request from turning into a huge unsigned
    // limit in sizeProblem.
    textureSizeLimit.store(std::clamp(pixels, 1, maxDimension), std::memory_order_relaxed);
}

Image::Image(int width, int height, Color4B fill) {
    // Measured against maxDimension, not the adjustable limit that the decoders use. A refused
    // size returns before any member is set.
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension) return;
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

bool Image::load(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error) {
    // The marks of classic TIFF and BigTIFF ("+"), each in little-endian and big-endian form.
    // Anything else, null included, goes to loadPng, which reports what is not a PNG.
    if (bytes && size >= 4 &&
        (std::memcmp(bytes, "II*\0", 4) == 0 || std::memcmp(bytes, "MM\0*", 4) == 0 ||
         std::memcmp(bytes, "II+\0", 4) == 0 || std::memcmp(bytes, "MM\0+", 4) == 0)) {
        return loadTiff(bytes, size, sourceName, error);
    }
    return loadPng(bytes, size, sourceName, error);
}

bool Image::readPngSize(const uint8_t* bytes, size_t size, int& width, int& height, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        return false;
    };
    // 33 bytes are the 8 of the signature and the 25 of the header chunk: length 4, type 4, data
    // 13 and CRC 4. Width and height are written only on success.
    if (!bytes || size < 33 || png_sig_cmp(bytes, 0, 8) != 0) return fail("not a PNG file");
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0 || png_get_uint_32(bytes + 8) != 13) return fail("no header chunk");
    if (std::string problem = pngChunkProblem(bytes, size); !problem.empty()) return fail(problem);
    const png_uint_32 w = png_get_uint_32(bytes + 16), h = png_get_uint_32(bytes + 20);
    if (std::string problem = sizeProblem(w, h); !problem.empty()) return fail(problem);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Image::loadPng(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error) {
    clear();
    auto fail = [&](const std::string& reason) {
        // A caller that passes an error string gets the reason there and nothing is logged;
        // otherwise the log is the only place it appears.
        if (error) *error = reason;
        else logTagged(LogLevel::Error, "render", "cannot read PNG %s: %s", sourceName.c_str(), reason.c_str());
        return false;
    };
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return fail("not a PNG file");
    if (std::string problem = pngChunkProblem(bytes, size); !problem.empty()) return fail(problem);
    // The size, from the header chunk that must come first, before libpng sets anything up.
    if (size >= 24 && std::memcmp(bytes + 12, "IHDR", 4) == 0) {
        std::string problem = sizeProblem(png_get_uint_32(bytes + 16), png_get_uint_32(bytes + 20));
        if (!problem.empty()) return fail(problem);
    }

    // The offset starts at 8 because the signature is already checked; png_set_sig_bytes below
    // tells libpng the same.
    PngSource source{bytes, size, 8, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either allocation, since info stays null when png is.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("out of memory");
    }
    // Frees the libpng structs on every return from here on. Jumps end inside the stage functions,
    // so this destructor and those of the vectors still run.
    struct Release {
        png_structp& png;
        png_infop& info;
        ~Release() { png_destroy_read_struct(&png, &info, nullptr); }
    } release{png, info};

    const auto limit = static_cast<png_uint_32>(maxTextureSize());
    png_set_user_limits(png, limit, limit);
    png_set_chunk_cache_max(png, 1000);                  // ancillary chunks kept
    png_set_chunk_malloc_max(png, size_t{8} << 20);      // the largest single chunk buffer
    png_set_read_fn(png, &source, pngRead);
    png_set_sig_bytes(png, 8);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC is still checked; the zlib stream's own checksum adds nothing to that.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif

    png_uint_32 width = 0, height = 0;
    if (!pngReadHeader(png, info, width, height)) return fail(source.message);
    // Checked again with libpng's own values, because the early check is skipped when the header
    // chunk is not where it looks.
    if (std::string problem = sizeProblem(width, height); !problem.empty()) return fail(problem);
    if (!pngSetUpRgba(png, info)) return fail(source.message);

    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    try {
        pixels.resize(static_cast<size_t>(width) * height * 4);
        rows.resize(height);
    } catch (const std::bad_alloc&) {
        return fail("out of memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    }
    // Row pointers into one packed buffer: at width 5, row 2 starts at byte 40. The cast comes
    // first so that the product is computed as size_t.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * width * 4;
    if (!pngReadPixels(png, rows.data())) return fail(source.message);

    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_ = std::move(pixels);
    return true;
}

bool Image::loadTiff(const uint8_t* bytes, size_t size, const std::string& sourceName, std::string* error) {
    clear();
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        else logTagged(LogLevel::Error, "render", "cannot read TIFF %s: %s", sourceName.c_str(), reason.c_str());
        return false;
    };
    if (!bytes || size < 8) return fail("not a TIFF file");
    // Declared before the TIFF handle and so destroyed after it, since closing the handle may
    // still call back into the source.
    TiffSource source{bytes, static_cast<toff_t>(size), 0, {}};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return fail("out of memory");
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, &source);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(maxDecodedBytes));
    // "m": no memory mapping (the bytes are already in memory).
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt(sourceName.c_str(), "rm", &source, tiffRead, tiffWrite,
                                                             tiffSeek, tiffClose, tiffSize, tiffMap, tiffUnmap,
                                                             options));
    // The options are needed only for the open call, so they are freed whether or not it
    // succeeded.
    TIFFOpenOptionsFree(options);
    if (!tiff) return fail(source.message.empty() ? "not a readable TIFF" : source.message);

    // A missing tag leaves its zero in place, and sizeProblem then refuses the image.
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    if (std::string problem = sizeProblem(width, height); !problem.empty()) return fail(problem);
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tiff.get(), reason)) return fail(reason);

    std::vector<uint8_t> pixels;
    try {
        pixels.resize(static_cast<size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        return fail("out of memory for " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    }
    // The RGBA reader packs each pixel as R, G, B, A in memory order, colour premultiplied.
    if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, reinterpret_cast<uint32_t*>(pixels.data()),
                                   ORIENTATION_TOPLEFT, 0)) {
        return fail(source.message.empty() ? "unreadable pixels" : source.message);
    }
    // Associated and unassociated alpha alike arrive premultiplied; the image keeps straight alpha.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            // Divides by alpha, rounding to nearest: colour 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. A colour above its alpha would exceed 255 and is capped. Alpha 0 is
            // handled apart, as it would divide by zero.
            pixels[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
        }
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_ = std::move(pixels);
    return true;
}
bool Image::savePng(const std::string& path) const {
    if (empty()) {
        logTagged(LogLevel::Error, "render", "cannot write an empty image to %s", path.c_str());
        return false;
    }
    png_image image;
    // libpng's simplified interface expects the struct zeroed apart from the fields set below.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // The zero stride means tightly packed rows, top first. Colours are written as straight alpha,
    // so save before calling premultiplyAlpha.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        logTagged(LogLevel::Error, "render", "cannot write PNG %s: %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    return true;
}

// Works in place and leaves no mark that it ran; a second call would darken translucent pixels
// again.
void Image::premultiplyAlpha() {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 0;
            continue;
        }
        // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (size_t c = 0; c < 3; ++c) pixels_[i + c] = static_cast<uint8_t>((pixels_[i + c] * a + 127) / 255);
    }
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in. With 5 rows the pairs are 0 and 4, then 1 and 3, and row 2
    // stays. An empty image starts with bottom at -1 and does nothing.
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
    // At width 10, pixel (3, 2) starts at byte (20 + 3) * 4 = 92.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    // Writes outside the image are ignored, just as reads there give transparent.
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
    // Clearing a vector keeps its capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
}

}  // namespace engine
