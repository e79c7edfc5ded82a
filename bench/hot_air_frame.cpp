// The hot-air activity's frame: the whole game scene headless with the school afternoon loaded
// and the hot-air activity on (its hose of about 36 links swinging between its anchors, the
// balloon and the tank resting on the table, the physics world with its 5 substeps, the monster
// watching). Times per frame in microseconds.
//
//   resting   nothing touched: the hose step, the physics, the monster
//   pumping   a pump stroke every 40 frames: the bulge along the hose, the balloon growing, the
//             flight every ninth stroke
//   hose      the hose's own step alone (VRope::update)
//
// Run with GOBBLETON_ASSETS pointing at the generated pack (e.g. build/release/assets).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/activities/ActivitySchoolHotAir.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/VRope.h"
#include "game/monster/Monster.h"
#include "game/objects/HotAirBalloon.h"

namespace {

struct HotAirScene {
    std::unique_ptr<engine::Application> app;
    ActivitySchoolHotAir* activity = nullptr;

    HotAirScene() {
        engine::setLogToStderr(false);
        engine::ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = (std::filesystem::temp_directory_path() / "gobbleton_bench").string() + "/";
        std::filesystem::create_directories(config.writableDirectory);
        app = std::make_unique<engine::Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::isMusicOn = false;
        CustomGlobals::initResources();

        for (int k = 0; k < Activity::numberOfActivities; ++k) {
            if (k != Activity::SchoolHotAir) GameLayer::setActivityCreator(static_cast<Activity::Activities>(k), nullptr);
        }
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(GameScene::createScene());
        GameLayer* stage = GameScene::sharedInstance()->gameLayer;
        stage->monster->init(Monster::generateTwinDefinition(0), true);

        ContextManager::selectedDay = 0;
        ContextManager::prepareTheDay();
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i] == Activity::SchoolHotAir) ContextManager::setCurrentActivityIndex(static_cast<int>(i));
        stage->loadAfternoonActivities();
        stage->sortActivities();
        stage->setVisible(true);
        stage->activate();
        activity = stage->schoolHotAirActivity;
        activity->turnOn();
        director->stepFrames(180);
    }
    ~HotAirScene() {
        engine::Director::destroyInstance();
        app.reset();
        GameLayer::resetActivityCreators();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
    }
};

void BM_HotAirFrameResting(benchmark::State& state) {
    HotAirScene scene;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->stepFrame();
    state.counters["links"] = scene.activity->rope ? scene.activity->rope->numPoints - 1 : 0;
}
BENCHMARK(BM_HotAirFrameResting)->Unit(benchmark::kMicrosecond);

void BM_HotAirFramePumping(benchmark::State& state) {
    HotAirScene scene;
    engine::Director* director = engine::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 40 == 0) scene.activity->balloon->inflate();
        director->stepFrame();
    }
}
BENCHMARK(BM_HotAirFramePumping)->Unit(benchmark::kMicrosecond);

void BM_HoseStep(benchmark::State& state) {
    HotAirScene scene;
    VRope* rope = scene.activity->rope;
    for (auto _ : state) rope->update(1.0f / 60.0f);
    state.counters["links"] = rope ? rope->numPoints - 1 : 0;
}
BENCHMARK(BM_HoseStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
