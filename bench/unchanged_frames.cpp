// What a frame costs when its picture does not change, against drawing it anyway. The game is
// launched as the desktop runner launches it (the real start hook), headless through OpenGL ES 2
// on EGL (Mesa's llvmpipe here, the rasteriser a window gets through SDL's offscreen driver too),
// every frame going to the device as in a window. Two screens:
//
//   main_menu   the main menu after the logos and the fade: static
//   wake_up     the first activity of a school day (school button, first monster): the sleeping
//               monster breathes, every frame changes
//
// Each iteration runs a block of frames with unchanged frames left undrawn (ours), then the same
// number drawn every time (the reference, Renderer::setSkipUnchangedFrames(false)), interleaved,
// and reports per side the process CPU time per frame (every thread: the rasteriser's too), the
// wall time per frame, and `*_core_pct`, the share of one core that 60 such frames a second take.
// Goals: main_menu ours at most 10 % of one core; wake_up ours the same as the reference
// (`ours_over_reference` about 1). The first frame after each switch (the one that draws the menu
// again) is not timed: at rest a window draws it once.
//
//     bench_unchanged_frames --benchmark_repetitions=3

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/day/ContextManager.h"
#include "game/foundation/AppDelegate.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MonsterButton.h"
#include "game/objects/DraggableObject.h"

using namespace engine;

namespace {

enum class Screen { MainMenu, WakeUp };

constexpr int blockFrames = 120;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game from its start hook to the screen, headless with every frame going to OpenGL.
struct Game {
    std::unique_ptr<Application> app;
    std::string error;

    explicit Game(Screen screen) {
        setLogToStderr(false);
        resetShared();
        ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : GOBBLETON_BENCH_ASSETS;
        const std::filesystem::path writable = std::filesystem::temp_directory_path() / "gobbleton_bench_unchanged";
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
        config.writableDirectory = writable.string() + "/";
        app = std::make_unique<Application>(config);
        app->setDelegate(createApplicationDelegate());
        if (!app->launch()) {
            error = "the game did not launch";
            return;
        }
        Renderer* renderer = app->getRenderer();
        if (!renderer || renderer->isNull()) {
            error = "no headless OpenGL ES 2";
            return;
        }
        seconds(5.5);  // the two logos and the fade into the main menu
        if (screen == Screen::WakeUp) {
            tap({326, 410});  // the school day
            seconds(0.8);
            tap({134, 778});  // the first monster
            seconds(6.0);     // the curtain, the wake-up's entry
        }
    }
    ~Game() {
        app.reset();
        PhysicsShapeCache::getInstance().removeAllShapes();
        resetShared();
    }

    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) app->stepFrame();
    }
    void tap(Vec2 at) {
        EventDispatcher& dispatcher = app->getDirector().getEventDispatcher();
        dispatcher.dispatchTouch(TouchPhase::Began, 0, at);
        dispatcher.dispatchTouch(TouchPhase::Ended, 0, at);
    }
    // The game's shared state as the library loads it, for the next launch in this process.
    static void resetShared() {
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
        CustomGlobals::musicId = AudioEngine::InvalidId;
        CustomGlobals::fadeingMusicId = AudioEngine::InvalidId;
        MonsterButton::isEasterEggUnlocked = false;
        DraggableObject::draggingLock.clear();
    }
};

struct Side {
    double cpu = 0, wall = 0;
    int frames = 0;
};

// One block of frames, the surface read back at its end so that the rasteriser has finished.
void block(Game& game, bool skipping, Side& side) {
    Renderer& renderer = *game.app->getRenderer();
    Image probe;
    renderer.setSkipUnchangedFrames(skipping);
    game.app->stepFrame();  // drawn once whichever side it is
    renderer.readPixels(Rect{0, 0, 1, 1}, probe);
    const double cpu = processSeconds(), wall = wallSeconds();
    for (int i = 0; i < blockFrames; ++i) game.app->stepFrame();
    renderer.readPixels(Rect{0, 0, 1, 1}, probe);
    side.cpu += processSeconds() - cpu;
    side.wall += wallSeconds() - wall;
    side.frames += blockFrames;
}

void BM_UnchangedFrames(benchmark::State& state, Screen screen) {
    Game game(screen);
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    Side ours, reference;
    uint64_t undrawn = 0;
    for (auto _ : state) {
        const uint64_t before = game.app->getRenderer()->getFramesUnchanged();
        block(game, true, ours);
        undrawn += game.app->getRenderer()->getFramesUnchanged() - before;
        block(game, false, reference);
    }
    auto corePercent = [](const Side& s) { return 100.0 * s.cpu / (s.frames / 60.0); };
    auto microsPerFrame = [](double seconds, int frames) { return 1e6 * seconds / frames; };
    state.counters["ours_core_pct"] = corePercent(ours);
    state.counters["reference_core_pct"] = corePercent(reference);
    state.counters["ours_over_reference"] = ours.cpu / reference.cpu;
    state.counters["ours_cpu_us"] = microsPerFrame(ours.cpu, ours.frames);
    state.counters["reference_cpu_us"] = microsPerFrame(reference.cpu, reference.frames);
    state.counters["ours_wall_us"] = microsPerFrame(ours.wall, ours.frames);
    state.counters["reference_wall_us"] = microsPerFrame(reference.wall, reference.frames);
    state.counters["ours_undrawn_pct"] = 100.0 * static_cast<double>(undrawn) / ours.frames;
}

BENCHMARK_CAPTURE(BM_UnchangedFrames, main_menu, Screen::MainMenu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_UnchangedFrames, wake_up, Screen::WakeUp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
