#pragma once
// The morning on the real stage: a headless application with the generated assets in one art
// profile, the game scene with its stage and the four morning activities (the game's own classes;
// every other kind is left out), a monster built from a fixed definition, a stand-in layer where
// the in-game bar will be (to watch its activation), and a school, farm or museum day prepared at
// a position of the morning. The morning is loaded and placed as the curtain does it; tests turn
// the current activity on, send touches through the dispatcher, step frames on the virtual clock
// and listen to the virtual audio engine. With a view, frames are drawn and can be captured into
// PNG files (under <build>/shots, or $GOBBLETON_SHOTS_DIR).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "support/DayStage.h"

namespace morningtest {

using Kind = Activity::Activities;

inline std::filesystem::path shotsDirectory() {
    if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) return dir;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "shots";
    return exe.parent_path().parent_path() / "shots";
}

class MorningTest : public ::testing::Test, public testsupport::Harness {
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
        CustomGlobals::deviceType = 0;
    }

    // The game on the stage, the day prepared at the position, the morning loaded and placed.
    void startMorning(int index = 0, DayType day = DayType::School, float scale = 1.0f, bool withView = false) {
        start(index, day, scale, withView);
    }
    // The same at any position: the part of the day it falls in is loaded (the evening's brushing
    // teeth is the only activity of the evening here).
    void start(int index, DayType day, float scale, bool withView) {
        DraggableObject::draggingLock.clear();
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (withView) app->createView("Gobbleton");
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::deviceType = 0;
        CustomGlobals::isMusicOn = false;
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { audio.push_back(event); });
        CustomGlobals::initResources();

        GameLayer::resetActivityCreators();
        for (int k = 0; k < Activity::numberOfActivities; ++k) {
            if (k > Kind::DressUp) GameLayer::setActivityCreator(static_cast<Kind>(k), nullptr);
        }
        runScene(GameScene::createScene());
        testsupport::putMenusAway();
        stage = GameScene::sharedInstance()->gameLayer;
        ASSERT_NE(stage, nullptr);
        stage->setVisible(true);
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);
        bar = stage->menuGameLayer;

        ContextManager::selectedDay = static_cast<int>(day);
        ContextManager::prepareTheDay();
        ContextManager::setCurrentActivityIndex(index);
        stage->unloadActivities();
        if (ContextManager::currentDayPart() == DayPart::Evening) stage->loadEveningActivities();
        else stage->loadMorningActivities();
        stage->sortActivities();
        stepFrames(1);
        audio.clear();
    }

    // The stage takes input and the current activity is turned on, as the curtain does it.
    void turnOnCurrent() {
        stage->activate();
        current()->turnOn();
    }
    // Next or back as the in-game bar asks for it.
    void next() {
        stage->deactivate();
        current()->deactivate();
        bar->deactivate();
        stage->moveToNextActivity();
    }
    void back() {
        stage->deactivate();
        current()->deactivate();
        bar->deactivate();
        stage->moveToPreviousActivity();
    }

    Activity* current() const { return stage->getCurrentActivity(); }
    template <class T>
    T* activity(Kind kind) const {
        return static_cast<T*>(stage->activityOfType(kind));
    }

    // World points.
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The centre of a node's box, in world points.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(
            engine::Vec2{box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height});
    }
    engine::Vec2 mouthCentre() const { return worldOf(monster->mouth); }

    // Drags a prop from where it lies to a point, holds it there for a while and lets it go.
    void carry(engine::Node* prop, engine::Vec2 to, int holdFrames = 40) {
        const engine::Vec2 from = worldOf(prop);
        touchBegan(from);
        for (int i = 1; i <= 30; ++i) {
            touchMoved(engine::Vec2::lerp(from, to, static_cast<float>(i) / 30.0f));
            stepFrames(1);
        }
        stepFrames(holdFrames);
        touchEnded(to);
        stepFrames(2);
    }
    // Carries a food to the monster's open mouth and lets it go there.
    void feed(engine::Node* food) { carry(food, mouthCentre()); }

    // The children of a node with a name.
    static std::vector<engine::Node*> childrenNamed(const engine::Node* parent, const std::string& name) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    }

    // Sounds.
    int playCount(const std::string& file) const {
        int n = 0;
        for (const engine::AudioEvent& e : audio) n += e.kind == engine::AudioEventKind::Play && e.file == file;
        return n;
    }
    bool played(const std::string& file) const { return playCount(file) > 0; }
    // The id of the last play of the file, or the invalid id.
    int lastPlayId(const std::string& file) const {
        int id = engine::AudioEngine::InvalidId;
        for (const engine::AudioEvent& e : audio)
            if (e.kind == engine::AudioEventKind::Play && e.file == file) id = e.id;
        return id;
    }
    bool stopped(int id) const {
        for (const engine::AudioEvent& e : audio)
            if (e.kind == engine::AudioEventKind::Stop && e.id == id) return true;
        return false;
    }

    // Draws the next frame into shots/<name>.png; the file's path once written.
    std::filesystem::path shoot(const std::string& name) {
        const std::filesystem::path directory = shotsDirectory();
        std::filesystem::create_directories(directory);
        const std::filesystem::path path = directory / (name + ".png");
        bool written = false;
        app->getRenderer()->captureScreen(path.string(), [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        EXPECT_TRUE(written) << path;
        return path;
    }

    float W() const { return CustomGlobals::canvasSize.width; }
    float H() const { return CustomGlobals::canvasSize.height; }
    float dsf() const { return CustomGlobals::deviceScaleFactor; }

    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<engine::AudioEvent> audio;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
    MenuGameLayer* bar = nullptr;
};

}  // namespace morningtest
