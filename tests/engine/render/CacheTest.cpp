// The texture and frame caches: load once, drop what nothing uses, atlases removed and re-added.

#include "RenderFixture.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// Checks which textures and sprite frames the two shared caches keep, drop and load again. The
// fixture writes an atlas and a red 8x8 photo to disk but loads neither, so a test decides what
// enters the caches. The expected sizes assume that both caches start empty. Several tests follow
// one pattern: detach a user, step a frame so the autorelease pool lets go, then call
// removeUnusedTextures and look at what is left.
class CacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeAtlas(assets_);
        writeSolid(assets_, "photo.png", 8, 8, Red);
        scene_ = runScene();
    }
    Scene* scene_ = nullptr;
};

// The short name and the full path lead to the same entry, so a second spelling costs no second
// texture. getTextureForKey just looks and doesn't load: a name that was never added gives null.
TEST_F(CacheTest, AFileIsLoadedOnceWhateverItIsCalled) {
    TextureCache& cache = TextureCache::shared();
    Texture2D* a = cache.addImage("photo.png");
    Texture2D* b = cache.addImage(assets_.file("photo.png"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForKey("photo.png"), a);
    EXPECT_EQ(a->getPath(), assets_.file("photo.png"));
    EXPECT_EQ(cache.getTextureForKey("other.png"), nullptr);
}

TEST_F(CacheTest, UnusedTexturesGoAndUsedOnesStay) {
    TextureCache& cache = TextureCache::shared();
    Sprite* shown = Sprite::create("photo.png");
    scene_->addChild(shown);
    // Nothing shows this texture, so once the pool has let go the cache is its last owner and the
    // clean-up drops it. The photo stays because the sprite in the scene uses it.
    cache.addImage("atlas.png");
    stepFrames(1);  // the frame's autorelease pool lets go of the new objects
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.getTextureForKey("photo.png"), nullptr);
    shown->removeFromParent();
    // Without this step the pool could still hold the removed sprite, and with it the texture,
    // when the clean-up runs.
    stepFrames(1);
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(CacheTest, AtlasFramesHoldTheirTextureUntilTheAtlasIsRemoved) {
    TextureCache& textures = TextureCache::shared();
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile("atlas.plist");
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("atlas.plist"));
    EXPECT_EQ(frames.size(), 4u);
    stepFrames(1);
    // No sprite uses the atlas here; the four cached frames alone keep its texture in use.
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.size(), 1u);

    // Removed and added again in one go: the texture is still cached and the frames come back.
    Texture2D* before = textures.getTextureForKey("atlas.png");
    // Removing an atlas drops its frames but not its texture, which stays cached until
    // removeUnusedTextures runs. Adding the atlas again before that finds the same texture object,
    // as the pointer comparison below shows.
    frames.removeSpriteFramesFromFile("atlas.plist");
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("atlas.plist"));
    EXPECT_EQ(frames.findSpriteFrame("red.png"), nullptr);
    frames.addSpriteFramesWithFile("atlas.plist");
    EXPECT_EQ(frames.findSpriteFrame("red.png")->getTexture(), before);

    // Removed for good: the next clean-up drops the texture.
    frames.removeSpriteFramesFromFile("atlas.plist");
    frames.removeSpriteFramesFromFile("atlas.plist");  // not loaded: nothing happens
    stepFrames(1);
    // No frames refer to the texture any more, so this time it goes.
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.size(), 0u);
}

// Both atlases list the same frame names. Removal has to go by which atlas supplied a frame and
// not by name alone, or removing copy.plist would take away the "red.png" that came from
// atlas.plist.
TEST_F(CacheTest, ANameInTwoAtlasesKeepsTheFirstAndRemovingTheSecondLeavesIt) {
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    writeAtlas(assets_, "copy.plist", "copy.png");
    frames.addSpriteFramesWithFile("atlas.plist");
    SpriteFrame* first = frames.findSpriteFrame("red.png");
    // Clears what the first load may have logged, so the name found below comes from the second
    // one.
    log_.clear();
    frames.addSpriteFramesWithFile("copy.plist");
    EXPECT_TRUE(log_.contains("red.png"));
    EXPECT_EQ(frames.findSpriteFrame("red.png"), first);
    frames.removeSpriteFramesFromFile("copy.plist");
    EXPECT_EQ(frames.findSpriteFrame("red.png"), first);
}

TEST_F(CacheTest, ACopyOfTheSamePictureInAnotherAtlasIsNoWarningButADifferentOneIs) {
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    // Also writes copy.png, which clash.plist names as its texture further down.
    writeAtlas(assets_, "copy.plist", "copy.png");
    // An atlas whose red.png is a different picture (4x4) under the same name.
    assets_.write("clash.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                  "<key>red.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
                  "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
                  "<string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>"
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
                  "<string>copy.png</string></dict></dict></plist>");
    frames.addSpriteFramesWithFile("atlas.plist");
    std::vector<LogLevel> levels;
    // The sink keeps a reference to levels, so it has to be removed before that vector goes out of
    // scope. It records just the messages about names already loaded and ignores other logging.
    const int sink = addLogSink([&levels](LogLevel level, std::string_view, std::string_view text) {
        if (text.find("already loaded") != std::string_view::npos) levels.push_back(level);
    });
    frames.addSpriteFramesWithFile("copy.plist");
    // Without this check the loop below would pass even if nothing had been logged.
    ASSERT_FALSE(levels.empty());
    for (LogLevel level : levels) EXPECT_LT(level, LogLevel::Warning) << "a copy of the same size";
    levels.clear();
    // "red.png" is 16x16 in the loaded atlas and 4x4 here, so the sizes differ and the message is
    // a warning. The file holds a single frame, hence exactly one entry.
    frames.addSpriteFramesWithFile("clash.plist");
    removeLogSink(sink);
    EXPECT_EQ(levels, std::vector<LogLevel>{LogLevel::Warning}) << "a different picture under a loaded name";
}

TEST_F(CacheTest, AnEvictedFileIsReadAgainWithItsNewPicture) {
    // The photo flow: show the capture file, clean up, write a new one, show it again.
    Sprite* photo = Sprite::create("photo.png");
    photo->setPosition(50, 50);
    scene_->addChild(photo);
    drawFrame();
    EXPECT_COLOR(at(50, 50), Red);
    photo->removeFromParent();
    stepFrames(1);
    // The cache goes by file and not by content: while the old texture is cached, creating the
    // sprite again would show the red picture. The sprite must be detached and the frame stepped
    // first, or the texture still counts as used.
    TextureCache::shared().removeUnusedTextures();
    writeSolid(assets_, "photo.png", 8, 8, Green);
    photo = Sprite::create("photo.png");
    photo->setPosition(50, 50);
    scene_->addChild(photo);
    drawFrame();
    EXPECT_COLOR(at(50, 50), Green);
}

// The formats write the same facts differently: format 0 has a key for each number, format 1 packs
// them into strings, and format 3 uses strings under other key names. All three must give the
// rectangle {0,32,8,8}, the offset {8,8} and the original size {32,32}.
TEST_F(CacheTest, OlderAtlasFormatsAreReadToo) {
    // The same frame in the packer's formats 0, 1 and 3 (format 1 has no rotation).
    struct Case {
        int format;
        const char* entry;
        // True for format 3 alone, the one entry here that carries a rotation key.
        bool rotated;
    };
    const Case cases[] = {
        {0, "<key>x</key><real>0</real><key>y</key><real>32</real><key>width</key><real>8</real>"
            "<key>height</key><real>8</real><key>offsetX</key><real>8</real><key>offsetY</key><real>8</real>"
            "<key>originalWidth</key><integer>32</integer><key>originalHeight</key><integer>32</integer>",
         false},
        {1, "<key>frame</key><string>{{0,32},{8,8}}</string><key>offset</key><string>{8,8}</string>"
            "<key>sourceSize</key><string>{32,32}</string>",
         false},
        {3, "<key>textureRect</key><string>{{0,32},{8,8}}</string><key>spriteOffset</key><string>{8,8}</string>"
            "<key>spriteSourceSize</key><string>{32,32}</string><key>textureRotated</key><true/>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string name = "format" + std::to_string(c.format) + ".plist";
        assets_.write(name, std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                                        "<key>f.png</key><dict>") +
                                c.entry +
                                "</dict></dict><key>metadata</key><dict><key>format</key><integer>" +
                                std::to_string(c.format) +
                                "</integer><key>textureFileName</key><string>atlas.png</string></dict></dict></plist>");
        SpriteFrameCache& frames = SpriteFrameCache::shared();
        frames.addSpriteFramesWithFile(name);
        SpriteFrame* frame = frames.findSpriteFrame("f.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), (Rect{0, 32, 8, 8}));
        EXPECT_EQ(frame->getOffset(), (Vec2{8, 8}));
        EXPECT_EQ(frame->getOriginalSize(), (Size{32, 32}));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        // All three files call their frame "f.png", and a name already loaded keeps its first
        // frame. Left in place, the frame from format 0 would be the one examined for formats 1
        // and 3.
        frames.removeSpriteFramesFromFile(name);
    }
}

TEST_F(CacheTest, TheAtlasTextureIsFoundByTheNamesPackersWrite) {
    // Packers write textureFileName (beside the plist) and often realTextureFileName too, a path
    // on the artist's machine; some write neither and the texture is named after the plist.
    std::filesystem::create_directories(assets_.file("sheets"));
    // The one picture in this folder. "gone.png" is never written, so a case that names it has to
    // fall through to another candidate.
    writeSolid(assets_, "sheets/sheet.png", 64, 64, Green);
    struct Case {
        const char* name;
        const char* textureFileName;      // null: no key
        const char* realTextureFileName;  // null: no key
        const char* plist;
    };
    // Names are tried relative to the plist's folder. In the first case "sheet.png" beside
    // sheets/a.plist gives sheets/sheet.png, though the other key points to a folder that doesn't
    // exist. In the last, both names fail and sheets/sheet.plist itself leads to sheets/sheet.png.
    const Case cases[] = {
        {"an artist's folder in realTextureFileName", "sheet.png", "actor/4/sheet.png", "sheets/a.plist"},
        {"an absolute artist's path in realTextureFileName", "sheet.png", "/Users/artist/art/sheet.png",
         "sheets/b.plist"},
        {"textureFileName missing, realTextureFileName right", "gone.png", "sheet.png", "sheets/c.plist"},
        {"only realTextureFileName", nullptr, "sheet.png", "sheets/d.plist"},
        {"neither: the plist's own name", nullptr, nullptr, "sheets/sheet.plist"},
        {"both wrong: the plist's own name", "gone.png", "old/gone.png", "sheets/sheet.plist"},
    };
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string metadata = "<key>format</key><integer>2</integer>";
        // A null pointer leaves the key out of the plist altogether, which is not the same as
        // writing an empty name.
        if (c.realTextureFileName) {
            metadata += std::string("<key>realTextureFileName</key><string>") + c.realTextureFileName + "</string>";
        }
        if (c.textureFileName) {
            metadata += std::string("<key>textureFileName</key><string>") + c.textureFileName + "</string>";
        }
        // The last two cases use the same plist path, so the second write replaces the first. That
        // works because each round ends by removing the atlas, and the next load reads the file
        // again.
        assets_.write(c.plist, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                               "<key>f.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string>"
                               "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                               "<key>sourceSize</key><string>{16,16}</string></dict></dict>"
                               "<key>metadata</key><dict>" +
                                   metadata + "</dict></dict></plist>");
        log_.clear();
        frames.addSpriteFramesWithFile(c.plist);
        SpriteFrame* frame = frames.findSpriteFrame("f.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isPlaceholder());
        // A texture that isn't found can be stood in for by a placeholder, so a non-null pointer
        // proves little; this check and the path below show that the real picture was loaded.
        ASSERT_FALSE(frame->getTexture()->isPlaceholder());
        EXPECT_EQ(frame->getTexture()->getPath(), assets_.file("sheets/sheet.png"));
        // A wrong name is no reason to log as long as another candidate leads to the picture.
        EXPECT_EQ(log_.count(), 0u) << log_.text();
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(50, 50);
        scene_->addChild(sprite);
        drawFrame();
        EXPECT_COLOR(at(50, 50), Green);
        // Detaching the sprite keeps its green square from passing the colour check for the next
        // case, and removing the atlas frees the name "f.png".
        sprite->removeFromParent();
        frames.removeSpriteFramesFromFile(c.plist);
    }
}

TEST_F(CacheTest, FrameQueriesAnswerWhatIsShowing) {
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile("atlas.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frames.findSpriteFrame("red.png")));
    sprite->setSpriteFrame("corners.png");
    EXPECT_FALSE(sprite->isFrameDisplayed(frames.findSpriteFrame("red.png")));
    // A sprite set by frame name returns the very object held in the cache, so pointers can be
    // compared here.
    EXPECT_EQ(sprite->getSpriteFrame(), frames.findSpriteFrame("corners.png"));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // A sprite made from a texture rectangle answers an equal frame.
    Sprite* plain = Sprite::createWithTexture(frames.findSpriteFrame("red.png")->getTexture(), Rect{0, 0, 16, 16});
    // This sprite was never given a frame, so the match rests on its texture and rectangle:
    // {0,0,16,16} is where "red.png" lies in the atlas. getSpriteFrame still answers with a frame
    // for that rectangle.
    EXPECT_TRUE(plain->isFrameDisplayed(frames.findSpriteFrame("red.png")));
    EXPECT_EQ(plain->getSpriteFrame()->getRect(), (Rect{0, 0, 16, 16}));
}

}  // namespace
