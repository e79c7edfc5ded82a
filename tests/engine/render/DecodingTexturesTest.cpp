// PNG textures decode on the engine's decoding threads: the size is there at once, the pixels by
// the end of the frame, in the order the files were added; a file whose data turns out corrupt
// shows the placeholder's checkerboard with one log line; a texture dropped while it decodes
// goes quietly.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using namespace rendertest;

class DecodingTextures : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        log_.clear();  // the device's greeting
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(assets_.path() + "/" + name, std::ios::binary);
        out << bytes;
    }
};

TEST_F(DecodingTextures, SheetsAddedTogetherKnowTheirSizeAtOnceAndDrawByTheFramesEnd) {
    const struct {
        const char* name;
        int width, height;
        Color4B color;
    } sheets[] = {{"a.png", 40, 30, Red}, {"b.png", 64, 16, Green}, {"c.png", 24, 50, Blue}, {"d.png", 32, 32, White}};
    for (const auto& s : sheets) writeSolid(assets_, s.name, s.width, s.height, s.color);
    Scene* scene = runScene();
    float x = 40;
    for (const auto& s : sheets) {
        Texture2D* texture = TextureCache::shared().addImage(s.name);
        EXPECT_TRUE(texture->isDecoding()) << s.name;
        EXPECT_FALSE(texture->isPlaceholder()) << s.name;
        EXPECT_EQ(texture->getPixelsWide(), s.width) << s.name;
        EXPECT_EQ(texture->getPixelsHigh(), s.height) << s.name;
        Sprite* sprite = Sprite::createWithTexture(texture);
        EXPECT_EQ(sprite->getContentSize(), (Size{float(s.width), float(s.height)}));
        sprite->setPosition(x, 90);
        scene->addChild(sprite);
        x += 75;
    }
    drawFrame();
    x = 40;
    for (const auto& s : sheets) {
        EXPECT_FALSE(TextureCache::shared().addImage(s.name)->isDecoding()) << s.name;
        EXPECT_COLOR(at(x, 90), s.color) << s.name;
        x += 75;
    }
    EXPECT_EQ(log_.count(), 0u) << log_.text();
}

TEST_F(DecodingTextures, AFrameNotDrawingThemStillEndsWithThemDecoded) {
    writeSolid(assets_, "late.png", 8, 8, Red);
    runScene();
    Texture2D* texture = TextureCache::shared().addImage("late.png");
    ASSERT_TRUE(texture->isDecoding());
    stepFrames(1);
    EXPECT_FALSE(texture->isDecoding());
}

TEST_F(DecodingTextures, CorruptDataBehindASoundHeaderShowsTheCheckerboardWithOneLine) {
    // The header and chunk lengths are right; the compressed data is not zlib data.
    writeFile("broken.png", pngBytes({{"IHDR", ihdr(32, 32)}, {"IDAT", std::string(40, 'x')}, {"IEND", ""}}));
    Scene* scene = runScene();
    Texture2D* texture = TextureCache::shared().addImage("broken.png");
    EXPECT_EQ(texture->getPixelsWide(), 32);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(160, 90);
    scene->addChild(sprite);
    drawFrame();
    EXPECT_EQ(log_.count(), 1u) << log_.text();
    EXPECT_TRUE(log_.contains("broken.png")) << log_.text();
    EXPECT_TRUE(log_.contains("placeholder")) << log_.text();
    // The checkerboard's first square (magenta) at the picture's top-left corner.
    EXPECT_COLOR(at(146, 102), (Color4B{255, 0, 255, 255}));
    drawFrame();
    EXPECT_EQ(log_.count(), 1u) << log_.text();
}

TEST_F(DecodingTextures, ATextureDroppedWhileDecodingGoesQuietly) {
    for (int i = 0; i < 8; ++i) writeSolid(assets_, "drop" + std::to_string(i) + ".png", 512, 512, Green);
    for (int i = 0; i < 8; ++i) TextureCache::shared().addImage("drop" + std::to_string(i) + ".png");
    AutoreleasePool::current().drain();
    TextureCache::shared().removeUnusedTextures();
    EXPECT_EQ(TextureCache::shared().size(), 0u);
    stepFrames(1);
    EXPECT_EQ(log_.count(), 0u) << log_.text();
}

TEST_F(DecodingTextures, WithDecodingThreadsOffAddImageDecodesAtOnce) {
    writeSolid(assets_, "now.png", 8, 8, Red);
    TextureCache::shared().setAsyncDecoding(false);
    Texture2D* texture = TextureCache::shared().addImage("now.png");
    TextureCache::shared().setAsyncDecoding(true);
    EXPECT_FALSE(texture->isDecoding());
    EXPECT_EQ(texture->getPixelsWide(), 8);
}

}  // namespace
