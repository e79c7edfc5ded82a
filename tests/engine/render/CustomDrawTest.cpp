// Custom draw commands: a node's callback runs in global-z order with the node's transform and
// draws client-side triangle strips with the built-in position + colour program.

#include "RenderFixture.h"

#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// A band of `columns` quads as one strip: 16-bit positions, 8-bit colours (the water's layout).
class StripNode : public Node {
public:
    // Each step adds a bottom vertex and then a top one at the same x, moving left to right, which
    // is the order a strip needs for two triangles per column. There is one more pair than there
    // are columns, and x is cut to a whole number: 4 columns over a width of 40 give x = 0, 10,
    // 20, 30, 40, so 10 vertices.
    static StripNode* create(int columns, float width, float height, Color4B color) {
        auto* node = new StripNode();
        node->init();
        node->autorelease();
        for (int i = 0; i <= columns; ++i) {
            auto x = static_cast<uint16_t>(width * i / columns);
            for (int top = 0; top < 2; ++top) {
                node->positions_.push_back(x);
                node->positions_.push_back(static_cast<uint16_t>(top ? height : 0));
                node->colors_.insert(node->colors_.end(), {color.r, color.g, color.b, color.a});
            }
        }
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& world, uint32_t) override {
        // The callback reads the node's arrays through raw pointers when the command runs, not
        // when it is queued, so the node must stay alive and its vectors unchanged until then.
        renderer.submitCustom(getGlobalZOrder(), world, [this](CustomDrawContext& context) {
            ++runs;
            PrimitiveDraw strip;
            strip.mode = Primitive::TriangleStrip;
            strip.count = static_cast<int>(positions_.size() / 2);
            // Positions pass through as plain numbers of points, while the colour bytes are
            // normalised so that 255 becomes 1.0.
            strip.position = {positions_.data(), 2, AttribType::UnsignedShort, false};
            strip.color = {colors_.data(), 4, AttribType::UnsignedByte, true};
            context.draw(strip);
        });
    }
    // Counts callback runs rather than draw() calls, so a command that was queued but never
    // executed would show up.
    int runs = 0;

private:
    std::vector<uint16_t> positions_;
    std::vector<uint8_t> colors_;
};

class CustomDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolid(assets_, "white.png", 16, 16, White);
        scene_ = runScene();
    }
    Scene* scene_ = nullptr;
};

TEST_F(CustomDrawTest, TriangleStripIsDrawnWithTheNodesTransform) {
    StripNode* band = StripNode::create(199, 200, 30, Green);  // 400 vertices
    band->setPosition(50, 40);
    scene_->addChild(band);
    drawFrame();
    EXPECT_EQ(band->runs, 1);
    // The band covers x 50 to 250 and y 40 to 70, so the next two points lie inside it near
    // opposite corners; y 75 is above it and x 45 is left of it.
    EXPECT_COLOR(at(52, 42), Green);
    EXPECT_COLOR(at(248, 68), Green);
    EXPECT_COLOR(at(150, 75), Black);
    EXPECT_COLOR(at(45, 50), Black);
    EXPECT_EQ(renderer().getStats().customCommands, 1u);
    EXPECT_EQ(renderer().getStats().drawCalls, 1u);

    // Turned 90 degrees clockwise about its origin: local (x, y) lands at (50 + y, 179 - x).
    band->setRotation(90);
    band->setPosition(50, 179);
    drawFrame();
    // By the mapping above, canvas (60, 150) is local (29, 10) and (78, 10) is local (169, 28),
    // both inside the 200x30 band, while (85, 150) is local y 35, past its height.
    EXPECT_COLOR(at(60, 150), Green);
    EXPECT_COLOR(at(78, 10), Green);
    EXPECT_COLOR(at(85, 150), Black);
}

TEST_F(CustomDrawTest, GlobalZPlacesTheCommandAmongSprites) {
    StripNode* band = StripNode::create(4, 40, 40, Green);
    band->setPosition(80, 70);
    scene_->addChild(band);
    // Both nodes start at the same global z, so the sprite, added later, is drawn on top. Raising
    // the band to 1 overrides that scene order.
    Sprite* sprite = Sprite::create("white.png");
    sprite->setPosition(100, 90);
    scene_->addChild(sprite);
    drawFrame();
    EXPECT_COLOR(at(100, 90), White);
    band->setGlobalZOrder(1);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Green);
}

TEST_F(CustomDrawTest, HiddenNodesQueueNothing) {
    StripNode* band = StripNode::create(4, 40, 40, Green);
    scene_->addChild(band);
    stepFrames(3);
    EXPECT_EQ(band->runs, 3);
    band->setVisible(false);
    stepFrames(3);
    EXPECT_EQ(band->runs, 3);
}

}  // namespace
