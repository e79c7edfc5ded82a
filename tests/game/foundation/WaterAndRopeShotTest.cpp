// A headless picture of the two drawn effects: the bath's water surface with its waves and a hose
// rope hanging between two bodies, over the bath's background. The picture is kept under the
// build directory (shots/foundation_water_rope.png) for a person to look at; the test checks what
// a player would see at a few points.

#include "FoundationFixture.h"

#include <filesystem>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/foundation/AppDelegate.h"
#include "game/foundation/effects/VPoint.h"
#include "game/foundation/effects/VRope.h"
#include "game/foundation/effects/VStick.h"
#include "game/foundation/effects/WaterNode.h"

using namespace foundationtest;

namespace {

std::string shotsDirectory() {
    const char* assets = std::getenv("GOBBLETON_ASSETS");
    std::filesystem::path dir = std::filesystem::path(assets ? assets : ".").parent_path() / "shots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

bool near(engine::Color4B a, engine::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(FoundationTest, WaterSurfaceAndHoseRopeLookRight) {
    startApp(hostWithScale(1.0f));
    app->setDelegate(createApplicationDelegate());
    ASSERT_TRUE(app->launch());
    if (!app->getRenderer() || app->getRenderer()->isNull()) GTEST_SKIP() << "no headless drawing here";

    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({205, 235, 250, 255}), -2);  // the sky behind the window
    auto* background = engine::Sprite::create(CustomGlobals::getProfiledResourceName("bathtub_background", ""));
    background->setPosition(960, 540);
    scene->addChild(background, -1);

    engine::RefPtr<WaterNode> water = new WaterNode();
    water->init();
    water->release();
    scene->addChild(water.get(), 1);

    auto* hose = engine::SpriteBatchNode::create(CustomGlobals::getProfiledResourceName("bathtub_rope", ""));
    scene->addChild(hose, 2);
    engine::RefPtr<engine::PhysicsBody> pump = engine::PhysicsBody::create();
    engine::RefPtr<engine::PhysicsBody> nozzle = engine::PhysicsBody::create();
    pump->setPosition({450, 950});
    nozzle->setPosition({1300, 850});
    auto rope = std::make_unique<VRope>(pump->getCPBody(), nozzle->getCPBody(), hose, "bathtub_rope", 32);
    scene->schedule([&](float dt) { rope->update(dt); }, 0, "rope");

    app->getDirector().replaceScene(scene);
    app->stepFrame();
    // The nozzle drifts away (the hose grows), then back closer (the hose bows and, after a while,
    // hangs in a curve); the water is splashed just before the picture.
    auto lerp = [](engine::Vec2 from, engine::Vec2 to, int frame, int first, int last) {
        float t = std::clamp(static_cast<float>(frame - first) / static_cast<float>(last - first), 0.0f, 1.0f);
        return from + (to - from) * t;
    };
    for (int frame = 0; frame < 900; ++frame) {
        if (frame == 0) water->splash(960, 50);
        if (frame == 870) water->splash(500, 50);
        if (frame == 885) water->splash(1400, -50);
        if (frame <= 60) nozzle->setPosition(lerp({1300, 850}, {1500, 780}, frame, 0, 60));
        else nozzle->setPosition(lerp({1500, 780}, {1250, 820}, frame, 60, 120));
        app->stepFrame();
    }

    bool captured = false;
    std::string path = shotsDirectory() + "/foundation_water_rope.png";
    engine::captureScreen(path, [&](bool ok, const std::string&) { captured = ok; });
    app->stepFrame();
    ASSERT_TRUE(captured);

    std::string bytes = testsupport::TempDir::read(path);
    engine::Image shot;
    ASSERT_TRUE(shot.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path));
    ASSERT_EQ(shot.width(), 1920);
    ASSERT_EQ(shot.height(), 1080);
    auto at = [&](int x, int y) { return shot.pixel(x, 1079 - y); };  // canvas points, y up
    const engine::Color4B waterBlue{113, 191, 216, 255};
    EXPECT_TRUE(near(at(1700, 100), waterBlue, 6)) << "the water covers the floor";
    EXPECT_TRUE(near(at(100, 300), waterBlue, 6));
    EXPECT_FALSE(near(at(1700, 1000), waterBlue, 6) && near(at(1700, 1000), at(1700, 100), 0));
    // The hose's links are green wherever it hangs; its middle sags below the straight line.
    const VStick* middle = rope->sticks[rope->sticks.size() / 2];
    const float midY = (middle->pointA->y + middle->pointB->y) / 2;
    const float midX = (middle->pointA->x + middle->pointB->x) / 2;
    EXPECT_LT(midY, (950.0f + 820.0f) / 2 - 40) << "it hangs";
    engine::Color4B link = at(static_cast<int>(midX), static_cast<int>(midY));
    EXPECT_GT(link.g, link.r + 40) << "green at the rope's middle";
    rope.reset();
}

}  // namespace
