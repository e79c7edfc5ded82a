// Sprites drawn headless: frames from a generated atlas (upright, rotated, trimmed), flipping,
// tint and opacity, letterboxing.

#include "RenderFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class SpriteDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeAtlas(assets_);
        SpriteFrameCache::shared().addSpriteFramesWithFile("atlas.plist");
        scene_ = runScene();
    }
    Sprite* add(const std::string& frame, Vec2 position) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(position);
        scene_->addChild(sprite);
        return sprite;
    }
    Scene* scene_ = nullptr;
};

TEST_F(SpriteDrawTest, UprightFrameCoversItsSizeAroundTheAnchor) {
    Sprite* sprite = add("red.png", {100, 50});
    EXPECT_EQ(sprite->getContentSize(), (Size{16, 16}));
    drawFrame();
    EXPECT_COLOR(at(100, 50), Red);
    EXPECT_COLOR(at(92.5f, 42.5f), Red);   // bottom-left texel
    EXPECT_COLOR(at(107.5f, 57.5f), Red);  // top-right texel
    EXPECT_COLOR(at(90, 50), Black);
    EXPECT_COLOR(at(110, 50), Black);
    EXPECT_COLOR(at(100, 60), Black);
}

TEST_F(SpriteDrawTest, RotatedFrameIsDrawnUpright) {
    Sprite* sprite = add("corners.png", {100, 50});
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 10}));
    drawFrame();
    // The box spans x 90..110, y 45..55; quarters of 10x5.
    EXPECT_COLOR(at(95, 52.5f), Red);     // top left
    EXPECT_COLOR(at(105, 52.5f), Green);  // top right
    EXPECT_COLOR(at(95, 47.5f), Blue);    // bottom left
    EXPECT_COLOR(at(105, 47.5f), White);  // bottom right
}

TEST_F(SpriteDrawTest, FlippingMirrorsThePictureOnly) {
    struct Case {
        bool x, y;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {true, false, Green, Red, White, Blue},
        {false, true, Blue, White, Red, Green},
        {true, true, White, Blue, Green, Red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flip x " << c.x << " y " << c.y);
        Sprite* rotated = add("corners.png", {100, 50});
        rotated->setFlippedX(c.x);
        rotated->setFlippedY(c.y);
        // The same picture from an upright copy: a plain texture rectangle is flipped alike.
        drawFrame();
        EXPECT_COLOR(at(95, 52.5f), c.topLeft);
        EXPECT_COLOR(at(105, 52.5f), c.topRight);
        EXPECT_COLOR(at(95, 47.5f), c.bottomLeft);
        EXPECT_COLOR(at(105, 47.5f), c.bottomRight);
        EXPECT_EQ(rotated->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
        rotated->removeFromParent();
    }
}

TEST_F(SpriteDrawTest, TrimmedFrameKeepsItsPlaceInTheOriginalBox) {
    Sprite* sprite = add("trim.png", {100, 50});
    EXPECT_EQ(sprite->getContentSize(), (Size{32, 32}));
    drawFrame();
    // Original box x 84..116, y 34..66; the 8x8 square's centre is 8 right and 8 up: (108, 58).
    EXPECT_COLOR(at(108, 58), Yellow);
    EXPECT_COLOR(at(104.5f, 54.5f), Yellow);
    EXPECT_COLOR(at(100, 50), Black);
    EXPECT_COLOR(at(102, 58), Black);

    // Mirrored horizontally the square moves to the left of the centre.
    sprite->setFlippedX(true);
    drawFrame();
    EXPECT_COLOR(at(92, 58), Yellow);
    EXPECT_COLOR(at(108, 58), Black);
}

TEST_F(SpriteDrawTest, ColourTintsAndOpacityFades) {
    Sprite* tinted = add("white.png", {40, 40});
    tinted->setColor(Color3B{255, 128, 0});
    Sprite* faded = add("white.png", {80, 40});
    faded->setOpacity(128);
    drawFrame();
    EXPECT_COLOR(at(40, 40), (Color4B{255, 128, 0, 255}));
    EXPECT_COLOR(at(80, 40), (Color4B{128, 128, 128, 255}));
}

TEST_F(SpriteDrawTest, CascadedOpacityAndColourReachChildrenThatAskForIt) {
    Sprite* parent = add("white.png", {60, 60});
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    Sprite* child = Sprite::createWithSpriteFrameName("white.png");
    child->setPosition(48, 8);  // 40 points to the right of the parent's centre
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B{255, 0, 0});
    drawFrame();
    EXPECT_COLOR(at(60, 60), (Color4B{128, 0, 0, 255}));
    EXPECT_COLOR(at(100, 60), (Color4B{128, 0, 0, 255}));

    // Without cascading the child keeps its own look.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    drawFrame();
    EXPECT_COLOR(at(100, 60), White);
}

TEST_F(SpriteDrawTest, ChildrenAndGlobalZDecideTheOrder) {
    Sprite* back = add("red.png", {100, 50});
    Sprite* front = add("white.png", {100, 50});
    drawFrame();
    EXPECT_COLOR(at(100, 50), White);  // arrival order
    front->setLocalZOrder(-1);
    drawFrame();
    EXPECT_COLOR(at(100, 50), Red);  // local z
    back->setGlobalZOrder(-5);
    drawFrame();
    EXPECT_COLOR(at(100, 50), White);  // global z beats the tree
}

TEST_F(SpriteDrawTest, ColourLayerFillsItsRectangle) {
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 255, 255}, 100, 50);
    layer->setPosition(10, 20);
    scene_->addChild(layer);
    drawFrame();
    EXPECT_COLOR(at(12, 22), Blue);
    EXPECT_COLOR(at(108, 68), Blue);
    EXPECT_COLOR(at(112, 22), Black);
    layer->setOpacity(128);
    drawFrame();
    EXPECT_COLOR(at(50, 40), (Color4B{0, 0, 128, 255}));
}

TEST_F(SpriteDrawTest, LetterboxedWindowShowsTheWholeCanvasWithBlackBars) {
    // A square window for a 16:9 canvas: bars above and below.
    useWindow({320, 320});
    director()->setClearColor(Color4F{0, 0, 1, 1});
    Sprite* corner = add("red.png", {8, 8});  // the canvas's bottom-left 16x16
    (void)corner;
    drawFrame();
    const Rect& viewport = director()->getViewport();
    EXPECT_EQ(viewport, (Rect{0, 70, 320, 180}));
    EXPECT_COLOR(atPixel(160, 10), Black);   // lower bar
    EXPECT_COLOR(atPixel(160, 300), Black);  // upper bar
    EXPECT_COLOR(atPixel(160, 160), Blue);   // canvas
    EXPECT_COLOR(atPixel(4, 74), Red);       // the sprite at the canvas's corner
    EXPECT_COLOR(atPixel(4, 66), Black);
}

}  // namespace
