#pragma once
// The stage for the props' tests: a headless application with the generated assets, the game
// scene (physics world with the game's gravity and substeps) and its stage, a built monster at its
// place, and one activity of the kind a test asks for on screen and active, with the walls and the
// breakfast table. Touches go through the real dispatcher (the harness), frames run on the virtual
// clock, sounds are recorded from the virtual audio engine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"
#include "game/objects/Food.h"
#include "game/objects/PhysicsCategories.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace objectstest {

// An activity of any kind: the walls, and the breakfast table (its top at 0.7 of the picture's
// height, about 160 points above the bottom of the screen).
class StageActivity : public Activity {
public:
    static StageActivity* create(Activities kind) {
        auto* activity = new StageActivity();
        activity->initActivity(kind, morningSky);
        activity->autorelease();
        return activity;
    }
    void load() override {
        loadWithBox();
        table = engine::Sprite::createWithSpriteFrameName("breakfast_table.png");
        table->setAnchorPoint({0.5f, 0.0f});
        table->setPosition(0.5f * CustomGlobals::visibleSize.width, 0);
        const engine::Size size = table->getContentSize();
        engine::PhysicsBody* edge = engine::PhysicsBody::createEdgeBox(
            engine::Size{size.width, 0.4f * size.height}, engine::PhysicsMaterial{0.1f, 0.5f, 0.5f}, 1);
        PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
        table->setPhysicsBody(edge);
        addChild(table, 1);
    }
    // The height on which foods come to rest.
    float tableTop() const { return table->getContentSize().height * 0.7f; }

    engine::Sprite* table = nullptr;

protected:
    StageActivity() = default;
};

class ObjectsTest : public ::testing::Test, public testsupport::Harness {
protected:
    static constexpr float W = 1920;
    static constexpr float H = 1080;

    void SetUp() override { startStage(Activity::Breakfast); }

    void TearDown() override {
        DraggableObject::draggingLock.clear();
        app.reset();
        shutDown();
        GameLayer::resetActivityCreators();
        engine::SpriteFrameCache::resetShared();
        ContextManager::selectedDay = 0;
    }

    // The whole stage, with the on-screen activity of this kind; with a view, frames are drawn by
    // the headless renderer.
    void startStage(Activity::Activities kind, bool withView = false) {
        DraggableObject::draggingLock.clear();
        ContextManager::selectedDay = 0;
        CustomGlobals::canvasSize = {W, H};
        CustomGlobals::visibleSize = {W, H};
        CustomGlobals::deviceScaleFactor = 1.0f;
        CustomGlobals::isMusicOn = false;

        engine::ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (withView) app->createView("Gobbleton");
        app->getAudio().setObserver([this](const engine::AudioEvent& event) {
            if (event.kind == engine::AudioEventKind::Play) played.push_back(event.file);
        });
        CustomGlobals::initResources();
        for (const char* atlas : {"morning2.plist", "morning3.plist", "dresses.plist", "afternoon1.plist", "applepie1.plist"})
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(atlas);

        for (int k = 0; k < Activity::numberOfActivities; ++k)
            GameLayer::setActivityCreator(static_cast<Activity::Activities>(k), nullptr);
        GameLayer::setActivityCreator(kind, [kind](GameLayer&) { return StageActivity::create(kind); });

        runScene(GameScene::createScene());
        stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);

        activity = static_cast<StageActivity*>(stage->activityOfType(kind));
        activity->load();
        activity->setPosition(0, 0);
        stage->activities = {activity};
        stage->currentActivity = 0;
        activity->activate();
        stepFrames(1);
        played.clear();
    }

    // Fruit 0 of the breakfast (frame "breakfast_fruit1.png"), with its outline, as the breakfast
    // makes it: named "food", breakfast masks, local z 3, body enabled, at a point of the activity.
    Food* addFruit(engine::Vec2 at) {
        static const std::vector<std::vector<engine::Vec2>> outline{
            {{14, 128}, {32, 188}, {176, 232}, {258, 230}, {346, 188}, {374, 118}, {342, 50}, {248, 8}, {140, 24},
             {14, 128}}};
        Food* food = Food::createWithPolygon("breakfast_fruit1.png", outline);
        food->setName("food");
        food->setPosition(at);
        PhysicsCategories::apply(food->getPhysicsBody(), PhysicsCategories::breakfastFood);
        activity->addChild(food, 3);
        return food;
    }

    // Lets a food fall until it rests on the table.
    void settle(int frames = 120) { stepFrames(frames); }

    // World points.
    engine::Vec2 worldOf(const engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    engine::Vec2 mouthCentre() const { return worldOf(monster->mouth); }

    bool playedSound(const std::string& file) const {
        for (const std::string& p : played)
            if (p == file) return true;
        return false;
    }
    int playCount(const std::string& file) const {
        int n = 0;
        for (const std::string& p : played) n += p == file;
        return n;
    }

    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<std::string> played;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
    StageActivity* activity = nullptr;
};

}  // namespace objectstest
