#pragma once
// The school afternoon for the activities' tests: a headless application on the generated asset
// pack, the game scene with the real stage, whose creators make only the school's plant, minerals,
// chemistry and hot-air activities, a monster built from a definition (the monster menu's pick is
// not there yet), and the afternoon loaded by the stage's own loader with one of those activities
// on screen and turned on. Touches go through the real dispatcher, frames run on the virtual
// clock, and the virtual audio engine records what plays.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/audio/AudioState.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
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

namespace schooltest {

using engine::Vec2;

class SchoolActivityTest : public ::testing::Test, public testsupport::Harness {
protected:
    static constexpr Activity::Activities schoolKinds[] = {Activity::SchoolPlant, Activity::SchoolMinerals,
                                                           Activity::SchoolChemistry, Activity::SchoolHotAir};

    void TearDown() override {
        DraggableObject::draggingLock.clear();
        engine::setPlatformRandomSource({});
        shutDown();
        app.reset();
        GameLayer::resetActivityCreators();
        engine::SpriteFrameCache::resetShared();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
    }

    // The game scene with the school's activities, in an art profile (1.0 or 0.5); with a view,
    // frames are drawn by the headless renderer.
    void startGame(float scale = 1.0f, bool withView = false) {
        DraggableObject::draggingLock.clear();
        ContextManager::selectedDay = 0;
        CustomGlobals::isMusicOn = false;

        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (withView) app->createView("Gobbleton");
        CustomGlobals::initResolutionSize(nullptr);
        W = CustomGlobals::canvasSize.width;
        H = CustomGlobals::canvasSize.height;
        setCanvas(CustomGlobals::canvasSize);
        app->getAudio().setObserver([this](const engine::AudioEvent& event) {
            if (event.kind == engine::AudioEventKind::Play) {
                played.push_back(event.file);
                plays.push_back(event);
            }
        });
        CustomGlobals::initResources();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(
            CustomGlobals::getProfiledResourceName("buttons", "plist"));

        GameLayer::resetActivityCreators();
        for (int k = 0; k < Activity::numberOfActivities; ++k) {
            bool ours = false;
            for (Activity::Activities kind : schoolKinds) ours = ours || kind == k;
            if (!ours) GameLayer::setActivityCreator(static_cast<Activity::Activities>(k), nullptr);
        }
        scene = runScene(GameScene::createScene());
        stage = GameScene::sharedInstance()->gameLayer;
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);
        ContextManager::prepareTheDay();
    }

    // The plan position of an activity kind on the school day.
    static int planIndexOf(Activity::Activities kind) {
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i] == kind) return static_cast<int>(i);
        return -1;
    }

    // Loads the afternoon as the curtain does, places the activity of this kind on screen,
    // prepares it and turns it on with the stage active.
    Activity* enterAfternoonAt(Activity::Activities kind) {
        ContextManager::setCurrentActivityIndex(planIndexOf(kind));
        stage->unloadActivities();
        stage->loadAfternoonActivities();
        stage->sortActivities();
        stage->setVisible(true);
        stage->activate();
        Activity* current = stage->getCurrentActivity();
        if (current) current->turnOn();
        stepFrames(1);
        return current;
    }

    // What the in-game bar does before it asks for a step back.
    void pressBack() {
        stage->deactivate();
        for (Activity* activity : stage->activities) activity->deactivate();
        stage->moveToPreviousActivity();
    }

    // Draws come from this list in order, then its last value again and again.
    void scriptRandom(std::vector<uint32_t> values) {
        auto next = std::make_shared<size_t>(0);
        engine::setPlatformRandomSource([values, next]() {
            const uint32_t v = values[std::min(*next, values.size() - 1)];
            ++*next;
            return v;
        });
    }

    engine::PhysicsWorld* world() const { return engine::getPhysicsWorld(scene); }

    static Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    bool playedSound(const std::string& file) const { return playCount(file) > 0; }
    int playCount(const std::string& file) const {
        int n = 0;
        for (const std::string& p : played) n += p == file;
        return n;
    }
    // The files of the looping sounds that still play.
    std::vector<std::string> loopsPlaying() const {
        std::vector<std::string> files;
        for (const engine::AudioEvent& event : plays) {
            if (event.loop && event.id >= 0 && app->getAudio().getState(event.id) == engine::AudioState::Playing)
                files.push_back(event.file);
        }
        return files;
    }
    bool isPlaying(const std::string& file) const {
        for (const engine::AudioEvent& event : plays) {
            if (event.file == file && event.id >= 0 &&
                app->getAudio().getState(event.id) == engine::AudioState::Playing)
                return true;
        }
        return false;
    }
    void clearSounds() {
        played.clear();
        plays.clear();
    }

    static bool shows(const engine::Sprite* sprite, const std::string& frame) {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::shared().getSpriteFrameByName(frame);
        return wanted && sprite->isFrameDisplayed(wanted);
    }

    // Children of a node with a name.
    static std::vector<engine::Node*> named(const engine::Node* parent, const std::string& name) {
        std::vector<engine::Node*> nodes;
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name) nodes.push_back(child);
        return nodes;
    }

    // --- Pictures ----------------------------------------------------------------------------
    static std::filesystem::path shotsDirectory() {
        if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) return dir;
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return "shots";
        return exe.parent_path().parent_path() / "shots";
    }
    // The sky colour behind the stage (the sky layer is not built yet).
    void addSky() {
        engine::LayerColor* sky = engine::LayerColor::create({167, 219, 224, 255}, W, H);
        sky->setGlobalZOrder(-2);
        GameScene::sharedInstance()->addChild(sky, -10);
    }
    // Draws the next frame into shots/<prefix>_<n>_<name>.png; true once it is written.
    bool shoot(const std::string& prefix, const std::string& name) {
        const std::filesystem::path directory = shotsDirectory();
        std::filesystem::create_directories(directory);
        const std::filesystem::path path = directory / (prefix + "_" + std::to_string(++shots) + "_" + name + ".png");
        bool written = false;
        app->getRenderer()->captureScreen(path.string(), [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        return written;
    }

    float W = 1920;
    float H = 1080;
    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<std::string> played;
    std::vector<engine::AudioEvent> plays;
    engine::Scene* scene = nullptr;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
    int shots = 0;
};

}  // namespace schooltest
