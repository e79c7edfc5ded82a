#pragma once
// An afternoon on the real stage: a headless application with the generated assets, the game
// scene, the stage monster built from a definition, the afternoon of a day kind loaded by the
// stage's own loader with the game's activity classes, and one activity placed on screen and
// turned on. Touches go through the real dispatcher, frames run on the virtual clock, sounds are
// recorded from the virtual audio engine. With a view, frames are drawn headless and can be saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "support/DayStage.h"

namespace afternoontest {

class AfternoonTest : public ::testing::Test, public testsupport::Harness {
protected:
    void TearDown() override {
        DraggableObject::draggingLock.clear();
        shutDown();
        app.reset();
        GameLayer::resetActivityCreators();
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        engine::SpriteFrameCache::resetShared();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
        CustomGlobals::isMusicOn = false;
    }

    // The afternoon of a day kind loaded, with `kind` on screen, turned on and the stage active.
    void startAfternoon(DayType day, Activity::Activities kind, float scale = 1.0f, bool withView = false) {
        DraggableObject::draggingLock.clear();
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (withView) app->createView("Gobbleton");
        app->getAudio().setObserver([this](const engine::AudioEvent& event) {
            if (event.kind == engine::AudioEventKind::Play) played.push_back(event.file);
        });
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::isMusicOn = false;
        CustomGlobals::initResources();
        GameLayer::resetActivityCreators();

        runScene(GameScene::createScene());
        testsupport::putMenusAway();
        stage = GameScene::sharedInstance()->gameLayer;
        ASSERT_NE(stage, nullptr);
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);

        ContextManager::selectedDay = static_cast<int>(day);
        ContextManager::prepareTheDay();
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        const auto at = std::find(plan.begin(), plan.end(), kind);
        ASSERT_NE(at, plan.end());
        ContextManager::setCurrentActivityIndex(static_cast<int>(at - plan.begin()));

        stage->loadAfternoonActivities();
        stage->sortActivities();
        stage->setVisible(true);
        stage->activate();
        activity = stage->getCurrentActivity();
        ASSERT_NE(activity, nullptr);
        ASSERT_EQ(activity->type, kind);
        activity->turnOn();
        stepFrames(1);
        W = CustomGlobals::canvasSize.width;
        H = CustomGlobals::canvasSize.height;
        dsf = CustomGlobals::deviceScaleFactor;
    }

    void startMuseum(Activity::Activities kind, float scale = 1.0f, bool withView = false) {
        startAfternoon(DayType::Museum, kind, scale, withView);
    }
    void startFarm(Activity::Activities kind, float scale = 1.0f, bool withView = false) {
        startAfternoon(DayType::Farm, kind, scale, withView);
    }

    int playCount(const std::string& file) const {
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    std::vector<engine::Node*> childrenNamed(const std::string& name) const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : activity->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    }

    engine::Vec2 worldOf(const engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // Draws the next frame into shots/<name>.png beside the tests' build directory (or in
    // $GOBBLETON_SHOTS_DIR); true once written.
    bool shoot(const std::string& name) {
        std::filesystem::path directory;
        if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) {
            directory = dir;
        } else {
            std::error_code error;
            const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
            directory = error ? std::filesystem::path("shots") : exe.parent_path().parent_path() / "shots";
        }
        std::filesystem::create_directories(directory);
        lastShot = (directory / (name + ".png")).string();
        bool written = false;
        app->getRenderer()->captureScreen(lastShot, [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        return written;
    }

    // The sky behind the stage, for pictures (the sky layer belongs to the game scene).
    void addSky() {
        engine::LayerColor* sky = engine::LayerColor::create(
            {activity->skyColor.r, activity->skyColor.g, activity->skyColor.b, 255}, W, H);
        sky->setGlobalZOrder(-2);
        GameScene::sharedInstance()->addChild(sky, -10);
    }

    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<std::string> played;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
    Activity* activity = nullptr;
    std::string lastShot;
    float W = 1920;
    float H = 1080;
    float dsf = 1;
};

}  // namespace afternoontest
