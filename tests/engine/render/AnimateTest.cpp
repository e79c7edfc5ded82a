// Frame animations on the virtual clock (60 frames a second); no drawing needed.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Animate.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace rendertest;

namespace {

// Plays short flip-book animations on a sprite and checks, step by step, which atlas frame is
// showing. SetUp writes and loads an atlas, puts a sprite in a running scene and builds a
// four-frame animation. The tests wrap an animation in an Animate, run it and advance the clock
// with stepFrames; after n steps n/60 s have passed. The sprite starts on white.png, which
// animation_ does not contain, so a match with one of its frames shows that the action changed the
// sprite.
class AnimateTest : public ::testing::Test, public testsupport::Harness {
protected:
    void SetUp() override {
        // The search path has to be set first, because the atlas is then loaded by its bare name.
        FileUtils::shared().setSearchPaths({assets_.path()});
        writeAtlas(assets_);
        SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
        scene_ = runScene();
        sprite_ = Sprite::createWithSpriteFrameName("white.png");
        scene_->addChild(sprite_);
        // Four frames of 0.05 s: three 60 Hz frames each.
        animation_ = Animation::createWithFrameNames({"red.png", "corners.png", "trim.png", "red.png"}, 0.05f);
    }
    void TearDown() override {
        // The scene and its running actions go first, then the objects waiting in the autorelease
        // pool, then the fixture's own reference. The shared caches are reset last, so the next
        // test does not find frames or textures from this test's temporary directory.
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        animation_ = nullptr;
        AnimationCache::resetShared();
        SpriteFrameCache::resetShared();
        TextureCache::resetShared();
    }
    // Compares with the frame cached under that name. red.png is both the first and the last frame
    // of animation_, so only the step count tells the two apart.
    bool showing(const std::string& name) const {
        return sprite_->isFrameDisplayed(SpriteFrameCache::shared().findSpriteFrame(name));
    }
    testsupport::TempDir assets_;
    Scene* scene_ = nullptr;
    Sprite* sprite_ = nullptr;
    // An owning pointer, because the autorelease pool lets go of new objects when a frame is
    // stepped, while tests go on using the animation after that.
    RefPtr<Animation> animation_;
};

TEST_F(AnimateTest, FrameKShowsFromKTimesTheDelayAndTheLastStays) {
    Animate* animate = Animate::create(animation_);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    EXPECT_FLOAT_EQ(animation_->getDuration(), 0.2f);
    sprite_->runAction(animate);
    // Entry i is what shows after step i + 1. Step 3 reaches 0.05 s and brings corners.png, step 6
    // reaches 0.1 s and brings trim.png, step 9 reaches 0.15 s and brings red.png again.
    const char* expected[] = {"red.png", "red.png", "corners.png", "corners.png", "corners.png", "trim.png",
                              "trim.png", "trim.png", "red.png", "red.png", "red.png", "red.png"};
    for (int step = 1; step <= 12; ++step) {
        stepFrames(1);
        EXPECT_TRUE(showing(expected[step - 1])) << "after step " << step;
    }
    // Step 12 reaches 0.2 s, the full duration, so the action has finished and been removed; five
    // more steps must leave the last frame in place.
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    stepFrames(5);
    EXPECT_TRUE(showing("red.png"));
    EXPECT_EQ(sprite_->getContentSize(), (Size{16, 16}));
}

TEST_F(AnimateTest, FrameSizesFollowTheFrames) {
    sprite_->runAction(Animate::create(animation_));
    stepFrames(4);  // 0.067 s: the rotated corners frame
    EXPECT_EQ(sprite_->getContentSize(), (Size{20, 10}));
    stepFrames(3);  // the trimmed one: its original size
    EXPECT_EQ(sprite_->getContentSize(), (Size{32, 32}));
}

TEST_F(AnimateTest, ReverseStartsAtTheOldLastFrameWhateverShows) {
    Animation* steps = Animation::createWithFrameNames({"red.png", "corners.png", "trim.png"}, 0.05f);
    sprite_->setSpriteFrame("white.png");
    sprite_->runAction(Animate::create(steps)->reverse());
    stepFrames(1);
    EXPECT_TRUE(showing("trim.png"));
    stepFrames(3);
    EXPECT_TRUE(showing("corners.png"));
    // Nine steps in all, 0.15 s: red.png took over at 0.1 s and stays once the action ends.
    stepFrames(5);
    EXPECT_TRUE(showing("red.png"));
}

TEST_F(AnimateTest, LoopsRepeatAndRestoringPutsTheOriginalBack) {
    // The last argument is the number of loops: 2 loops of 2 frames of 0.05 s make 0.2 s.
    Animation* blink = Animation::createWithFrameNames({"red.png", "corners.png"}, 0.05f, 2);
    blink->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(blink);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.2f);
    sprite_->runAction(animate);
    stepFrames(7);  // 0.117 s: the second loop's first frame
    EXPECT_TRUE(showing("red.png"));
    // Twelve steps reach 0.2 s. Without the restore flag corners.png would stay; with it the
    // sprite returns to the frame it had before the action.
    stepFrames(5);
    EXPECT_TRUE(showing("white.png"));
}

TEST_F(AnimateTest, OneAnimationPlaysOnManySpritesAtOnce) {
    Sprite* other = Sprite::createWithSpriteFrameName("white.png");
    scene_->addChild(other);
    sprite_->runAction(Animate::create(animation_));
    // The second sprite starts three steps late. One step later the first has run 0.067 s and
    // shows corners.png, the second 0.017 s and shows red.png, so progress cannot be kept in the
    // shared Animation.
    stepFrames(3);
    other->runAction(Animate::create(animation_));
    stepFrames(1);
    EXPECT_TRUE(showing("corners.png"));
    EXPECT_TRUE(other->isFrameDisplayed(SpriteFrameCache::shared().findSpriteFrame("red.png")));
}

TEST_F(AnimateTest, PlaysOnAStencilThatIsNotAChild) {
    Sprite* stencil = Sprite::createWithSpriteFrameName("white.png");
    ClippingNode* eye = ClippingNode::create(stencil);
    scene_->addChild(eye);
    // The stencil is handed to the clipping node without addChild, yet its actions have to advance
    // while that node is in the running scene.
    stencil->runAction(Animate::create(animation_));
    stepFrames(4);
    EXPECT_TRUE(stencil->isFrameDisplayed(SpriteFrameCache::shared().findSpriteFrame("corners.png")));
}

TEST_F(AnimateTest, CacheKeepsAnimationsByName) {
    AnimationCache& cache = AnimationCache::shared();
    cache.addAnimation(animation_, "eat");
    EXPECT_EQ(cache.getAnimation("eat"), animation_.get());
    // Capturing starts after the successful lookup, so the message checked below comes from the
    // missing name.
    testsupport::CapturedLog log;
    EXPECT_EQ(cache.getAnimation("yawn"), nullptr);
    EXPECT_TRUE(log.contains("yawn"));
}

}  // namespace
