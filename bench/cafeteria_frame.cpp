// One headless frame of the lunch activity on the real stage (physics step, the belt's actions,
// the sweep, the dishes' mouth tests, the monster's gaze), without drawing, in microseconds.
//
//   belt      the conveyor running with its ten dishes, nothing held
//   carried   a dish carried to and fro under the finger while the monster follows it
//
// Run with GOBBLETON_ASSETS pointing at the generated pack (e.g. build/release/assets).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/activities/ActivityCafeteria.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/CafeteriaFood.h"

using namespace engine;

namespace {

// Owns the application and borrows the lunch activity from the stage. Each benchmark call builds a
// fresh one before its timed loop, so loading and settling stay out of the measured time, and the
// destructor clears the shared director for the next call.
struct Lunch {
    std::unique_ptr<Application> app;
    ActivityCafeteria* lunch = nullptr;

    Lunch() {
        setLogToStderr(false);
        ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = (std::filesystem::temp_directory_path() / "gobbleton_bench_lunch").string() + "/";
        std::filesystem::create_directories(config.writableDirectory);
        app = std::make_unique<Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::initResources();
        for (const char* atlas : {"afternoon4", "afternoon7"})
            SpriteFrameCache::shared().addSpriteFramesWithFile(CustomGlobals::getProfiledResourceName(atlas, "plist"));
        ContextManager::selectedDay = 0;
        Director* director = Director::getInstance();
        director->runWithScene(GameScene::createScene());
        director->stepFrames(1);
        GameLayer* stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        stage->activate();
        stage->monster->init(Monster::generateTwinDefinition(0), true);
        lunch = stage->cafeteriaActivity;
        lunch->load();
        // Lunch becomes the sole entry, so index 0 must select it; the day's plan is not
        // consulted.
        stage->activities = {lunch};
        stage->currentActivity = 0;
        lunch->setPosition(0, 0);
        lunch->prepare();
        lunch->turnOn();
        // Ninety untimed frames let the belt get going before anything is measured or dishOnScreen
        // looks for a dish.
        director->stepFrames(90);
    }
    ~Lunch() {
        // The order matters: the scene goes first, then the pool releases what is still pending,
        // and both happen while the application exists.
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        app.reset();
        setLogToStderr(true);
    }
    // Returns the first dish in child order whose x lies strictly between 500 and 1200 in the
    // activity's own coordinates, or null when none is there, which callers must check.
    CafeteriaFood* dishOnScreen() const {
        for (Node* child : lunch->getChildren()) {
            auto* dish = dynamic_cast<CafeteriaFood*>(child);
            if (dish && dish->getPositionX() > 500 && dish->getPositionX() < 1200) return dish;
        }
        return nullptr;
    }
};

void BM_CafeteriaFrame_Belt(benchmark::State& state) {
    Lunch lunch;
    for (auto _ : state) Director::getInstance()->stepFrame();
    int onBelt = 0;
    // Each comparison adds 0 or 1; the count is taken once, after the timing ends.
    for (Node* child : lunch.lunch->getChildren()) onBelt += child->getName() == "food";
    state.counters["dishes"] = onBelt;
}
BENCHMARK(BM_CafeteriaFrame_Belt)->Unit(benchmark::kMicrosecond);

void BM_CafeteriaFrame_Carried(benchmark::State& state) {
    Lunch lunch;
    CafeteriaFood* dish = lunch.dishOnScreen();
    if (!dish) {
        state.SkipWithError("no dish on screen");
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance()->getEventDispatcher();
    // Taken once, before the touch: the whole path is relative to this fixed point, not to the
    // moving dish.
    const Vec2 start = dish->centreInWorld();
    dispatcher.dispatchTouch(TouchPhase::Began, 0, start);
    int frame = 0;
    for (auto _ : state) {
        // The finger runs round an ellipse, one lap in about 126 frames (2π / 0.05). Its offset
        // from the start spans -300 to 300 in x and 100 to 500 in y; frame 1 gives t = 0.05 and
        // jumps to about (15, 500).
        const float t = 0.05f * static_cast<float>(++frame);
        dispatcher.dispatchTouch(TouchPhase::Moved, 0, start + Vec2{300 * std::sin(t), 300 + 200 * std::cos(t)});
        Director::getInstance()->stepFrame();
    }
    // Ends the same touch id 0 while the scene still exists, since Lunch is destroyed on return.
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, start);
}
BENCHMARK(BM_CafeteriaFrame_Carried)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
