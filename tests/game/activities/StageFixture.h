#pragma once
// The day on the real stage, for the activities' tests: a headless application on the generated
// asset pack in one art profile, the game scene with its stage, a monster built from a fixed
// definition (the monster menu's pick is not there), both menus put away as the curtain does it,
// and a day kind selected. Touches go through the real dispatcher, frames run on the virtual clock,
// every event of the virtual audio engine is recorded, and the log is captured. With a view,
// frames are drawn headless and can be saved as PNG files (under <build>/shots, or
// $GOBBLETON_SHOTS_DIR).
//
// What differs from one activity's tests to another's is the StageSetup (day kind, art profile,
// view, the kinds the stage may create, sheets loaded up front) and the way into the part of the
// day:
//   startMorning    the day planned, the part holding a plan position loaded (the morning, or the
//                   evening for its brushing teeth) and nothing turned on yet;
//   startAfternoon  the day planned, the afternoon loaded by the stage's own loader with one of
//                   its activities on screen and turned on (startMuseum, startFarm);
//   startGame       the school day planned with only the school's four afternoon activities, the
//                   afternoon entered later with enterAfternoonAt;
//   startStage      no plan: the afternoon sheets loaded and single activities brought on by
//                   startActivity (lunch, after school, the props' own tests).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
#include "engine/physics/PhysicsShapeCache.h"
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
#include "game/day/MenuGameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/DayStage.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace stagetest {

using engine::Vec2;
using Kind = Activity::Activities;

// How the stage is built.
struct StageSetup {
    DayType day = DayType::School;
    // The art profile: 1.0 full (1920 x 1080), 0.5 reduced (960 x 540, "_sd" art).
    float scale = 1.0f;
    // Frames are drawn by the headless renderer (for pictures).
    bool withView = false;
    // The only activity kinds the stage may create; empty: every kind.
    std::vector<Kind> kinds;
    // Sheets loaded up front besides the shared ones (names without profile or extension).
    std::vector<std::string> sheets;
};

class StageTest : public ::testing::Test, public testsupport::Harness {
protected:
    static constexpr Kind morningKinds[] = {Activity::WakeUp, Activity::Breakfast, Activity::BrushTeeth,
                                            Activity::DressUp};
    static constexpr Kind schoolKinds[] = {Activity::SchoolPlant, Activity::SchoolMinerals,
                                           Activity::SchoolChemistry, Activity::SchoolHotAir};

    void TearDown() override {
        DraggableObject::draggingLock.clear();
        engine::setPlatformRandomSource({});
        sky = nullptr;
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
        CustomGlobals::isMusicOn = false;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
    }

    // The application, the game scene, the stage and its monster as the setup says, the day kind
    // selected; no day planned, nothing loaded, the stage visible but not active.
    void buildStage(const StageSetup& setup) {
        DraggableObject::draggingLock.clear();
        ContextManager::selectedDay = static_cast<int>(setup.day);
        CustomGlobals::isMusicOn = false;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;

        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = setup.scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (setup.withView) app->createView("Gobbleton");
        CustomGlobals::initResolutionSize(nullptr);
        W = CustomGlobals::canvasSize.width;
        H = CustomGlobals::canvasSize.height;
        dsf = CustomGlobals::deviceScaleFactor;
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { audio.push_back(event); });
        CustomGlobals::initResources();
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
        for (const std::string& sheet : setup.sheets)
            frames.addSpriteFramesWithFile(CustomGlobals::getProfiledResourceName(sheet, "plist"));

        GameLayer::resetActivityCreators();
        if (!setup.kinds.empty()) {
            for (int k = 0; k < Activity::numberOfActivities; ++k) {
                if (std::find(setup.kinds.begin(), setup.kinds.end(), k) == setup.kinds.end())
                    GameLayer::setActivityCreator(static_cast<Kind>(k), nullptr);
            }
        }
        scene = runScene(GameScene::createScene());
        testsupport::putMenusAway();
        stage = GameScene::sharedInstance()->gameLayer;
        ASSERT_NE(stage, nullptr);
        stage->setVisible(true);
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);
        bar = stage->menuGameLayer;
    }

    // --- The part of the day -------------------------------------------------------------------
    // The day planned and the part holding plan position `index` loaded and placed as the curtain
    // does it (the evening's brushing teeth is the only activity of the evening here); nothing is
    // turned on and no sound is left in the record.
    void startMorning(int index = 0, DayType day = DayType::School, float scale = 1.0f, bool withView = false) {
        buildStage({day, scale, withView, {std::begin(morningKinds), std::end(morningKinds)}, {}});
        if (HasFatalFailure()) return;
        ContextManager::prepareTheDay();
        ContextManager::setCurrentActivityIndex(index);
        stage->unloadActivities();
        if (ContextManager::currentDayPart() == DayPart::Evening) stage->loadEveningActivities();
        else stage->loadMorningActivities();
        stage->sortActivities();
        stepFrames(1);
        audio.clear();
    }

    // The afternoon of a day kind loaded, with `kind` on screen, turned on and the stage active.
    void startAfternoon(DayType day, Kind kind, float scale = 1.0f, bool withView = false) {
        buildStage({day, scale, withView, {}, {}});
        if (HasFatalFailure()) return;
        ContextManager::prepareTheDay();
        ASSERT_GE(planIndexOf(kind), 0);
        activity = enterAfternoonAt(kind);
        ASSERT_NE(activity, nullptr);
        ASSERT_EQ(activity->type, kind);
    }
    void startMuseum(Kind kind, float scale = 1.0f, bool withView = false) {
        startAfternoon(DayType::Museum, kind, scale, withView);
    }
    void startFarm(Kind kind, float scale = 1.0f, bool withView = false) {
        startAfternoon(DayType::Farm, kind, scale, withView);
    }

    // The school day planned on a stage that makes only the school's plant, minerals, chemistry
    // and hot-air activities; enterAfternoonAt brings one on.
    void startGame(float scale = 1.0f, bool withView = false) {
        buildStage({DayType::School, scale, withView, {std::begin(schoolKinds), std::end(schoolKinds)}, {"buttons"}});
        if (HasFatalFailure()) return;
        ContextManager::prepareTheDay();
    }

    // The plan position of an activity kind on the selected day, or -1.
    static int planIndexOf(Kind kind) {
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i] == kind) return static_cast<int>(i);
        return -1;
    }

    // Loads the afternoon as the curtain does, places the activity of this kind on screen,
    // prepares it and turns it on with the stage active.
    Activity* enterAfternoonAt(Kind kind) {
        ContextManager::setCurrentActivityIndex(planIndexOf(kind));
        stage->unloadActivities();
        stage->loadAfternoonActivities();
        stage->sortActivities();
        stage->setVisible(true);
        stage->activate();
        Activity* entered = stage->getCurrentActivity();
        if (entered) entered->turnOn();
        stepFrames(1);
        return entered;
    }

    // The stage active on a day kind with the afternoon sheets of every kind loaded and no day
    // planned; startActivity brings single activities on.
    void startStage(DayType day = DayType::School, float scale = 1.0f, bool withView = false) {
        buildStage({day,
                    scale,
                    withView,
                    {},
                    {"afternoon4", "afternoon5", "afternoon7", "farm_afternoon4", "museum_afternoon4"}});
        if (HasFatalFailure()) return;
        stage->activate();
    }

    // Loads, places, prepares and turns on the activity alone, waits for its slide-in and forgets
    // the sounds so far.
    Activity* startActivity(Kind kind, double settle = 1.2) {
        Activity* lone = stage->activityOfType(kind);
        EXPECT_NE(lone, nullptr);
        if (!lone) return nullptr;
        lone->load();
        stage->activities = {lone};
        stage->currentActivity = 0;
        lone->setPosition(0, 0);
        lone->prepare();
        lone->turnOn();
        stepSeconds(settle);
        audio.clear();
        return lone;
    }

    // --- Moving through the part ---------------------------------------------------------------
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
    // A step back with every loaded activity deactivated first.
    void pressBack() {
        stage->deactivate();
        for (Activity* loaded : stage->activities) loaded->deactivate();
        stage->moveToPreviousActivity();
    }

    Activity* current() const { return stage->getCurrentActivity(); }
    template <class T>
    T* activityOf(Kind kind) const {
        return static_cast<T*>(stage->activityOfType(kind));
    }

    // Draws come from this list in order, then its last value again and again.
    void scriptRandom(std::vector<uint32_t> values) {
        auto at = std::make_shared<size_t>(0);
        engine::setPlatformRandomSource([values, at]() {
            const uint32_t v = values[std::min(*at, values.size() - 1)];
            ++*at;
            return v;
        });
    }

    engine::PhysicsWorld* world() const { return engine::getPhysicsWorld(scene); }

    // --- Places and nodes ----------------------------------------------------------------------
    // World points.
    static Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The centre of a node's box, in world points.
    static Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(
            Vec2{box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height});
    }
    Vec2 mouthCentre() const { return worldOf(monster->mouth); }

    // Drags a prop from where it lies to a point, holds it there for a while and lets it go.
    void carry(engine::Node* prop, Vec2 to, int holdFrames = 40) {
        const Vec2 from = worldOf(prop);
        touchBegan(from);
        for (int i = 1; i <= 30; ++i) {
            touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / 30.0f));
            stepFrames(1);
        }
        stepFrames(holdFrames);
        touchEnded(to);
        stepFrames(2);
    }
    // Carries a food to the monster's open mouth and lets it go there.
    void feed(engine::Node* food) { carry(food, mouthCentre()); }

    // The children of a node with a name, and those of the activity on screen.
    static std::vector<engine::Node*> childrenNamed(const engine::Node* parent, const std::string& name) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name) found.push_back(child);
        return found;
    }
    std::vector<engine::Node*> childrenNamed(const std::string& name) const { return childrenNamed(activity, name); }

    static bool shows(const engine::Sprite* sprite, const std::string& frame) {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::shared().getSpriteFrameByName(frame);
        return wanted && sprite->isFrameDisplayed(wanted);
    }

    // --- Sounds --------------------------------------------------------------------------------
    // The sounds started (plays the audio engine gave an id), in order.
    std::vector<engine::AudioEvent> plays() const {
        std::vector<engine::AudioEvent> started;
        for (const engine::AudioEvent& e : audio)
            if (e.kind == engine::AudioEventKind::Play && e.id != engine::AudioEngine::InvalidId) started.push_back(e);
        return started;
    }
    int playCount(const std::string& file) const {
        int n = 0;
        for (const engine::AudioEvent& e : plays()) n += e.file == file;
        return n;
    }
    bool playedSound(const std::string& file) const { return playCount(file) > 0; }
    int playCountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const engine::AudioEvent& e : plays()) n += e.file.rfind(prefix, 0) == 0;
        return n;
    }
    // The id of the last play of the file, or the invalid id.
    int lastPlayId(const std::string& file) const {
        int id = engine::AudioEngine::InvalidId;
        for (const engine::AudioEvent& e : plays())
            if (e.file == file) id = e.id;
        return id;
    }
    bool stopped(int id) const {
        for (const engine::AudioEvent& e : audio)
            if (e.kind == engine::AudioEventKind::Stop && e.id == id) return true;
        return false;
    }
    bool isPlaying(const std::string& file) const {
        for (const engine::AudioEvent& e : plays())
            if (e.file == file && app->getAudio().getState(e.id) == engine::AudioState::Playing) return true;
        return false;
    }
    // The files of the looping sounds that still play.
    std::vector<std::string> loopsPlaying() const {
        std::vector<std::string> files;
        for (const engine::AudioEvent& e : plays())
            if (e.loop && app->getAudio().getState(e.id) == engine::AudioState::Playing) files.push_back(e.file);
        return files;
    }
    void clearSounds() { audio.clear(); }

    // --- Pictures ------------------------------------------------------------------------------
    static std::filesystem::path shotsDirectory() {
        if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) return dir;
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return "shots";
        return exe.parent_path().parent_path() / "shots";
    }
    // A sky of the colour behind the stage (the sky layer belongs to the game scene), at a global
    // z order behind the stage's own.
    void addSky(const engine::Color3B& colour, float globalZOrder = -2) {
        sky = engine::LayerColor::create({colour.r, colour.g, colour.b, 255}, W, H);
        sky->setGlobalZOrder(globalZOrder);
        GameScene::sharedInstance()->addChild(sky, -10);
    }
    // The sky of the activity on screen.
    void addSky() { addSky(activity->skyColor); }
    // Draws the next frame into shots/<name>.png (its path in lastShot); true once written.
    bool shoot(const std::string& name) {
        std::filesystem::create_directories(shotsDirectory());
        lastShot = (shotsDirectory() / (name + ".png")).string();
        bool written = false;
        app->getRenderer()->captureScreen(lastShot, [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        return written;
    }
    // The same into shots/<prefix>_<n>_<name>.png, numbered in the order taken.
    bool shoot(const std::string& prefix, const std::string& name) {
        return shoot(prefix + "_" + std::to_string(++shots) + "_" + name);
    }
    // The same over a sky of the activity's colour (added with the first picture); the file's path.
    std::filesystem::path shoot(const std::string& name, const Activity* shown) {
        if (!sky && shown) addSky(shown->skyColor, -3);
        EXPECT_TRUE(shoot(name)) << lastShot;
        return lastShot;
    }

    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    // Every event of the virtual audio engine since the start (or the last clearSounds).
    std::vector<engine::AudioEvent> audio;
    engine::Scene* scene = nullptr;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
    MenuGameLayer* bar = nullptr;
    // The activity startAfternoon put on screen.
    Activity* activity = nullptr;
    engine::LayerColor* sky = nullptr;
    std::string lastShot;
    int shots = 0;
    float W = 1920;
    float H = 1080;
    float dsf = 1;
};

}  // namespace stagetest
