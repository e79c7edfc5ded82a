/*
 * Generates test pictures and descriptions in a temporary directory, builds PNG and TIFF files as
 * raw bytes, and runs each test against a headless renderer. Setting up points the file search at
 * that directory and creates the renderer through useWindow, which a test may call again for
 * another surface size. The fixture owns the renderer and the director only borrows it, so the
 * director is detached before the renderer is replaced or destroyed. drawFrame copies the surface
 * into frame_, and the pixel probes read that copy, so they show nothing newer than the last
 * drawFrame.
 */
#include "RenderFixture.h"

#include <tiffio.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/render/AnimationCache.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    // The channels are compared as int, so a difference can be negative before abs: 2 against 5
    // gives 3 and passes a tolerance of 4.
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << ") is not within " << tolerance
                                         << " of (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ", " << int(expected.a) << ")";
}

namespace rendertest {

namespace {

void fill(Image& image, int x0, int y0, int w, int h, Color4B color) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) image.setPixel(x, y, color);
}

// A rotated entry keeps the picture's upright size in frame: corners.png says {20,10} although it
// fills 10x20 in the atlas.
std::string frameEntry(const std::string& name, const std::string& frame, const std::string& offset, bool rotated,
                       const std::string& colorRect, const std::string& sourceSize) {
    std::ostringstream out;
    out << "<key>" << name << "</key><dict>"
        << "<key>frame</key><string>" << frame << "</string>"
        << "<key>offset</key><string>" << offset << "</string>"
        << "<key>rotated</key>" << (rotated ? "<true/>" : "<false/>")
        << "<key>sourceColorRect</key><string>" << colorRect << "</string>"
        << "<key>sourceSize</key><string>" << sourceSize << "</string></dict>\n";
    return out.str();
}

}  // namespace

void writeAtlas(const testsupport::TempDir& dir, const std::string& plistName, const std::string& textureName) {
    Image atlas(64, 64, Color4B::TRANSPARENT);
    fill(atlas, 0, 0, 16, 16, Red);
    fill(atlas, 16, 0, 16, 16, White);
    // The 20x10 corners picture turned clockwise: picture pixel (x, y) lands at (9 - y, x) of the
    // 10x20 region at (32, 0).
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The picture's top edge ends up on the region's right edge: its top-left pixel (0, 0)
            // goes to (41, 0), top-right (19, 0) to (41, 19) and bottom-left (0, 9) to (32, 0).
            Color4B c = y < 5 ? (x < 10 ? Red : Green) : (x < 10 ? Blue : White);
            atlas.setPixel(32 + (9 - y), x, c);
        }
    }
    // In the 32x32 source this square starts at (20, 4) from the top left, so its centre is (24,
    // 8). Against the image centre (16, 16) that is 8 right and 8 up, the {8,8} offset in the
    // entry below.
    fill(atlas, 0, 32, 8, 8, Yellow);
    ASSERT_TRUE(atlas.savePng(dir.file(textureName)));

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict><key>frames</key><dict>\n" +
        frameEntry("red.png", "{{0,0},{16,16}}", "{0,0}", false, "{{0,0},{16,16}}", "{16,16}") +
        frameEntry("white.png", "{{16,0},{16,16}}", "{0,0}", false, "{{0,0},{16,16}}", "{16,16}") +
        frameEntry("corners.png", "{{32,0},{20,10}}", "{0,0}", true, "{{0,0},{20,10}}", "{20,10}") +
        frameEntry("trim.png", "{{0,32},{8,8}}", "{8,8}", false, "{{20,4},{8,8}}", "{32,32}") +
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>realTextureFileName</key><string>" +
        textureName + "</string><key>textureFileName</key><string>" + textureName +
        "</string><key>size</key><string>{64,64}</string></dict></dict></plist>\n";
    dir.write(plistName, plist);
}

void writeDisc(const testsupport::TempDir& dir, const std::string& name, int size) {
    Image disc(size, size, Color4B::TRANSPARENT);
    float r = size * 0.5f;
    // A pixel counts as inside when its centre lies within the radius. For size 8 the radius is 4:
    // pixel (0, 0) is 4.95 from the middle and stays transparent, while (0, 3) is 3.54 away and
    // turns white.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5f - r, y + 0.5f - r) <= r) disc.setPixel(x, y, White);
    ASSERT_TRUE(disc.savePng(dir.file(name)));
}

std::string tiffBytes(const Image& image, int compression) {
    testsupport::TempDir dir;
    std::string path = dir.file("image.tiff");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    // Declares the fourth sample as alpha that is not multiplied into the colours.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = const_cast<uint8_t*>(image.data() + static_cast<size_t>(y) * image.width() * 4);
        if (TIFFWriteScanline(tiff, row, static_cast<uint32_t>(y), 0) < 0) break;
    }
    // Closing writes out what libtiff still holds, including the image directory, so the file can
    // be read back only after it.
    TIFFClose(tiff);
    return testsupport::TempDir::read(path);
}

std::string pngBytes(const std::vector<PngChunk>& chunks) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&out](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    for (const PngChunk& chunk : chunks) {
        // A claimed length replaces only the length field; the data and its CRC stay true. Zero
        // counts as a claim, since only negative values fall back to the data's size.
        const long long length =
            chunk.claimedLength >= 0 ? chunk.claimedLength : static_cast<long long>(chunk.data.size());
        be32(static_cast<uint32_t>(length));
        // The PNG checksum covers the type and the data but not the length.
        std::string body = chunk.type + chunk.data;
        out += body;
        be32(static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    }
    return out;
}

std::string ihdr(uint32_t width, uint32_t height) {
    std::string data;
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
    // The explicit 5 is needed because the literal contains zero bytes; without it the string
    // would end after the first two.
    data += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filter, no interlace
    return data;
}

void writeSolid(const testsupport::TempDir& dir, const std::string& name, int width, int height, Color4B color) {
    Image image(width, height, color);
    ASSERT_TRUE(image.savePng(dir.file(name)));
}

void RenderTest::SetUp() {
    FileUtils::shared().setSearchPaths({assets_.path()});
    useWindow(window_);
}

void RenderTest::useWindow(Size pixels) {
    window_ = pixels;
    director()->setRenderer(nullptr);
    // The old renderer is destroyed before the new one is created, so the two never exist
    // together.
    renderer_.reset();
    renderer_ = Renderer::createHeadless(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    ASSERT_TRUE(renderer_);
    ASSERT_FALSE(renderer_->isNull()) << "headless OpenGL ES 2 is not available";
    setCanvas(canvas_, window_);
    director()->setRenderer(renderer_.get());
}

void RenderTest::TearDown() {
    director()->setRenderer(nullptr);
    // Scenes go first so that the caches hold the last references, then the GL objects go while
    // their context is alive.
    Director::destroyInstance();
    // Draining releases objects whose last reference sits in the pool while the GL context still
    // exists.
    AutoreleasePool::current().drain();
    AnimationCache::resetShared();
    SpriteFrameCache::resetShared();
    TextureCache::resetShared();
    ProgramCache::resetShared();
    renderer_.reset();
}

void RenderTest::drawFrame() {
    stepFrames(1);
    Size size = renderer_->getDrawableSize();
    ASSERT_TRUE(renderer_->readPixels(Rect{0, 0, size.width, size.height}, frame_));
}

// y counts from the bottom while the image stores its top row first: with a height of 180, y 0
// reads row 179.
Color4B RenderTest::atPixel(int x, int y) const { return frame_.pixel(x, frame_.height() - 1 - y); }

Color4B RenderTest::at(float x, float y) const {
    const Rect& viewport = Director::getInstance()->getViewport();
    // One scale serves both axes, so the viewport must keep the canvas's proportions. With a
    // viewport of 640x360 at the origin and a canvas of 320x180 the scale is 2, and point (160,
    // 90) reads pixel (320, 180).
    float scale = viewport.size.width / canvas_.width;
    int px = static_cast<int>(std::floor(viewport.getMinX() + x * scale));
    int py = static_cast<int>(std::floor(viewport.getMinY() + y * scale));
    return atPixel(px, py);
}

}  // namespace rendertest
