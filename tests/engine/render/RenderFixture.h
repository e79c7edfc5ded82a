#pragma once
// Headless drawing tests: a director (the harness) drawing through OpenGL ES 2 on an EGL
// surface, a temporary asset directory with a generated atlas, and pixel probes at canvas points.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace rendertest {

// The generated atlas "atlas.plist" / "atlas.png" (64x64):
//   "red.png"     16x16 opaque red, upright
//   "white.png"   16x16 opaque white, upright
//   "corners.png" 20x10 picture packed turned clockwise: top-left red, top-right green,
//                 bottom-left blue, bottom-right white (quarters of 10x5)
//   "trim.png"    a 32x32 image trimmed to its 8x8 yellow square, which sits 8 points right of
//                 and 8 points above the centre
inline constexpr engine::Color4B Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255},
    White{255, 255, 255, 255}, Yellow{255, 255, 0, 255}, Black{0, 0, 0, 255};

// Writes the atlas into dir (texture file name can be changed to make it point elsewhere).
void writeAtlas(const testsupport::TempDir& dir, const std::string& plistName = "atlas.plist",
                const std::string& textureName = "atlas.png");
// A white disc of `size` pixels, transparent outside the circle.
void writeDisc(const testsupport::TempDir& dir, const std::string& name, int size);
// A solid square PNG.
void writeSolid(const testsupport::TempDir& dir, const std::string& name, int width, int height,
                engine::Color4B color);

// The image as a TIFF file's bytes (libtiff: RGBA, unassociated alpha, the given compression).
std::string tiffBytes(const engine::Image& image, int compression);
// A PNG's bytes: the 8-byte signature, then each chunk as given (length, type, data, CRC).
struct PngChunk {
    std::string type;
    std::string data;
    // When set, the length field claims this instead of data's size.
    long long claimedLength = -1;
};
std::string pngBytes(const std::vector<PngChunk>& chunks);
// The 13 bytes of an IHDR chunk: 8-bit RGBA, not interlaced.
std::string ihdr(uint32_t width, uint32_t height);

class RenderTest : public ::testing::Test, public testsupport::Harness {
protected:
    // Canvas of 320x180 points on a surface of the same size unless a test says otherwise.
    void SetUp() override;
    void TearDown() override;
    // Draws on a surface of this many pixels (the canvas stays).
    void useWindow(engine::Size pixels);

    // Steps a frame and reads the whole surface back.
    void drawFrame();
    // The pixel under a canvas point in the last frame read (through the viewport).
    engine::Color4B at(float x, float y) const;
    // The pixel at surface coordinates (origin bottom left).
    engine::Color4B atPixel(int x, int y) const;

    engine::Renderer& renderer() { return *renderer_; }

    testsupport::CapturedLog log_;
    testsupport::TempDir assets_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Image frame_;
    engine::Size canvas_{320, 180};
    engine::Size window_{320, 180};
};

}  // namespace rendertest

// Colour comparison with a tolerance per channel.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance = 4);

#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(colorNear((actual), (expected)))
#define EXPECT_COLOR_TOL(actual, expected, tol) EXPECT_TRUE(colorNear((actual), (expected), (tol)))
