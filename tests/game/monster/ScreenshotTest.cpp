// What a child sees: monsters drawn by the headless OpenGL ES renderer with the generated art,
// captured to PNG files (kept under <build>/shots for a person to look at) and probed: the eyes are
// clipped to their shape, the parts sit on the body.

#include <cstdlib>
#include <filesystem>

#include "MonsterFixture.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterCheek.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterMouth.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::ordinary;

namespace {

std::string shotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(monstertest::assetDirectory()).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

int brightness(Color4B c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

class ScreenshotTest : public MonsterTest {
public:
    void SetUp() override {
        MonsterTest::SetUp();
        renderer_ = Renderer::createHeadless(1920, 1080);
        if (renderer_->isNull()) GTEST_SKIP() << "no headless OpenGL ES here";
        director()->setRenderer(renderer_.get());
        scene_->addChild(LayerColor::create(Color4B{150, 215, 240, 255}), -10);
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        MonsterTest::TearDown();
        renderer_.reset();
    }
    // Draws a frame, captures it and reads it back.
    void shoot(const std::string& name) {
        bool done = false, ok = false;
        renderer_->captureScreen(shotPath(name), [&](bool succeeded, const std::string&) {
            done = true;
            ok = succeeded;
        });
        stepFrames(1);
        ASSERT_TRUE(done);
        EXPECT_TRUE(ok) << name;
        ASSERT_TRUE(renderer_->readPixels(Rect{0, 0, 1920, 1080}, frame_));
    }
    // The pixel under a canvas point (origin bottom left).
    Color4B at(Vec2 p) const { return frame_.pixel(static_cast<int>(p.x), 1079 - static_cast<int>(p.y)); }
    Vec2 world(Node* node, Vec2 local = {}) const { return node->convertToWorldSpace(local); }

    std::unique_ptr<Renderer> renderer_;
    Image frame_;
};

TEST_F(ScreenshotTest, SevenMonstersSideBySide) {
    // Five generated from the pools as the monster menu does, and the twins.
    Monster::colorList = {0, 1, 2, 3, 4};
    Monster::bodyList = {1, 2, 3, 4, 5};
    seedPlatformRandom(7);
    std::vector<MonsterDefinition> definitions;
    for (int i = 0; i < 5; ++i) definitions.push_back(Monster::generateMonsterDefinition(true, true));
    // Make sure both eye layouts show.
    definitions[1].hasFourEyes = true;
    definitions[1].eyeType = 4;
    definitions[2].hasFourEyes = false;
    definitions.push_back(Monster::generateTwinDefinition(0));
    definitions.push_back(Monster::generateTwinDefinition(1));

    std::vector<Monster*> monsters;
    for (size_t i = 0; i < definitions.size(); ++i) {
        Monster* m = Monster::create(definitions[i]);
        m->setScale(0.4f);
        m->setPosition(150 + 270.0f * static_cast<float>(i), 560);
        scene_->addChild(m);
        monsters.push_back(m);
    }
    stepSeconds(0.5);
    shoot("monsters_seven.png");

    for (Monster* m : monsters) {
        // The corners of the eye's square, outside its round shape, show the body: the eye is
        // clipped round.
        MonsterEye* eye = m->leftEye;
        const Size bulb = eye->bulbSize;
        const Vec2 corner = world(eye, {0.47f * bulb.width, -0.47f * bulb.height});
        const Color4B inCorner = at(corner), besideEye = at(world(eye, {0.47f * bulb.width, -0.62f * bulb.height}));
        EXPECT_LT(brightness(inCorner), 200) << "no white in the corner of the eye's square (toward the nose), body " << m->definition.body;
        EXPECT_NEAR(inCorner.r, besideEye.r, 40) << "the corner shows the body around the eye, body " << m->definition.body;
        EXPECT_NEAR(inCorner.g, besideEye.g, 40);
        EXPECT_NEAR(inCorner.b, besideEye.b, 40);
        // The body is under the face: the pixel between mouth and eyes is the body's colour.
        const Color4B body = at(world(m->bodyHolder(), {0, 0.55f * m->body->getContentSize().height}));
        EXPECT_NE(body, (Color4B{150, 215, 240, 255})) << "the body covers the face area";
    }

    // With the iris and the pupil put aside, the eye's centre shows the white of the eye.
    for (Monster* m : monsters) {
        m->leftEye->iris->setVisible(false);
        m->leftEye->pupil->setVisible(false);
    }
    shoot("monsters_seven_no_irises.png");
    for (Monster* m : monsters)
        EXPECT_GT(brightness(at(world(m->leftEye))), 200) << "white of the eye, body " << m->definition.body;
}

TEST_F(ScreenshotTest, AMonsterMidReactionWithEyesClosedAndMouthOpen) {
    Monster* m = addMonster(ordinary(3, 3, false, 2));
    stepFrames(1);
    scriptRandom({0});
    m->yawn();
    // 0.3 s in the eyes squeeze shut; 0.6 s in the yawn is at its widest.
    stepSeconds(0.65);
    ASSERT_TRUE(m->mouth->isFrameDisplayed(SpriteFrameCache::shared().getSpriteFrameByName("2yawn6.png")));
    shoot("monster_yawning.png");

    m->sleep(false);
    m->mouth->reset(m->mouthRest);
    m->openMouth(false);
    m->sleep(false);
    stepSeconds(0.3);
    shoot("monster_asleep_mouth_open.png");
    const Vec2 eyeCentre = world(m->leftEye, {0, 0});
    const Vec2 aboveLash = world(m->leftEye, {0, 0.3f * m->leftEye->bulbSize.height});
    EXPECT_LT(brightness(at(aboveLash)), 245) << "a closed eye shows no white above its lash line";
    (void)eyeCentre;
}

TEST_F(ScreenshotTest, TheEyeIsClippedToItsShape) {
    Monster* m = addMonster(ordinary(1, 3, false));
    stepFrames(1);
    MonsterEye* eye = m->leftEye;
    const float w = eye->bulbSize.width, irisWidth = eye->iris->getContentSize().width;
    // Where the white of the eye ends toward the nose, on a picture without iris and pupil.
    eye->iris->setVisible(false);
    eye->pupil->setVisible(false);
    shoot("monster_eye_clipping_no_iris.png");
    float edge = 0;
    while (edge < 0.5f * w && brightness(at(world(eye, {edge, 0}))) > 200) edge += 1;
    ASSERT_GT(edge, 0.25f * w) << "the white of the eye around its centre";
    const Vec2 inside = world(eye, {edge - 0.25f * irisWidth, 0});
    const Vec2 outside = world(eye, {edge + 0.3f * irisWidth, 0});
    const Color4B insideWithoutIris = at(inside), outsideWithoutIris = at(outside);

    // The iris pushed half out of the eye: its outer half lies beyond the eye's shape.
    eye->iris->setVisible(true);
    eye->iris->setPosition(edge, 0);
    shoot("monster_eye_clipping.png");
    EXPECT_NE(at(inside), insideWithoutIris) << "the iris shows inside the eye";
    EXPECT_EQ(at(outside), outsideWithoutIris) << "the part of the iris beyond the eye's shape is cut away";
}

TEST_F(ScreenshotTest, FourEyesLoveAndBlushingCheeks) {
    MonsterDefinition d = ordinary(5, 4, true, 3);
    d.bodyColor = Monster::getMonsterColorFromIndex(4);
    Monster* m = addMonster(d);
    stepFrames(1);
    scriptRandom({0, 1});
    m->lol();
    m->leftCheek->setOpacity(255);
    m->rightCheek->setOpacity(255);
    stepSeconds(0.5);
    shoot("monster_four_eyes_love.png");
    // The cheeks sit on the body beside the mouth.
    for (Node* cheek : {static_cast<Node*>(m->leftCheek), static_cast<Node*>(m->rightCheek)}) {
        const Color4B c = at(world(cheek, {0.5f * cheek->getContentSize().width, 0.5f * cheek->getContentSize().height}));
        EXPECT_GT(c.r, c.b) << "pink blush";
        EXPECT_NE(c, (Color4B{150, 215, 240, 255})) << "on the body, not beside it";
    }
}
