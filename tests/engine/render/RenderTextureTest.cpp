// Render textures: drawing nodes into a texture that keeps its content until cleared, shown
// upright through its sprite.

#include "RenderFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

class RenderTextureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolid(assets_, "red.png", 16, 16, Red);
        writeSolid(assets_, "white.png", 8, 8, White);
        scene_ = runScene();
        board_ = RenderTexture::create(64, 64);
        board_->setPosition(100, 90);  // its centre: it spans x 68..132, y 58..122
        scene_->addChild(board_);
    }
    // A sprite placed in the texture's own pixel space.
    Sprite* dab(const std::string& file, Vec2 position) {
        Sprite* s = Sprite::create(file);
        s->setPosition(position);
        return s;
    }
    Scene* scene_ = nullptr;
    RenderTexture* board_ = nullptr;
};

TEST_F(RenderTextureTest, DrawnNodesLandWhereTheyWereInTheTexture) {
    EXPECT_EQ(board_->getContentSize(), (Size{64, 64}));
    board_->beginWithClear(0, 0, 1, 1);
    board_->drawNode(dab("red.png", {8, 8}));     // bottom-left corner
    board_->drawNode(dab("white.png", {60, 60}));  // top-right corner
    board_->end();
    drawFrame();
    EXPECT_COLOR(at(100, 90), Blue);
    EXPECT_COLOR(at(76, 66), Red);
    EXPECT_COLOR(at(76, 114), Blue);
    EXPECT_COLOR(at(128, 118), White);
    EXPECT_COLOR(at(140, 90), Black);  // outside the texture
}

TEST_F(RenderTextureTest, ContentPersistsAcrossFramesAndDrawingAddsToIt) {
    board_->beginWithClear(0, 0, 0, 0);
    board_->drawNode(dab("red.png", {8, 8}));
    board_->end();
    stepFrames(5);
    board_->begin();
    board_->drawNode(dab("red.png", {56, 56}));
    board_->end();
    drawFrame();
    EXPECT_COLOR(at(76, 66), Red);
    EXPECT_COLOR(at(124, 114), Red);
    EXPECT_COLOR(at(100, 90), Black);  // transparent: the background shows
}

TEST_F(RenderTextureTest, ClearEmptiesItAndTransparencyShowsWhatIsBehind) {
    LayerColor* background = LayerColor::create(Color4B{0, 255, 0, 255}, 320, 180);
    scene_->addChild(background, -1);
    board_->beginWithClear(1, 0, 0, 1);
    board_->end();
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
    board_->clear(0, 0, 0, 0);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Green);
}

TEST_F(RenderTextureTest, ItsSpriteOutlivesBeingTakenOffItsChildren) {
    board_->removeAllChildren();
    stepFrames(1);  // the autorelease pool drains
    ASSERT_NE(board_->getSprite(), nullptr);
    EXPECT_EQ(board_->getSprite()->getTexture(), board_->getTexture());
    board_->addChild(board_->getSprite());
    board_->beginWithClear(1, 0, 0, 1);
    board_->end();
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
}

TEST_F(RenderTextureTest, DrawingInsideTheFramesVisitWorksToo) {
    // A node that paints into the board while the scene is being visited.
    struct Painter : Node {
        RenderTexture* board = nullptr;
        Sprite* brush = nullptr;
        void draw(Renderer&, const AffineTransform&, uint32_t) override {
            board->begin();
            board->drawNode(brush);
            board->end();
        }
    };
    auto* painter = new Painter();
    painter->init();
    painter->autorelease();
    painter->board = board_;
    Sprite* brush = dab("red.png", {32, 32});
    painter->brush = brush;
    scene_->addChild(painter, -1);
    scene_->addChild(brush);  // also shown on the canvas at (32, 32)
    brush->setVisible(true);
    drawFrame();
    EXPECT_COLOR(at(100, 90), Red);
    EXPECT_COLOR(at(32, 32), Red);
}

}  // namespace
