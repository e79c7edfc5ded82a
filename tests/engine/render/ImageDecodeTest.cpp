// Decoding images from untrusted bytes: sizes and chunk lengths are bounded before anything is
// allocated, allocation failure is a refusal, and TIFF (the particle designer's usual embedded
// texture) decodes beside PNG.

#include <sys/resource.h>
#include <tiffio.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Compression.h"

using namespace engine;
using namespace rendertest;

namespace {

// The pointer borrows the string's storage, so the string must outlive the call it is passed to.
// Callers here pass named strings, not temporaries.
const uint8_t* bytesOf(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// A header that claims width x height, then an empty IDAT and IEND.
std::string claimedSize(uint32_t width, uint32_t height) {
    // With no picture data the file stays at 57 bytes whatever size it claims: 8 for the
    // signature, 25 for IHDR, 12 each for the empty IDAT and IEND. A loader has to refuse on the
    // claim alone.
    return pngBytes({{"IHDR", ihdr(width, height)}, {"IDAT", ""}, {"IEND", ""}});
}

// Compresses in a single deflate call. Z_FINISH answers Z_STREAM_END only when the whole result
// fits the output, so the buffer is sized from deflateBound first and cut to total_out afterwards.
std::string gzip(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64(const std::string& bytes) {
    return base64Encode(std::span<const uint8_t>(bytesOf(bytes), bytes.size()));
}

// A 4x2 picture with opaque, half-transparent and clear pixels.
Image samplePicture() {
    // Alpha 128 exercises the rounding of colours multiplied by alpha and divided back: 200
    // becomes 100, then 199. The fully clear pixel covers the case where no colour can be divided
    // back.
    Image image(4, 2);
    image.setPixel(0, 0, Red);
    image.setPixel(1, 0, Green);
    image.setPixel(2, 0, {255, 0, 0, 128});
    image.setPixel(3, 0, {200, 100, 50, 128});
    image.setPixel(0, 1, Blue);
    image.setPixel(1, 1, White);
    image.setPixel(2, 1, {0, 0, 0, 0});
    image.setPixel(3, 1, {10, 20, 30, 255});
    return image;
}

// Sets the TIFF's width and height entries in place (values that fit the entries' type).
std::string withTiffSize(std::string tiff, uint32_t width, uint32_t height) {
    // Reads little-endian, so the TIFF must start with "II" and be complete. The casts to uint8_t
    // keep bytes above 0x7F from being sign-extended where char is signed.
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(tiff[at]) | static_cast<uint8_t>(tiff[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Bytes 4 to 7 of a TIFF hold the offset of its first directory: a 2-byte entry count, then
    // 12-byte entries of tag, type, count and value.
    size_t ifd = u32(4);
    uint32_t entries = u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        size_t entry = ifd + 2 + i * 12;
        uint32_t tag = u16(entry), type = u16(entry + 2);
        if (tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH) continue;
        uint32_t value = tag == TIFFTAG_IMAGEWIDTH ? width : height;
        // A SHORT value fills only the first two of the entry's four value bytes. 65535 is the
        // largest size that fits either type.
        int bytes = type == TIFF_SHORT ? 2 : 4;
        // The value starts 8 bytes into the entry, lowest byte first: 65535 is written as FF FF,
        // followed by 00 00 when the entry is four bytes wide.
        for (int b = 0; b < bytes; ++b) tiff[entry + 8 + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
    }
    return tiff;
}

TEST(ImageDecodeTest, SizesAndChunkLengthsAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each case must fail for its own reason. 16384 x 16384 x 4 bytes is 1 GiB, over the byte
    // budget, while 20000 x 4 needs only 320,000 bytes and falls to the limit on a side. The tEXt
    // length 7d 2b 75 00 is big-endian for 2,100,000,000; its string takes an explicit size of 8
    // because the zero byte would otherwise end it.
    const Case cases[] = {
        {"16384 x 16384 (1 GiB of pixels) in 57 bytes", claimedSize(16384, 16384), "needs more than 64 MiB"},
        {"wider than any texture", claimedSize(20000, 4), "larger than the largest texture"},
        {"no pixels", claimedSize(0, 16), "0x16"},
        // The 41-byte file: signature, header, then a text chunk that claims 2.1 GB and ends.
        {"a text chunk claiming 2.1 GB", pngBytes({{"IHDR", ihdr(16, 16)}}) + std::string("\x7d\x2b\x75\x00tEXt", 8),
         "chunk tEXt claims 2100000000 bytes, only 0 remain"},
        {"a compressed text chunk longer than the file",
         pngBytes({{"IHDR", ihdr(16, 16)}, {"zTXt", "comment", 0x7fff0000}, {"IEND", ""}}), "chunk zTXt claims"},
        {"a length past the format's limit",
         pngBytes({{"IHDR", ihdr(16, 16)}, {"IDAT", "x", 0x80000001}, {"IEND", ""}}), "chunk IDAT claims"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with pixels so that the empty() check below shows a refused load also drops what
        // the image held before.
        Image image(2, 2);
        std::string error;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(image.loadPng(bytesOf(c.bytes), c.bytes.size(), "claim.png", &error));
        // A time bound stands in for watching the allocator: reserving and filling the claimed
        // sizes, or reading through them, would take far longer than looking at a header.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_TRUE(image.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ImageDecodeTest, TheDevicesTextureSizeBoundsWhatDecodes) {
    testsupport::TempDir dir;
    Image wide(2048, 4, Red);
    ASSERT_TRUE(wide.savePng(dir.file("wide.png")));
    const std::string bytes = testsupport::TempDir::read(dir.file("wide.png"));
    Image image;
    std::string error;
    // Loading once under the default limit shows the file itself is good, so the refusals below
    // come from the lowered limit alone.
    ASSERT_TRUE(image.loadPng(bytesOf(bytes), bytes.size(), "wide.png", &error)) << error;

    // The limit is static, shared by every Image in the process, so it is put back before the test
    // ends. The checks in between are EXPECT, not ASSERT, so a failing one still reaches the
    // restore.
    const int before = Image::maxTextureSize();
    Image::setMaxTextureSize(1024);
    EXPECT_FALSE(image.loadPng(bytesOf(bytes), bytes.size(), "wide.png", &error));
    EXPECT_NE(error.find("larger than the largest texture (1024)"), std::string::npos) << error;
    const std::string tiff = tiffBytes(wide, COMPRESSION_NONE);
    EXPECT_FALSE(image.loadTiff(bytesOf(tiff), tiff.size(), "wide.tiff", &error));
    EXPECT_NE(error.find("1024"), std::string::npos) << error;
    Image::setMaxTextureSize(before);
    EXPECT_TRUE(image.loadPng(bytesOf(bytes), bytes.size(), "wide.png", &error)) << error;
}

#if !defined(__SANITIZE_ADDRESS__)
// Under a memory limit the pixel buffer itself cannot be had: a refusal, not std::bad_alloc.
// (AddressSanitizer reserves terabytes of shadow memory, so no address-space limit works there.)
TEST(ImageDecodeDeathTest, AnAllocationThatFailsIsARefusal) {
    // 64,000,000 bytes is just under 64 MiB (67,108,864), so the size check passes and the
    // allocation is really tried. The child process may grow only 16 MiB beyond its present
    // address space, which cannot hold the buffer. The limit ends with the child, whose exit code
    // 0 means the load was refused.
    const std::string bytes = claimedSize(4000, 4000);  // 64 MB, inside the byte budget
    EXPECT_EXIT(
        {
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * 4096 + (16u << 20);
            setrlimit(RLIMIT_AS, &limit);
            Image image;
            std::string error;
            bool loaded = image.loadPng(bytesOf(bytes), bytes.size(), "big.png", &error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(loaded ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "out of memory for 4000x4000 pixels");
}
#endif

TEST(ImageDecodeTest, TiffDecodesToStraightAlphaInEveryCompression) {
    const Image picture = samplePicture();
    for (int compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_PACKBITS}) {
        SCOPED_TRACE(compression);
        const std::string tiff = tiffBytes(picture, compression);
        ASSERT_FALSE(tiff.empty());
        Image image;
        std::string error;
        ASSERT_TRUE(image.load(bytesOf(tiff), tiff.size(), "picture.tiff", &error)) << error;
        ASSERT_EQ(image.width(), 4);
        ASSERT_EQ(image.height(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                Color4B expected = picture.pixel(x, y);
                // Colour under zero alpha does not survive multiplication by alpha, so only zeros
                // can be expected there.
                if (expected.a == 0) expected = {0, 0, 0, 0};
                // The tolerance of 2 covers the 8-bit rounding of half-transparent colours, such
                // as 200 coming back as 199.
                EXPECT_COLOR_TOL(image.pixel(x, y), expected, 2);
            }
        }
    }
}

TEST(ImageDecodeTest, BrokenOrOversizedTiffIsRefused) {
    const std::string tiff = tiffBytes(samplePicture(), COMPRESSION_LZW);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The 8-byte header still points to a directory that lies past the end. The 65535 x 65535
    // claim would need about 16 GiB at four bytes a pixel, more than 32 bits can count.
    const Case cases[] = {
        {"cut in half", tiff.substr(0, tiff.size() / 2)},
        {"only the header", tiff.substr(0, 8)},
        {"65535 x 65535 claimed", withTiffSize(tiff, 65535, 65535)},
        {"a signature and nothing else", std::string("II*\0", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case, so a stray line is reported against the file that caused it.
        testsupport::CapturedLog log;
        Image image;
        std::string error;
        EXPECT_FALSE(image.load(bytesOf(c.bytes), c.bytes.size(), "bad.tiff", &error));
        EXPECT_TRUE(image.empty());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(log.count(), 0u) << "the reason goes to the caller: " << log.text();
    }
}

class ImageDecodeRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene_ = runScene();
    }
    Scene* scene_ = nullptr;
};

TEST_F(ImageDecodeRenderTest, AHostileImageFileOrEmbeddedTextureIsOneLogLineAndAPlaceholder) {
    const std::string huge = claimedSize(16384, 16384);
    assets_.write("huge.png", huge);
    // The embedded picture is a PNG, gzipped and then base64 encoded. No spark.png is written to
    // the assets, so the texture has to come from this data.
    const std::string particle =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><integer>4</integer><key>particleLifespan</key><real>1</real>"
        "<key>textureFileName</key><string>spark.png</string>"
        "<key>textureImageData</key><string>" +
        base64(gzip(huge)) + "</string></dict></plist>\n";
    assets_.write("spark.plist", particle);

    log_.clear();
    Sprite* sprite = Sprite::create("huge.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(log_.count(), 1u) << log_.text();
    EXPECT_TRUE(log_.contains("huge.png")) << log_.text();

    // Cleared again so that the count of one below belongs to the particle system alone. Its line
    // names the plist, the file that carries the picture.
    log_.clear();
    ParticleSystem* system = ParticleSystem::create("spark.plist");
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_TRUE(system->getTexture()->isPlaceholder());
    EXPECT_EQ(log_.count(), 1u) << log_.text();
    EXPECT_TRUE(log_.contains("spark.plist")) << log_.text();
    // Both go into the scene before any frame runs, as a frame's end lets go of new objects
    // nothing holds. The draw has no check after it: it shows that placeholders get through a
    // whole frame.
    scene_->addChild(sprite);
    scene_->addChild(system);
    drawFrame();
}

}  // namespace
