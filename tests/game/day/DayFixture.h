#pragma once
// The game scene running headless on the generated asset pack, in one art profile, with recording
// activities in place of the day's activities (the real ones arrive later). Each recording
// activity writes "<Kind>.<step>" into the fixture's journal for every life-cycle step it is
// asked to take, loads its walls as the real activity of its kind does, and adds one prop: a
// sprite from its part's sheet on a dynamic body pinned to its box, so that unloading has a
// texture, a body and a joint to clear.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/TransitionLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace daytest {

using Kind = Activity::Activities;
using Journal = std::vector<std::string>;

inline const char* kindName(int kind) {
    static const char* const names[] = {
        "WakeUp",         "Breakfast",         "BrushTeeth",       "DressUp",
        "SchoolPlant",    "SchoolMinerals",    "SchoolChemistry",  "SchoolHotAir",
        "Cafeteria",      "AfterSchoolFair",   "AfterSchoolKarate", "AfterSchoolBasketball",
        "Bathtub",        "Dinner",            "GoToSleep",        "FarmFruitCatcher",
        "FarmApplePie",   "FarmSheep",         "FarmFireFlies",    "MuseumFossil",
        "MuseumPaint",    "MuseumRocket",      "MuseumPlanetarium"};
    return kind >= 0 && kind < Activity::numberOfActivities ? names[kind] : "?";
}

// A frame of a sheet that every day kind loads with the activity's part of the day (brushing teeth
// belongs to the morning and the evening, and both have its frames).
inline const char* partFrame(int kind) {
    switch (kind) {
        case Activity::WakeUp:
        case Activity::Breakfast:
        case Activity::DressUp: return "wakeup_bed.png";
        case Activity::BrushTeeth: return "bath_duck.png";
        case Activity::Dinner:
        case Activity::Bathtub:
        case Activity::GoToSleep: return "dinner_table.png";
        default: return "lunch_shelf.png";
    }
}

class RecordingActivity : public Activity {
public:
    static RecordingActivity* create(Kind kind, Journal* journal) {
        auto* activity = new RecordingActivity();
        activity->init(kind, journal);
        activity->autorelease();
        return activity;
    }

    void load() override {
        note("load");
        switch (type) {
            case FarmFruitCatcher:
            case AfterSchoolBasketball: loadWithFloor(); break;
            case Cafeteria:
            case AfterSchoolKarate:
            case FarmFireFlies:
            case MuseumPaint:
            case MuseumPlanetarium:
            case Bathtub: Activity::load(); break;
            default: loadWithBox(); break;
        }
        addProp();
    }
    void prepare() override {
        note("prepare");
        Activity::prepare();
    }
    void reset() override {
        note("reset");
        Activity::reset();
    }
    void unload() override {
        note("unload");
        Activity::unload();
    }
    void turnOn() override {
        note("turnOn");
        Activity::turnOn();
    }
    void turnOff() override {
        note("turnOff");
        Activity::turnOff();
    }

    engine::Sprite* prop = nullptr;

private:
    void init(Kind kind, Journal* journal) {
        journal_ = journal;
        initActivity(kind, kind % 2 ? outingSky : morningSky);
    }
    void note(const char* step) { journal_->push_back(std::string(kindName(type)) + "." + step); }

    void addProp() {
        prop = engine::Sprite::createWithSpriteFrameName(partFrame(type));
        prop->setName("prop");
        prop->setPosition(0.5f * CustomGlobals::canvasSize.width, 0.7f * CustomGlobals::canvasSize.height);
        prop->setPhysicsBody(engine::PhysicsBody::createCircle(20));
        addChild(prop);
        engine::PhysicsWorld* world = engine::getRunningPhysicsWorld();
        if (box && world) {
            world->addJoint(engine::PhysicsJointPin::create(box->getPhysicsBody(), prop->getPhysicsBody(), {0, 0},
                                                            {0, 0}));
        }
    }

    Journal* journal_ = nullptr;
};

// A plain input layer, to watch its activation.
class WatchedLayer : public CustomLayer {
public:
    static WatchedLayer* create() {
        auto* layer = new WatchedLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

class DayFixture : public ::testing::Test {
protected:
    // Starts the application and the game scene in an art profile (1.0 or 0.5). `kinds` are the
    // recording activities the stage gets (all by default); the others are none, or the game's own
    // with `gameActivities`.
    void startGame(float scale = 1.0f, std::vector<Kind> kinds = allKinds()) {
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (!windowSize.isEmpty()) harness.director()->setFrameSize(windowSize);
        CustomGlobals::initResolutionSize(nullptr);
        // The shared sheets, as the start-up loads them: the activities' borders, the in-game bar,
        // the curtain, the menus and the monsters.
        for (const char* sheet : CustomGlobals::sharedAtlases) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(
                CustomGlobals::getProfiledResourceName(sheet, "plist"));
        }
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
        CustomGlobals::isMusicOn = musicOnAtStart;
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { audioEvents.push_back(event); });

        // Only the kinds asked for have an activity (recording ones); the game's own are left out.
        for (int k = 0; k < Activity::numberOfActivities; ++k)
            GameLayer::setActivityCreator(static_cast<Kind>(k), nullptr);
        if (gameActivities) GameLayer::resetActivityCreators();
        for (Kind kind : kinds) {
            GameLayer::setActivityCreator(kind, [this, kind](GameLayer&) -> Activity* {
                return RecordingActivity::create(kind, &journal);
            });
        }
        for (const auto& [kind, creator] : ownCreators) GameLayer::setActivityCreator(kind, creator);
        scene = harness.runScene(GameScene::createScene());
        root = GameScene::sharedInstance();
        stage = root ? root->gameLayer : nullptr;
        ASSERT_NE(stage, nullptr);
        bar = stage->menuGameLayer;
        ASSERT_NE(bar, nullptr);
    }

    void TearDown() override {
        harness.shutDown();
        app.reset();
        GameLayer::resetActivityCreators();
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
        CustomGlobals::isMusicOn = false;
    }

    static std::vector<Kind> allKinds() {
        std::vector<Kind> kinds;
        for (int k = 0; k < Activity::numberOfActivities; ++k) kinds.push_back(static_cast<Kind>(k));
        return kinds;
    }

    // A day of this kind prepared, at a plan position.
    void prepareDay(DayType day, int index = 0) {
        ContextManager::selectedDay = static_cast<int>(day);
        ContextManager::prepareTheDay();
        ContextManager::setCurrentActivityIndex(index);
    }

    // Loads the part the position falls in and places the current activity, as the curtain does,
    // and turns it on with the stage active.
    void enterPart() {
        stage->unloadActivities();
        switch (ContextManager::currentDayPart()) {
            case DayPart::Morning: stage->loadMorningActivities(); break;
            case DayPart::Afternoon: stage->loadAfternoonActivities(); break;
            default: stage->loadEveningActivities(); break;
        }
        stage->sortActivities();
        stage->setVisible(true);
        stage->activate();
        if (Activity* current = stage->getCurrentActivity()) current->turnOn();
    }

    // What the bar does before it asks for a step.
    void pressNext() {
        deactivateForStep();
        stage->moveToNextActivity();
    }
    void pressBack() {
        deactivateForStep();
        stage->moveToPreviousActivity();
    }
    void deactivateForStep() {
        bar->deactivate();
        stage->deactivate();
        for (Activity* activity : stage->activities) activity->deactivate();
    }

    std::vector<int> loadedTypes() const {
        std::vector<int> types;
        for (Activity* activity : stage->activities) types.push_back(activity->type);
        return types;
    }

    RecordingActivity* recording(int kind) const {
        return static_cast<RecordingActivity*>(stage->activityOfType(kind));
    }

    size_t count(const std::string& entry) const {
        size_t n = 0;
        for (const std::string& line : journal)
            if (line == entry) ++n;
        return n;
    }

    engine::PhysicsWorld* world() const { return engine::getPhysicsWorld(scene); }

    // Activities of a test's own, made in place of the recording ones (set before startGame).
    std::vector<std::pair<Kind, GameLayer::ActivityCreator>> ownCreators;
    void ownCreator(Kind kind, GameLayer::ActivityCreator creator) { ownCreators.emplace_back(kind, std::move(creator)); }

    // Music switched on before the scene enters.
    bool musicOnAtStart = false;
    // The game's own activities for the kinds not given to startGame (set before it), in place of none.
    bool gameActivities = false;
    // The window's size in pixels, when not the canvas's.
    engine::Size windowSize;
    std::vector<engine::AudioEvent> audioEvents;

    testsupport::Harness harness;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    Journal journal;
    engine::Scene* scene = nullptr;
    GameScene* root = nullptr;
    GameLayer* stage = nullptr;
    MenuGameLayer* bar = nullptr;
};

}  // namespace daytest
