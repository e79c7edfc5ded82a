// The draw pass reuses its memory: once warmed up, a frame of sprites, a batch node, clipping,
// a render texture, a colour layer and a custom command allocates nothing. Counted on the null
// device, so only the engine's own code is measured (GL drivers allocate as they please), and on
// a device that is not the null one, where each frame is recorded, compared with the last one
// drawn, and replayed when it changed.

#include <gtest/gtest.h>

#include <memory>

#include "AllocationCounter.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/CallLogDevice.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Builds a scene once, runs uncounted warm-up frames, then runs more frames between startCounting
// and stopCounting and expects a count of zero. The first test drives beginFrame, visit and
// endFrame by hand on the null renderer, while the second steps the director through the harness
// over a call-logging device. The check with counterIsLive has to come before startCounting,
// because it clears the count and leaves counting off. Further checks on custom runs, quads, clips
// and presents show that the measured frames did the intended work.
TEST(RendererAllocation, SteadyStateFramesAllocateNothing) {
    testsupport::Harness harness;
    RefPtr<Texture2D> atlas = Texture2D::createWithImage(Image(64, 64, Color4B{255, 0, 0, 255}), true);
    RefPtr<SpriteFrame> frames[] = {SpriteFrame::createWithTexture(atlas.get(), Rect{0, 0, 16, 16}),
                                    SpriteFrame::create(atlas.get(), Rect{32, 0, 20, 10}, true, Vec2{2, 1},
                                                        Size{24, 12})};
    RefPtr<Texture2D> disc = Texture2D::createWithImage(Image(32, 32, Color4B{255, 255, 255, 255}), true);
    auto renderer = Renderer::createNull();
    renderer->setView({320, 180}, Rect{0, 0, 320, 180});
    harness.director()->setRenderer(renderer.get());
    Scene* scene = harness.runScene();

    scene->addChild(LayerColor::create(Color4B{10, 20, 30, 255}));
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frames[i % 2].get());
        s->setPosition(static_cast<float>(i), 50);
        // Neighbours get the orders 0, 1, 2, 0 and so on, so the order of drawing differs from the
        // order of adding and the renderer has to sort.
        s->setGlobalZOrder(static_cast<float>(i % 3));
        scene->addChild(s);
    }
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(disc.get());
    for (int i = 0; i < 20; ++i) batch->addChild(Sprite::createWithTexture(batch->getTexture()));
    scene->addChild(batch);
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(disc.get()));
    clip->setAlphaThreshold(0.05f);
    clip->addChild(Sprite::createWithSpriteFrame(frames[0].get()));
    scene->addChild(clip);
    RenderTexture* board = RenderTexture::create(64, 64);
    scene->addChild(board);
    Sprite* brush = Sprite::createWithSpriteFrame(frames[0].get());
    // The brush has no parent, so this reference keeps it alive once the autorelease pool drains;
    // the release at the end of the test balances it.
    brush->retain();
    struct Painter : Node {
        RenderTexture* board = nullptr;
        Sprite* brush = nullptr;
        int customRuns = 0;
        void draw(Renderer& r, const AffineTransform& world, uint32_t) override {
            board->begin();
            board->drawNode(brush);
            board->end();
            r.submitCustom(getGlobalZOrder(), world, [this](CustomDrawContext& context) {
                ++customRuns;
                // Four corners of two floats each, which is why the draw count is 4. Being static,
                // the array is not rebuilt on each run and outlives the draw that points at it.
                static const float strip[] = {0, 0, 10, 0, 0, 10, 10, 10};
                PrimitiveDraw draw;
                draw.count = 4;
                draw.position = {strip, 2, AttribType::Float, false};
                context.draw(draw);
            });
        }
    };
    auto* painter = new Painter();
    painter->init();
    painter->autorelease();
    painter->board = board;
    painter->brush = brush;
    scene->addChild(painter);
    harness.stepFrames(1);  // the autorelease pool lets go of the new objects

    // Bypasses the director, so the counted stretch holds the draw pass alone, without actions,
    // timers or pool draining.
    auto frame = [&] {
        renderer->beginFrame(Color4F::BLACK);
        scene->visit(*renderer, AffineTransform::identity(), 0);
        renderer->endFrame();
    };
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(memorytest::counterIsLive());
    memorytest::startCounting();
    for (int i = 0; i < 10; ++i) frame();
    // Counting stops before the expectations, so that nothing the test framework allocates is
    // added to the result.
    memorytest::stopCounting();
    EXPECT_EQ(memorytest::countedAllocations(), 0);
    // One run from the harness step, three from the warm-up and ten from the counted frames make
    // 14.
    EXPECT_EQ(painter->customRuns, 14);
    // The 200 loose sprites and the 20 in the batch already make 220, so the remaining content has
    // to push the number above that.
    EXPECT_GT(renderer->getStats().quads, 220u);
    EXPECT_EQ(renderer->getStats().clips, 1u);

    brush->release();
    // The renderer is declared after the harness and so is destroyed first; detaching it keeps the
    // director from holding a dangling pointer.
    harness.director()->setRenderer(nullptr);
}

// Runs resting and moving frames under one count, so both the path that skips drawing and the one
// that replays a changed frame are measured. The present count tells the two apart.
TEST(RendererAllocation, FramesComparedWithTheLastDrawnAllocateNothing) {
    testsupport::Harness harness;
    RefPtr<Texture2D> atlas = Texture2D::createWithImage(Image(64, 64, Color4B{255, 0, 0, 255}), true);
    auto device = std::make_unique<testsupport::CallLogDevice>(Size{320, 180});
    // Taken before the device is moved into the renderer, which owns it from then on; the pointer
    // serves to read the present count.
    testsupport::CallLogDevice* counted = device.get();
    Renderer renderer(std::move(device));
    renderer.setView({320, 180}, Rect{0, 0, 320, 180});
    harness.director()->setRenderer(&renderer);
    Scene* scene = harness.runScene();
    scene->addChild(LayerColor::create(Color4B{10, 20, 30, 255}));
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(atlas.get(), Rect{0, 0, 16, 16});
        s->setPosition(static_cast<float>(3 * i), 50);
        scene->addChild(s);
        sprites.push_back(s);
    }
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(atlas.get()));
    clip->setAlphaThreshold(0.05f);
    clip->addChild(Sprite::createWithTexture(atlas.get()));
    scene->addChild(clip);
    harness.stepFrames(3);

    // Frames at rest, then frames where a sprite moves (each is drawn), then at rest again.
    int frame = 0;
    auto steps = [&](int count, bool moving) {
        for (int i = 0; i < count; ++i) {
            // The counter runs on across calls, so x differs between consecutive moving frames.
            // The counted ones use 16 to 25, while the warm-up left the sprite at x = 2.
            if (moving) sprites[7]->setPosition(static_cast<float>(frame % 50), 80);
            ++frame;
            harness.stepFrames(1);
        }
    };
    // Warms up both kinds of frame, since buffers first needed by either one would otherwise grow
    // inside the counted stretch.
    steps(3, true);
    steps(3, false);
    ASSERT_TRUE(memorytest::counterIsLive());
    const size_t presents = counted->presents;
    memorytest::startCounting();
    steps(10, false);
    steps(10, true);
    steps(10, false);
    memorytest::stopCounting();
    EXPECT_EQ(memorytest::countedAllocations(), 0);
    // Thirty frames are counted, but the ten before and the ten after the movement must present
    // nothing.
    EXPECT_EQ(counted->presents, presents + 10) << "the moving frames only";
    harness.director()->setRenderer(nullptr);
}

}  // namespace
