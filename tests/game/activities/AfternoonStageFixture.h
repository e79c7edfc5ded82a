#pragma once
// The stage for the lunch and after-school tests: a headless application with the generated asset
// pack in one art profile, the game scene with its physics world, the real stage with the game's
// own activities, a monster built from a definition, and the afternoon sheets of the day kind.
// startActivity loads, places, prepares and turns on one activity the way the stage does, then
// lets its slide-in finish. Sounds started are recorded from the virtual audio engine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "support/DayStage.h"

namespace afternoontest {

class AfternoonStageTest : public ::testing::Test, public testsupport::Harness {
protected:
    void TearDown() override {
        DraggableObject::draggingLock.clear();
        sky = nullptr;
        shutDown();
        app.reset();
        engine::SpriteFrameCache::resetShared();
        ContextManager::selectedDay = 0;
        CustomGlobals::isMusicOn = false;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
    }

    // The application and the stage in an art profile (1.0 or 0.5) on a day kind.
    void startStage(DayType day = DayType::School, float scale = 1.0f, bool withView = false) {
        DraggableObject::draggingLock.clear();
        ContextManager::selectedDay = static_cast<int>(day);
        CustomGlobals::isMusicOn = false;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;

        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        setCanvas(CustomGlobals::canvasSize);
        if (withView) app->createView("Gobbleton");
        app->getAudio().setObserver([this](const engine::AudioEvent& event) {
            if (event.kind == engine::AudioEventKind::Play && event.id != engine::AudioEngine::InvalidId)
                plays.push_back(event);
            audioEvents.push_back(event);
        });
        CustomGlobals::initResources();
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
        for (const char* atlas : {"afternoon4", "afternoon5", "afternoon7", "farm_afternoon4", "museum_afternoon4"})
            frames.addSpriteFramesWithFile(CustomGlobals::getProfiledResourceName(atlas, "plist"));

        runScene(GameScene::createScene());
        testsupport::putMenusAway();
        stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        stage->activate();
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);
        W = CustomGlobals::canvasSize.width;
        H = CustomGlobals::canvasSize.height;
    }

    // Loads, places, prepares and turns on the activity, and waits for its slide-in.
    Activity* startActivity(Activity::Activities kind, double settle = 1.2) {
        Activity* activity = stage->activityOfType(kind);
        EXPECT_NE(activity, nullptr);
        if (!activity) return nullptr;
        activity->load();
        stage->activities = {activity};
        stage->currentActivity = 0;
        activity->setPosition(0, 0);
        activity->prepare();
        activity->turnOn();
        stepSeconds(settle);
        plays.clear();
        return activity;
    }

    int playCount(const std::string& file) const {
        int n = 0;
        for (const engine::AudioEvent& e : plays) n += e.file == file;
        return n;
    }
    bool played(const std::string& file) const { return playCount(file) > 0; }
    int playCountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const engine::AudioEvent& e : plays) n += e.file.rfind(prefix, 0) == 0;
        return n;
    }

    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    engine::Vec2 mouthCentre() const { return worldOf(monster->mouth); }

    // Draws the next frame into shots/<name>.png beside the tests' build directory (or in
    // $GOBBLETON_SHOTS_DIR), over a sky of the activity's colour; needs startStage(..., true).
    std::filesystem::path shoot(const std::string& name, const Activity* activity) {
        std::filesystem::path directory;
        if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) {
            directory = dir;
        } else {
            std::error_code error;
            const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
            directory = error ? std::filesystem::path("shots") : exe.parent_path().parent_path() / "shots";
        }
        std::filesystem::create_directories(directory);
        if (!sky && activity) {
            const engine::Color3B c = activity->skyColor;
            sky = engine::LayerColor::create({c.r, c.g, c.b, 255}, W, H);
            sky->setGlobalZOrder(-3);
            GameScene::sharedInstance()->addChild(sky, -10);
        }
        const std::filesystem::path path = directory / (name + ".png");
        bool written = false;
        app->getRenderer()->captureScreen(path.string(), [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        EXPECT_TRUE(written) << path;
        return path;
    }

    engine::LayerColor* sky = nullptr;
    float W = 1920;
    float H = 1080;
    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<engine::AudioEvent> plays;
    std::vector<engine::AudioEvent> audioEvents;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
};

}  // namespace afternoontest
