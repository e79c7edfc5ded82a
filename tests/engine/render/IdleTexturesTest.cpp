// Idle textures give their pixels up and take them back: a sheet kept in the frame cache with no
// sprite on it stops counting, and so does a picture only hidden nodes show; a sprite, the sheet
// added again or the hidden node shown again brings it back in the background, and what is drawn
// never changes.

#include "RenderFixture.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/render/IdleTextures.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class IdleTexturesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeAtlas(assets_);
        writeSolid(assets_, "photo.png", 8, 8, Green);
        scene_ = runScene();
        SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
        stepFrames(1);  // decoded, and the frame's new objects let go
        page_ = TextureCache::shared().getTextureForKey("atlas.png");
        ASSERT_NE(page_, nullptr);
        log_.clear();
    }
    Scene* scene_ = nullptr;
    Texture2D* page_ = nullptr;
};

constexpr size_t pageBytes = 64 * 64 * 4;

TEST_F(IdleTexturesTest, ASheetNoSpriteShowsGivesItsPixelsUpAndKeepsItsFrames) {
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    const size_t framesBefore = frames.size();
    EXPECT_EQ(TextureCache::shared().textureBytes(), pageBytes);

    const IdleTextures idle = unloadIdleTextures();
    EXPECT_EQ(idle.count, 1u);
    EXPECT_EQ(idle.bytes, pageBytes);
    EXPECT_FALSE(page_->isLoaded());
    EXPECT_EQ(TextureCache::shared().textureBytes(), 0u);
    EXPECT_EQ(frames.atlasTextureBytes(), 0u);
    EXPECT_EQ(frames.atlasTextureCount(), 1u);
    EXPECT_EQ(frames.size(), framesBefore);
    EXPECT_EQ(TextureCache::shared().getTextureForKey("atlas.png"), page_);
    EXPECT_EQ(page_->getPixelsWide(), 64);

    // A sprite taking one of its frames later brings the pixels back by the end of its frame.
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    EXPECT_TRUE(page_->isLoaded());
    red->setPosition(40, 90);
    scene_->addChild(red);
    drawFrame();
    EXPECT_COLOR(at(40, 90), Red);
    EXPECT_EQ(TextureCache::shared().textureBytes(), pageBytes);
    EXPECT_FALSE(log_.contains("cannot reload")) << log_.text();
}

TEST_F(IdleTexturesTest, APageASpriteShowsKeepsItsPixelsUntilTheSpriteGoes) {
    Sprite* white = Sprite::createWithSpriteFrameName("white.png");
    white->setPosition(40, 90);
    scene_->addChild(white);
    drawFrame();
    EXPECT_EQ(unloadIdleTextures().count, 0u);
    EXPECT_TRUE(page_->isLoaded());
    drawFrame();
    EXPECT_COLOR(at(40, 90), White);

    white->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(unloadIdleTextures().count, 1u);
    EXPECT_FALSE(page_->isLoaded());
}

TEST_F(IdleTexturesTest, AddingTheSheetAgainStartsDecodingItInTheBackground) {
    unloadIdleTextures();
    SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
    EXPECT_TRUE(page_->isLoaded());
    EXPECT_TRUE(page_->isDecoding());
    stepFrames(1);
    EXPECT_FALSE(page_->isDecoding());

    // The same through the texture cache: an image asked for again is decoded again.
    unloadIdleTextures();
    EXPECT_EQ(TextureCache::shared().addImage("atlas.png"), page_);
    EXPECT_TRUE(page_->isDecoding());
}

TEST_F(IdleTexturesTest, APageDrawnBeforeAnythingAskedReadsItsFileAtTheDraw) {
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(40, 90);
    scene_->addChild(red);
    drawFrame();
    // Only the caches and this sprite hold it; the sprite keeps it, so force the page idle by hand.
    page_->unloadPixels();
    drawFrame();
    EXPECT_COLOR(at(40, 90), Red);
    EXPECT_TRUE(page_->isLoaded());
}

TEST_F(IdleTexturesTest, TexturesWithNoFileToReadAgainKeepTheirPixels) {
    TextureCache& cache = TextureCache::shared();
    Image image(4, 4);
    cache.addTexture("generated", Texture2D::createWithImage(std::move(image), true));
    RenderTexture* target = RenderTexture::create(16, 16);
    cache.addTexture("target", target->getSprite()->getTexture());
    scene_->addChild(target);
    stepFrames(1);

    unloadIdleTextures();
    EXPECT_TRUE(cache.getTextureForKey("generated")->isLoaded());
    EXPECT_TRUE(cache.getTextureForKey("target")->isLoaded());
    EXPECT_TRUE(cache.getPlaceholder()->isLoaded());
    EXPECT_FALSE(page_->isLoaded());
}

TEST_F(IdleTexturesTest, AFileGoneWhileItsPixelsWereAwayDrawsNothingWithOneLine) {
    unloadIdleTextures();
    std::filesystem::remove(assets_.file("atlas.png"));
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(40, 90);
    scene_->addChild(red);
    drawFrame();
    EXPECT_COLOR(at(40, 90), Black);
    EXPECT_TRUE(log_.contains("cannot reload texture " + assets_.file("atlas.png"))) << log_.text();
}

// A hidden layer with a sheet's sprite and a picture of its own: both pages give their pixels up
// while it is hidden, and decode again, in the background, as it is shown.
class HiddenLayerTest : public IdleTexturesTest {
protected:
    void SetUp() override {
        IdleTexturesTest::SetUp();
        layer_ = Layer::create();
        red_ = Sprite::createWithSpriteFrameName("red.png");
        red_->setPosition(40, 90);
        layer_->addChild(red_);
        photo_ = Sprite::create("photo.png");
        photo_->setPosition(100, 90);
        layer_->addChild(photo_);
        scene_->addChild(layer_);
        drawFrame();
        picture_ = photo_->getTexture();
    }
    Layer* layer_ = nullptr;
    Sprite* red_ = nullptr;
    Sprite* photo_ = nullptr;
    Texture2D* picture_ = nullptr;
};

TEST_F(HiddenLayerTest, WhatOnlyAHiddenLayerShowsGivesItsPixelsUpAndComesBackAsItShows) {
    EXPECT_EQ(unloadIdleTextures().count, 0u);  // shown: both stay

    layer_->setVisible(false);
    const IdleTextures idle = unloadIdleTextures();
    EXPECT_EQ(idle.count, 2u);
    EXPECT_EQ(idle.bytes, pageBytes + 8 * 8 * 4);
    EXPECT_FALSE(page_->isLoaded());
    EXPECT_FALSE(picture_->isLoaded());
    EXPECT_EQ(TextureCache::shared().textureBytes(), 0u);

    layer_->setVisible(true);
    EXPECT_TRUE(page_->isDecoding());
    EXPECT_TRUE(picture_->isDecoding());
    drawFrame();
    EXPECT_COLOR(at(40, 90), Red);
    EXPECT_COLOR(at(100, 90), Green);
    EXPECT_FALSE(log_.contains("cannot reload")) << log_.text();
}

TEST_F(HiddenLayerTest, AHiddenNodeInsideAShownOneCountsAsHiddenAndDecodesWhenItShows) {
    photo_->setVisible(false);
    EXPECT_EQ(unloadIdleTextures().count, 1u);
    EXPECT_FALSE(picture_->isLoaded());
    EXPECT_TRUE(page_->isLoaded());  // the red sprite still shows the sheet

    // Shown under a hidden parent, it stays hidden and its picture stays away; the parent shown brings it.
    layer_->setVisible(false);
    photo_->setVisible(true);
    EXPECT_EQ(unloadIdleTextures().count, 1u);  // the sheet now
    layer_->setVisible(true);
    EXPECT_TRUE(picture_->isLoaded());
    drawFrame();
    EXPECT_COLOR(at(100, 90), Green);
    EXPECT_COLOR(at(40, 90), Red);
}

TEST_F(HiddenLayerTest, APageAShownSpriteOrAnythingOutsideTheSceneHoldsKeepsItsPixels) {
    // The same page on a hidden sprite and on a shown one.
    Sprite* shown = Sprite::createWithSpriteFrameName("white.png");
    scene_->addChild(shown);
    RefPtr<Sprite> kept = Sprite::create("photo.png");  // held by the code, in no scene
    layer_->setVisible(false);
    EXPECT_EQ(unloadIdleTextures().count, 0u);
    EXPECT_TRUE(page_->isLoaded());
    EXPECT_TRUE(picture_->isLoaded());

    shown->removeFromParent();
    kept = nullptr;
    stepFrames(1);
    EXPECT_EQ(unloadIdleTextures().count, 2u);
}

}  // namespace
