// The bath's frame, the heaviest of the day: two water surfaces of 200 spring columns each (their
// simulation runs as they are drawn), the shower on its limit joint, the floating toy, five rising
// bubbles, the monster, and the physics world's step, all through one director frame with the
// null renderer (every visit and draw runs; nothing is shown). Times per frame, in microseconds.
//
//   resting     the bath on, nobody touching it
//   showering   the shower held and swung to and fro each frame, washing over twenty foam blobs
//
// Goal: at most 2 % of a 60 Hz frame (333 us) on one core. Run with GOBBLETON_ASSETS pointing at
// the generated pack (e.g. build/release/assets).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/activities/ActivityBathtub.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/WaterColumn.h"
#include "game/foundation/effects/WaterNode.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Shower.h"
#include "game/objects/Soap.h"

using namespace engine;

namespace {

struct Bath {
    std::unique_ptr<Application> app;
    std::unique_ptr<Renderer> renderer;
    ActivityBathtub* bath = nullptr;
    Monster* monster = nullptr;

    Bath() {
        setLogToStderr(false);
        CustomGlobals::canvasSize = {1920, 1080};
        CustomGlobals::visibleSize = {1920, 1080};
        CustomGlobals::deviceScaleFactor = 1.0f;
        CustomGlobals::isMusicOn = false;
        ContextManager::selectedDay = 0;

        ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        const std::filesystem::path writable = std::filesystem::temp_directory_path() / "gobbleton_bench_bath";
        std::filesystem::create_directories(writable);
        config.writableDirectory = writable.string() + "/";
        app = std::make_unique<Application>(config);
        CustomGlobals::initResources();
        GameLayer::resetActivityCreators();

        Director* director = Director::getInstance();
        director->runWithScene(GameScene::createScene());
        director->stepFrame();
        GameLayer* stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);

        std::minstd_rand shuffle = ContextManager::makeShuffleEngine();
        ContextManager::plannedDays.assign(ContextManager::numberOfDayTypes, {});
        ContextManager::currentActivityIndex.assign(ContextManager::numberOfDayTypes, 0);
        ContextManager::plannedDays[0] = ContextManager::planFor(0, shuffle);
        ContextManager::numberOfAfternoonActivities = ContextManager::afternoonActivitiesFor(0);
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        for (size_t k = 0; k < plan.size(); ++k) {
            if (plan[k] == Activity::Bathtub) ContextManager::setCurrentActivityIndex(static_cast<int>(k));
        }
        stage->loadEveningActivities();
        stage->sortActivities();
        bath = stage->bathtubActivity;
        stage->activate();
        bath->turnOn();

        renderer = Renderer::createNull();
        director->setRenderer(renderer.get());
        for (int k = 0; k < 180; ++k) director->stepFrame();
    }
    ~Bath() {
        Director::getInstance()->setRenderer(nullptr);
        Director::destroyInstance();
        app.reset();
        GameLayer::resetActivityCreators();
        SpriteFrameCache::resetShared();
    }
};

void BM_BathFrameResting(benchmark::State& state) {
    Bath scene;
    Director* director = Director::getInstance();
    float travelled = 0;
    float last = scene.bath->frontWater->columns[0]->height;
    for (auto _ : state) {
        director->stepFrame();
        const float now = scene.bath->frontWater->columns[0]->height;
        travelled += std::fabs(now - last);
        last = now;
    }
    // How far the front surface's first column moved per frame: the waves were simulated.
    state.counters["wave"] = benchmark::Counter(travelled, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BathFrameResting)->Unit(benchmark::kMicrosecond);

void BM_BathFrameShowering(benchmark::State& state) {
    Bath scene;
    Director* director = Director::getInstance();
    // Twenty foam blobs on the far side of the body, outside the shower's reach: every frame walks
    // them all and none is washed away.
    const Vec2 centre = scene.monster->getParent()->convertToWorldSpace(scene.monster->getPosition());
    for (int k = 0; k < 20; ++k) {
        scene.bath->soap->addFoam(scene.bath->convertToNodeSpace(
            {centre.x + 150 + static_cast<float>(k % 5) * 20, centre.y - 200 + static_cast<float>(k) * 12}));
    }
    const Vec2 head =
        scene.bath->shower->head->getParent()->convertToWorldSpace(scene.bath->shower->head->getPosition()) +
        Vec2{0, -20};
    EventDispatcher& dispatcher = director->getEventDispatcher();
    dispatcher.dispatchTouch(TouchPhase::Began, 1, head);
    int frame = 0;
    for (auto _ : state) {
        const float swing = static_cast<float>(frame++ % 60) / 60.0f;
        dispatcher.dispatchTouch(TouchPhase::Moved, 1, {head.x - 560 + 200 * swing, head.y});
        director->stepFrame();
    }
    state.counters["held"] = scene.bath->shower->isDragging ? 1 : 0;
    int foam = 0;
    for (const Node* child : scene.monster->body->getChildren()) foam += child->getName() == Soap::foamName;
    state.counters["foam"] = foam;
    dispatcher.dispatchTouch(TouchPhase::Ended, 1, head);
}
BENCHMARK(BM_BathFrameShowering)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
