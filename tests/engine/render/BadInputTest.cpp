// Broken or missing assets: one log line each, a visible placeholder, and the frame still draws.

#include "RenderFixture.h"

#include <functional>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// Feeds damaged images and atlases to the sprite, frame and texture caches and checks what is
// logged, what is returned and what reaches the screen. The first test runs a table of cases
// through one loop that clears the log before a case and the frame cache after it, so the cases do
// not affect each other. The others cover an atlas with only some bad entries, and a file that is
// repaired after a failed load.
constexpr Color4B Magenta{255, 0, 255, 255};

class BadInputTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene_ = runScene();
    }
    Scene* scene_ = nullptr;
};

TEST_F(BadInputTest, EachBrokenInputLogsOnceAndShowsAPlaceholder) {
    writeAtlas(assets_);
    std::string plist = testsupport::TempDir::read(assets_.file("atlas.plist"));
    // Half of the text ends in the middle of the XML, so the atlas cannot be parsed as a whole.
    assets_.write("truncated.plist", plist.substr(0, plist.size() / 2));
    writeAtlas(assets_, "orphan.plist", "nothere.png");
    // With its image deleted, orphan.plist is still a well-formed atlas but names a texture that
    // does not exist.
    std::remove(assets_.file("nothere.png").c_str());
    // Starts with the real PNG signature, so it fails only after a signature check; text.png does
    // not even have that.
    assets_.write("corrupt.png", "\x89PNG\r\n\x1a\n this is not really a png");
    assets_.write("text.png", "hello");

    struct Case {
        const char* name;
        // A function rather than a finished sprite, so that loading happens inside the loop, after
        // the log was cleared.
        std::function<Sprite*()> make;
        const char* logged;  // a part of the one expected log line
    };
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    const Case cases[] = {
        {"corrupt PNG", [] { return Sprite::create("corrupt.png"); }, "corrupt.png"},
        {"not a PNG at all", [] { return Sprite::create("text.png"); }, "text.png"},
        {"missing image", [] { return Sprite::create("missing.png"); }, "missing.png"},
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nose3.png"); }, "nose3.png"},
        {"truncated atlas",
         [&] {
             frames.addSpriteFramesWithFile("truncated.plist");
             EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("truncated.plist"));
             // An atlas that fails to parse yields no frames to show, so an empty sprite gives the
             // loop something to draw.
             return Sprite::create();
         },
         "truncated.plist"},
        {"atlas naming a missing texture",
         [&] {
             frames.addSpriteFramesWithFile("orphan.plist");
             // Unlike the truncated atlas, this one counts as loaded: its frames exist and carry
             // the placeholder texture.
             EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("orphan.plist"));
             SpriteFrame* frame = frames.findSpriteFrame("red.png");
             EXPECT_TRUE(frame && frame->isPlaceholder());
             return Sprite::createWithSpriteFrame(frame);
         },
         "nothere.png"},
        {"missing atlas",
         [&] {
             frames.addSpriteFramesWithFile("nowhere.plist");
             return Sprite::create();
         },
         "nowhere.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Sprite* sprite = c.make();
        ASSERT_NE(sprite, nullptr);
        // Counted before drawing, so it covers the loading step alone.
        EXPECT_EQ(log_.count(), 1u) << log_.text();
        EXPECT_TRUE(log_.contains(c.logged)) << log_.text();
        sprite->setPosition(160, 90);
        scene_->addChild(sprite);
        drawFrame();
        // The sprites made without an image or frame may have no texture; for them it is enough
        // that the frame draws.
        if (sprite->getTexture()) {
            EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
            EXPECT_FALSE(sprite->getContentSize().isEmpty());
            // The checkerboard's top-left square is magenta: something visible stands in.
            Size size = sprite->getContentSize();
            // The sprite is centred on (160, 90) and y points up, so this is two units in from its
            // top-left corner. For a 16 by 16 sprite the point is (154, 96).
            EXPECT_COLOR(at(160 - size.width / 2 + 2, 90 + size.height / 2 - 2), Magenta);
        }
        sprite->removeFromParent();
        // A frame left behind would make a later atlas with the same names log duplicates and
        // upset the count of one.
        frames.removeSpriteFrames();
    }
}

TEST_F(BadInputTest, FramesOutsideTheirTextureOrMalformedAreSkipped) {
    writeAtlas(assets_);
    std::string plist = testsupport::TempDir::read(assets_.file("atlas.plist"));
    // Changes the first match only. The text must be present: otherwise find returns npos and
    // std::string::replace throws, so these strings have to follow what writeAtlas writes.
    auto replace = [&](const std::string& from, const std::string& to) {
        plist.replace(plist.find(from), from.size(), to);
    };
    replace("{{16,0},{16,16}}", "{{60,0},{16,16}}");  // white.png runs off the 64-pixel texture
    replace("{{0,32},{8,8}}", "{{0,32},{8}}");        // trim.png's rectangle is malformed
    assets_.write("bad.plist", plist);
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile("bad.plist");
    EXPECT_TRUE(log_.contains("white.png")) << log_.text();
    EXPECT_TRUE(log_.contains("trim.png")) << log_.text();
    // Bad entries are left out, not replaced by placeholders, and the good ones in the same atlas
    // keep the real texture.
    EXPECT_EQ(frames.findSpriteFrame("white.png"), nullptr);
    EXPECT_EQ(frames.findSpriteFrame("trim.png"), nullptr);
    ASSERT_NE(frames.findSpriteFrame("red.png"), nullptr);
    EXPECT_FALSE(frames.findSpriteFrame("red.png")->isPlaceholder());
}

TEST_F(BadInputTest, ABrokenFileThatIsFixedLoadsLater) {
    assets_.write("late.png", "not yet");
    EXPECT_TRUE(TextureCache::shared().addImage("late.png")->isPlaceholder());
    writeSolid(assets_, "late.png", 4, 4, Red);
    // The same name is asked for again with no clean-up in between, so the earlier placeholder
    // must not be what the cache answers. A width of 4 shows that the new image was read.
    Texture2D* texture = TextureCache::shared().addImage("late.png");
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getPixelsWide(), 4);
}

}  // namespace
