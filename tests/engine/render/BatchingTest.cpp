// Draw-call batching: consecutive quads sharing texture, program state and blend function are
// one draw call; each change between them costs exactly one more. The counts are the same on the
// null device, so logic tests can rely on them too.

#include "RenderFixture.h"

#include "engine/render/ProgramCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace rendertest;

namespace {

// Draws small scenes and compares the renderer's counters with the number of runs of compatible
// sprites. SetUp provides one atlas and one separate texture; addFrame appends atlas sprites to
// layer_, whose child order is the draw order because they share one z-order. A test builds its
// scene, calls drawFrame and then reads stats(). The last test does without the fixture and sets
// up its own harness with a null renderer.
class BatchingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeAtlas(assets_);
        writeSolid(assets_, "other.png", 8, 8, Green);
        SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
        scene_ = runScene();
        layer_ = Layer::create();
        scene_->addChild(layer_);
    }
    Sprite* addFrame(const std::string& name, float x) {
        Sprite* s = Sprite::createWithSpriteFrameName(name);
        s->setPosition(x, 90);
        layer_->addChild(s);
        return s;
    }
    // The counters describe the last frame, not a running total, so read them after drawFrame.
    const RenderStats& stats() { return renderer().getStats(); }
    Scene* scene_ = nullptr;
    Layer* layer_ = nullptr;
};

TEST_F(BatchingTest, SpritesOfOneAtlasCostOneDrawCall) {
    const char* frames[] = {"red.png", "white.png", "corners.png", "trim.png"};
    for (int i = 0; i < 40; ++i) addFrame(frames[i % 4], 8.f * i);
    drawFrame();
    // Sprites submit one command apiece; the merging shows only in drawCalls.
    EXPECT_EQ(stats().quadCommands, 40u);
    EXPECT_EQ(stats().quads, 40u);
    EXPECT_EQ(stats().drawCalls, 1u);
}

TEST_F(BatchingTest, EachChangeBetweenThemCostsOneMore) {
    for (int i = 0; i < 10; ++i) addFrame("red.png", 10.f * i);
    Sprite* other = Sprite::create("other.png");
    layer_->addChild(other);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 2u);  // the atlas, then the other texture

    // These are drawn after other.png, so they cannot join the earlier atlas run although the
    // texture is the same.
    for (int i = 0; i < 10; ++i) addFrame("white.png", 10.f * i);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 3u);  // atlas, other, atlas again

    // A blend function or a program state of its own breaks the batch the same way.
    layer_->getChildren()[3]->removeFromParent();
    // Nine red sprites are left after the removal, and the one at index 3 now splits them. The
    // runs are three red, the additive one, five red, other.png and ten white: five draw calls.
    auto* additive = static_cast<Sprite*>(layer_->getChildren()[3]);
    additive->setBlendFunc(BlendFunc::Additive);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 5u);
}

TEST_F(BatchingTest, QuadsJoinedAsTheyAreSubmittedStillTakeTheirPlaceInTheGlobalOrder) {
    // One texture throughout: the first two sprites join into one command as they are submitted.
    addFrame("red.png", 60);
    Sprite* white = addFrame("white.png", 100);
    Sprite* last = addFrame("red.png", 100);
    last->setGlobalZOrder(-1);  // submitted last, drawn first
    drawFrame();
    EXPECT_COLOR(at(100, 90), White);
    EXPECT_COLOR(at(60, 90), Red);
    EXPECT_EQ(stats().quadCommands, 3u);
    EXPECT_EQ(stats().drawCalls, 1u);

    last->setGlobalZOrder(1);  // over both
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
    EXPECT_COLOR(at(60, 90), Red);

    white->setGlobalZOrder(2);  // over the last one: the joined pair is drawn apart
    drawFrame();
    EXPECT_COLOR(at(100, 90), White);
    EXPECT_COLOR(at(60, 90), Red);
    EXPECT_EQ(stats().drawCalls, 1u);
}

TEST_F(BatchingTest, SpritesSharingAProgramStateStayInOneBatch) {
    ProgramState* shared = ProgramState::create(ProgramCache::shared().getBuiltin(BuiltinProgram::PositionTextureColor));
    for (int i = 0; i < 6; ++i) addFrame("white.png", 20.f * i)->setProgramState(shared);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 1u);
    // A state of its own separates one sprite, even with the same program.
    static_cast<Sprite*>(layer_->getChildren()[5])
        ->setProgram(ProgramCache::shared().getBuiltin(BuiltinProgram::PositionTextureColor));
    // Index 5 is the last of the six sprites, so the batch has one break: five sprites, then one.
    // A sprite in the middle would give three draw calls.
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 2u);
}

TEST_F(BatchingTest, BatchNodeDrawsItsChildrenInOneCallWhateverTheirOrder) {
    SpriteBatchNode* batch = SpriteBatchNode::create("other.png", 50);
    scene_->addChild(batch);
    for (int i = 0; i < 12; ++i) {
        Sprite* link = Sprite::createWithTexture(batch->getTexture());
        // The links use the batch node's own texture and are tied to it as well as being its
        // children, which lets it send their quads together.
        link->setBatchNode(batch);
        // The centres run from x = 20 for the first link to 20 + 20 * 11 = 240 for the last, the
        // two points probed below.
        link->setPosition(20.f + 20.f * i, 30);
        link->setRotation(15.f * i);
        // The z-order cycles through -1, 0 and 1, so the drawing order differs from the order of
        // adding.
        batch->addChild(link, i % 3 - 1);
    }
    drawFrame();
    EXPECT_EQ(stats().quads, 12u);
    // Here the twelve quads already arrive as one command, whereas separate sprites submit one
    // each and are merged later.
    EXPECT_EQ(stats().quadCommands, 1u);
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_COLOR(at(20, 30), Green);
    EXPECT_COLOR(at(240, 30), Green);
    // Ten units above the centre of an 8 by 8 square, which reaches only four, so the background
    // shows.
    EXPECT_COLOR(at(20, 40), Black);

    // A hidden link is left out; moving the batch moves them all.
    batch->getChildren()[0]->setVisible(false);
    // The links move from y = 30 to y = 130. The hidden one would be at (20, 130), which stays
    // black; its neighbour at (40, 130) is still drawn.
    batch->setPosition(0, 100);
    drawFrame();
    EXPECT_EQ(stats().quads, 11u);
    EXPECT_COLOR(at(20, 130), Black);
    EXPECT_COLOR(at(40, 130), Green);
}

TEST_F(BatchingTest, ASpriteDoesNotKeepItsBatchNodeAlive) {
    RefPtr<Sprite> link = Sprite::createWithSpriteFrameName("red.png");
    {
        // Two references exist at first, this one and the pool's. drawFrame drops the pool's and
        // the end of the block drops this one, so the node is destroyed there and the sprite must
        // then answer null rather than a stale pointer.
        RefPtr<SpriteBatchNode> batch = SpriteBatchNode::createWithTexture(link->getTexture());
        link->setBatchNode(batch.get());
        EXPECT_EQ(link->getBatchNode(), batch.get());
        drawFrame();  // the pool lets go of the batch node
    }
    EXPECT_EQ(link->getBatchNode(), nullptr);
}

TEST_F(BatchingTest, RepeatWrappingNeedsAPowerOfTwoTexture) {
    // The width of 12 is not a power of two, though the height of 8 is; one such side is enough to
    // refuse repeating.
    writeSolid(assets_, "npot.png", 12, 8, Green);
    Texture2D* pot = TextureCache::shared().addImage("other.png");
    Texture2D* npot = TextureCache::shared().addImage("npot.png");
    Texture2D::Params repeat{Texture2D::Filter::Linear, Texture2D::Filter::Linear, Texture2D::Wrap::Repeat,
                             Texture2D::Wrap::Repeat};
    pot->setTexParameters(repeat);
    EXPECT_EQ(pot->getTexParameters(), repeat);
    // Cleared so that the message can only come from the second texture.
    log_.clear();
    npot->setTexParameters(repeat);
    EXPECT_EQ(npot->getTexParameters().wrapS, Texture2D::Wrap::Clamp);
    EXPECT_TRUE(log_.contains("power-of-two")) << log_.text();

    // A repeating texture shown over twice its size tiles.
    Sprite* tiled = Sprite::createWithTexture(pot, Rect{0, 0, 16, 16});
    // The sprite covers 42 to 58 on both axes and the 8-pixel texture starts over at 50, so the
    // two probes fall in diagonally opposite tiles.
    tiled->setPosition(50, 50);
    scene_->addChild(tiled);
    drawFrame();
    EXPECT_COLOR(at(44, 44), Green);
    EXPECT_COLOR(at(56, 56), Green);
}

TEST(NullRendererTest, CountsTheSameWithoutAContext) {
    testsupport::Harness harness;
    testsupport::TempDir assets;
    FileUtils::shared().setSearchPaths({assets.path()});
    writeSolid(assets, "a.png", 4, 4, Red);
    writeSolid(assets, "b.png", 4, 4, Green);
    auto renderer = Renderer::createNull();
    EXPECT_TRUE(renderer->isNull());
    harness.director()->setRenderer(renderer.get());
    Scene* scene = harness.runScene();
    // In drawing order the textures are a, a, b, b, a: three runs, hence three draw calls.
    for (const char* file : {"a.png", "a.png", "b.png", "b.png", "a.png"}) scene->addChild(Sprite::create(file));
    int customRuns = 0;
    struct Custom : Node {
        int* runs = nullptr;
        void draw(Renderer& r, const AffineTransform& world, uint32_t) override {
            // Drawing only submits the callback; the counter goes up when the renderer runs it.
            // The callback uses this, so the node has to live until then.
            r.submitCustom(getGlobalZOrder(), world, [this](CustomDrawContext&) { ++*runs; });
        }
    };
    auto* custom = new Custom();
    custom->init();
    custom->autorelease();
    // Must be set before the first step, because the callback writes through this pointer.
    custom->runs = &customRuns;
    scene->addChild(custom);
    // After two frames the statistics still show one custom command, as they cover a single frame,
    // while customRuns has added up to 2.
    harness.stepFrames(2);
    EXPECT_EQ(renderer->getStats().drawCalls, 3u);
    EXPECT_EQ(renderer->getStats().customCommands, 1u);
    EXPECT_EQ(customRuns, 2);  // callbacks run on the null device too
    // Locals are destroyed in reverse order, so the renderer goes before the harness. The director
    // must let go of its pointer while the renderer still exists.
    harness.director()->setRenderer(nullptr);
    Director::destroyInstance();
    TextureCache::resetShared();
}

}  // namespace
