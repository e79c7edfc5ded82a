// Stencil clipping: a disc stencil with an alpha threshold, inverted, nested, several in a row,
// and the stencil's life cycle.

#include "RenderFixture.h"

#include "engine/actions/ActionTransform.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class ClippingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeDisc(assets_, "disc.png", 64);
        writeSolid(assets_, "white.png", 16, 16, White);
        scene_ = runScene();
    }
    // A clipping node at `position` with a 64-point disc stencil and a red 100x100 fill centred.
    ClippingNode* addClip(Node* parent, Vec2 position, float threshold = 0.05f, bool inverted = false) {
        ClippingNode* clip = ClippingNode::create(Sprite::create("disc.png"));
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        clip->setPosition(position);
        LayerColor* fill = LayerColor::create(Color4B{255, 0, 0, 255}, 100, 100);
        fill->setPosition(-50, -50);
        clip->addChild(fill);
        parent->addChild(clip);
        return clip;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ClippingTest, ChildrenShowOnlyInsideTheStencilsVisiblePart) {
    addClip(scene_, {100, 90});
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
    EXPECT_COLOR(at(128, 90), Red);    // inside the disc (radius 32)
    EXPECT_COLOR(at(126, 116), Black);  // inside the stencil quad, outside the disc
    EXPECT_COLOR(at(140, 90), Black);  // inside the fill, outside the stencil
    EXPECT_EQ(renderer().getStats().clips, 1u);
}

TEST_F(ClippingTest, ThresholdOneKeepsTheWholeStencilQuad) {
    addClip(scene_, {100, 90}, 1.0f);
    drawFrame();
    EXPECT_COLOR(at(126, 116), Red);
    EXPECT_COLOR(at(140, 90), Black);
}

TEST_F(ClippingTest, InvertedDrawsOutsideTheStencil) {
    addClip(scene_, {100, 90}, 0.05f, true);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Black);
    EXPECT_COLOR(at(126, 116), Red);
    EXPECT_COLOR(at(140, 90), Red);
}

TEST_F(ClippingTest, NestedClipsIntersect) {
    ClippingNode* outer = addClip(scene_, {100, 90});
    outer->removeAllChildren();
    ClippingNode* inner = addClip(outer, {30, 0});
    (void)inner;
    drawFrame();
    EXPECT_COLOR(at(115, 90), Red);    // inside both discs
    EXPECT_COLOR(at(80, 90), Black);   // only the outer
    EXPECT_COLOR(at(152, 90), Black);  // only the inner
    EXPECT_EQ(renderer().getStats().clips, 2u);
}

TEST_F(ClippingTest, StencilStateIsRestoredForWhatFollows) {
    for (int i = 0; i < 4; ++i) addClip(scene_, {40.f + 75.f * i, 90});
    Sprite* after = Sprite::create("white.png");
    after->setPosition(40, 30);
    scene_->addChild(after);
    drawFrame();
    for (int i = 0; i < 4; ++i) {
        EXPECT_COLOR(at(40.f + 75.f * i, 90), Red);
        EXPECT_COLOR(at(40.f + 75.f * i + 26, 116), Black);
    }
    EXPECT_COLOR(at(40, 30), White);
    EXPECT_COLOR(at(47, 37), White);
}

TEST_F(ClippingTest, StencilMovesScalesAndRunsActionsWithTheClippingNode) {
    ClippingNode* clip = addClip(scene_, {100, 90});
    clip->setScale(0.5f);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
    EXPECT_COLOR(at(112, 90), Red);    // the disc's radius is now 16
    EXPECT_COLOR(at(120, 90), Black);

    // The stencil is not a child but it runs: an action on it plays.
    RefPtr<Node> stencil = clip->getStencil();  // held: removing the clip frees it otherwise
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(ScaleTo::create(0.1f, 2.0f));
    stepFrames(10);
    drawFrame();
    EXPECT_FLOAT_EQ(stencil->getScale(), 2.0f);
    EXPECT_COLOR(at(124, 90), Red);  // radius 32 again
    EXPECT_COLOR(at(126, 90), Black); // the fill is 100 wide, halved: ends at 125

    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(ClippingTest, WithoutAStencilNothingIsDrawnUnlessInverted) {
    ClippingNode* clip = addClip(scene_, {100, 90});
    clip->setStencil(nullptr);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Black);
    clip->setInverted(true);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
}

}  // namespace
