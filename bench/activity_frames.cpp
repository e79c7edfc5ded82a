// The frame of each of the 23 activities: game logic, actions, the physics world's step and every
// visit and draw through the null renderer (nothing is shown), one director frame at a time, in
// microseconds. Each activity is set up the way the day reaches it: a plan of its day kind, the
// stage's own loader for its part (sheets and activities), the stage placing it, the activity
// turned on and settled for three seconds.
//
//   BM_ActivityFrame/<kind>/resting       nobody touching it (its own spawners and timers run)
//   BM_ActivityFrame/<kind>/interacting   a finger on the activity: the first prop that can be
//                                         dragged is held and swung in a circle of 200 points, and
//                                         taken anew every two seconds (a prop eaten, dropped in a
//                                         basket or put away is replaced by the next one); where
//                                         nothing can be dragged, the finger sweeps the screen
//                                         touching down every half second
//
// The in-game bar is switched off after the settle, so the finger never steps the day on.
// Counters: "held" the share of frames a prop was held; "same" 1 when the activity was still the
// one on screen at the end.
//
// Goal: the heaviest activity at most 2 % of a 60 Hz frame (333 us) on one core. Run with
// GOBBLETON_ASSETS pointing at the generated pack (e.g. build/release/assets):
//
//     GOBBLETON_ASSETS=build/release/assets build/release/bench/bench_activity_frames

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/DraggableObject.h"

using namespace engine;

namespace {

using A = Activity::Activities;

// The day kind on which an activity is played (the morning, the evening, the lunch and the
// after-school ones: school).
DayType dayOf(A kind) {
    switch (kind) {
        case A::FarmFruitCatcher:
        case A::FarmApplePie:
        case A::FarmSheep:
        case A::FarmFireFlies:
            return DayType::Farm;
        case A::MuseumFossil:
        case A::MuseumPaint:
        case A::MuseumRocket:
        case A::MuseumPlanetarium:
            return DayType::Museum;
        default:
            return DayType::School;
    }
}

// The first visible prop under `node` that can be dragged, depth first.
DraggableObject* firstDraggable(Node* node) {
    for (Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* prop = dynamic_cast<DraggableObject*>(child); prop && prop->getPhysicsBody()) return prop;
        if (DraggableObject* inner = firstDraggable(child)) return inner;
    }
    return nullptr;
}

struct Stage {
    std::unique_ptr<Application> app;
    std::unique_ptr<Renderer> renderer;
    GameLayer* stage = nullptr;
    Activity* activity = nullptr;
    std::string error;

    explicit Stage(A kind) {
        setLogToStderr(false);
        DraggableObject::draggingLock.clear();
        CustomGlobals::isMusicOn = false;
        ContextManager::selectedDay = static_cast<int>(dayOf(kind));

        ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : GOBBLETON_BENCH_ASSETS;
        const std::filesystem::path writable = std::filesystem::temp_directory_path() / "gobbleton_bench_activities";
        std::filesystem::create_directories(writable);
        config.writableDirectory = writable.string() + "/";
        app = std::make_unique<Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::initResources();
        GameLayer::resetActivityCreators();

        Director* director = Director::getInstance();
        director->runWithScene(GameScene::createScene());
        director->stepFrame();
        stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        stage->monster->init(Monster::generateTwinDefinition(0), true);

        const int day = ContextManager::selectedDay;
        std::minstd_rand shuffle = ContextManager::makeShuffleEngine();
        ContextManager::plannedDays.assign(ContextManager::numberOfDayTypes, {});
        ContextManager::currentActivityIndex.assign(ContextManager::numberOfDayTypes, 0);
        ContextManager::plannedDays[static_cast<size_t>(day)] = ContextManager::planFor(day, shuffle);
        ContextManager::numberOfAfternoonActivities = ContextManager::afternoonActivitiesFor(day);
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        int index = -1;
        // The first place in the plan (the evening's teeth for the brushing would do as well).
        for (size_t k = 0; k < plan.size() && index < 0; ++k)
            if (plan[k] == kind) index = static_cast<int>(k);
        if (index < 0) {
            error = "not in the plan";
            return;
        }
        ContextManager::setCurrentActivityIndex(index);
        switch (ContextManager::currentDayPart()) {
            case DayPart::Morning: stage->loadMorningActivities(); break;
            case DayPart::Afternoon: stage->loadAfternoonActivities(); break;
            default: stage->loadEveningActivities(); break;
        }
        stage->sortActivities();
        activity = stage->getCurrentActivity();
        if (!activity || activity != stage->activityOfType(kind)) {
            error = "not on screen";
            return;
        }
        stage->activate();
        activity->turnOn();

        renderer = Renderer::createNull();
        director->setRenderer(renderer.get());
        for (int k = 0; k < 180; ++k) director->stepFrame();
        if (stage->menuGameLayer) stage->menuGameLayer->deactivate();
    }
    ~Stage() {
        DraggableObject::draggingLock.clear();
        Director::getInstance()->setRenderer(nullptr);
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        app.reset();
        GameLayer::resetActivityCreators();
        SpriteFrameCache::resetShared();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
    }
};

Vec2 worldOf(const Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

void BM_ActivityFrame(benchmark::State& state, A kind, bool interacting) {
    Stage scene(kind);
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    Director* director = Director::getInstance();
    EventDispatcher& dispatcher = director->getEventDispatcher();
    const float radius = 200 * CustomGlobals::deviceScaleFactor;
    const Size canvas = CustomGlobals::canvasSize;

    int frame = 0;
    int heldFrames = 0;
    bool down = false;
    Vec2 centre{0.5f * canvas.width, 0.5f * canvas.height};
    bool sweeping = false;
    for (auto _ : state) {
        if (interacting) {
            const int phase = frame % 120;
            if (phase == 0) {
                if (down) dispatcher.dispatchTouch(TouchPhase::Ended, 1, centre);
                DraggableObject* prop = firstDraggable(scene.activity);
                sweeping = prop == nullptr;
                centre = prop ? worldOf(prop) : Vec2{0.5f * canvas.width, 0.5f * canvas.height};
                dispatcher.dispatchTouch(TouchPhase::Began, 1, centre);
                down = true;
            } else if (sweeping && phase % 30 == 0) {
                const Vec2 at{canvas.width * (0.2f + 0.6f * static_cast<float>(phase) / 120.0f), 0.4f * canvas.height};
                dispatcher.dispatchTouch(TouchPhase::Ended, 1, centre);
                dispatcher.dispatchTouch(TouchPhase::Began, 1, at);
            } else {
                const float angle = 2 * 3.14159265f * static_cast<float>(phase) / 120.0f;
                dispatcher.dispatchTouch(TouchPhase::Moved, 1,
                                         centre + Vec2{radius * std::sin(angle), radius * (std::cos(angle) - 1)});
            }
            heldFrames += DraggableObject::draggingLock.isSet() ? 1 : 0;
        }
        director->stepFrame();
        ++frame;
    }
    if (down) dispatcher.dispatchTouch(TouchPhase::Ended, 1, centre);
    state.counters["held"] = frame > 0 ? static_cast<double>(heldFrames) / frame : 0;
    state.counters["same"] = scene.stage->getCurrentActivity() == scene.activity ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // One named benchmark per activity and mode, e.g. BM_ActivityFrame/Bathtub/interacting.
    for (int kind = 0; kind < Activity::numberOfActivities; ++kind) {
        for (int interacting = 0; interacting < 2; ++interacting) {
            const std::string name = std::string("BM_ActivityFrame/") + Activity::kindName(kind) +
                                     (interacting ? "/interacting" : "/resting");
            benchmark::RegisterBenchmark(name.c_str(), [kind, interacting](benchmark::State& state) {
                BM_ActivityFrame(state, static_cast<A>(kind), interacting != 0);
            })->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
