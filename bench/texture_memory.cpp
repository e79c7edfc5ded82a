// The texture memory of the asset pack as the stage's loaders keep it: the RGBA bytes of every sheet
// the frame cache holds that holds its pixels, after start-up (the shared sheets), after each part of the day of each kind,
// the peak over one day of each kind, and the peak over three days of different kinds in one run.
// Both art profiles. "One day" is a run that plays one day (the worst kind is reported); "three
// days" the worst order of three days of different kinds in one run. The real loaders run
// (CustomGlobals' shared sheets, GameLayer's part loaders) with no activities in the stage, so only
// the sheets count. Reported as counters in MiB; the run takes one iteration (what it measures is
// the pack, not a time).
//
// BM_TextureMemoryDays plays the whole days with every activity: the game scene runs headless,
// the stage's real loaders load each part of the day (its sheets and all its activities, which
// read their own images), and the bytes of every texture in the texture cache that holds its pixels
// (atlas pages and single images alike; a sheet kept in the frame cache that no sprite shows gives
// them up, see engine/render/IdleTextures.h) are sampled after each part is loaded, the way the curtain does it
// (unload the part, load the next, place it), and again once the curtain has dropped the textures
// nothing uses any more. Nine days in a row: school, farm, museum, twice more. Counters: each day
// kind's peak over its three days, and over its first (school the first day of the run, farm the
// second, museum the third); the growth from one day of a kind to the next of the same kind
// (the texture bytes when it ends): growth1 from the first to the second (the first day of a kind
// leaves the sheets that no loader removes, once), growth2 from the second to the third, which
// must be 0.
//
//     bench_texture_memory --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/day/GameScene.h"
#include "game/monster/Monster.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MenuLayer.h"
#include "game/menus/MenuMonstersLayer.h"

namespace {

double mib(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

double sheets() { return mib(engine::SpriteFrameCache::shared().atlasTextureBytes()); }

struct Writable {
    Writable() {
        std::string pattern = "/tmp/gobbleton-bench-XXXXXX";
        path = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
    }
    ~Writable() {
        std::error_code error;
        if (path != "/tmp") std::filesystem::remove_all(path, error);
    }
    std::string path;
};

const char* const kDayNames[] = {"school", "farm", "museum"};
const char* const kPartNames[] = {"morning", "afternoon", "evening"};

// One run of the game's loaders: start-up, then the days given, each part in order. Answers the
// largest sheet memory seen after start-up; with `counters`, each part's figure goes there too.
double runDays(float scale, const std::vector<int>& days, benchmark::State* counters) {
    Writable writable;
    engine::ApplicationConfig config;
    config.headless = true;
    config.scale = scale;
    config.assetsDirectory = GOBBLETON_BENCH_ASSETS;
    config.writableDirectory = writable.path;
    auto app = std::make_unique<engine::Application>(config);
    CustomGlobals::initResolutionSize(nullptr);
    for (int k = 0; k < Activity::numberOfActivities; ++k)
        GameLayer::setActivityCreator(static_cast<Activity::Activities>(k), nullptr);

    CustomGlobals::initResources();
    double peak = sheets();
    if (counters) {
        counters->counters["startup_MiB"] = peak;
        const size_t count = engine::SpriteFrameCache::shared().atlasTextureCount();
        counters->counters["startup_sheets"] = static_cast<double>(count);
    }
    {
        engine::RefPtr<GameLayer> stage = GameLayer::create();
        for (int day : days) {
            ContextManager::selectedDay = day;
            ContextManager::prepareTheDay();
            for (int part = 0; part < 3; ++part) {
                stage->unloadActivities();
                if (part == 0) stage->loadMorningActivities();
                if (part == 1) stage->loadAfternoonActivities();
                if (part == 2) stage->loadEveningActivities();
                engine::AutoreleasePool::current().drain();
                const double now = sheets();
                if (counters) counters->counters[std::string(kDayNames[day]) + "_" + kPartNames[part] + "_MiB"] = now;
                peak = std::max(peak, now);
            }
        }
    }
    app.reset();
    GameLayer::resetActivityCreators();
    engine::PhysicsShapeCache::getInstance().removeAllShapes();
    ContextManager::plannedDays.clear();
    ContextManager::currentActivityIndex.clear();
    ContextManager::selectedDay = 0;
    return peak;
}

void BM_TextureMemory(benchmark::State& state) {
    const float scale = state.range(0) == 0 ? 1.0f : 0.5f;
    engine::setLogToStderr(false);
    for (auto _ : state) {
        // One day of each kind, each in a run of its own (the parts' figures come from these).
        double oneDay = 0;
        for (int day = 0; day < 3; ++day) {
            double peak = runDays(scale, {day}, &state);
            state.counters[std::string(kDayNames[day]) + "_day_peak_MiB"] = peak;
            oneDay = std::max(oneDay, peak);
        }
        state.counters["one_day_peak_MiB"] = oneDay;
        // Three days of different kinds in one run, in every order: sheets a day leaves loaded stay.
        std::vector<int> order = {0, 1, 2};
        double threeDays = 0;
        do {
            threeDays = std::max(threeDays, runDays(scale, order, nullptr));
        } while (std::next_permutation(order.begin(), order.end()));
        state.counters["three_days_peak_MiB"] = threeDays;
    }
    state.SetLabel(scale == 1.0f ? "full art" : "_sd art");
}
BENCHMARK(BM_TextureMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

double textures() { return mib(engine::TextureCache::shared().textureBytes()); }

void BM_TextureMemoryDays(benchmark::State& state) {
    const float scale = state.range(0) == 0 ? 1.0f : 0.5f;
    engine::setLogToStderr(false);
    for (auto _ : state) {
        Writable writable;
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        config.assetsDirectory = GOBBLETON_BENCH_ASSETS;
        config.writableDirectory = writable.path;
        auto app = std::make_unique<engine::Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::isMusicOn = false;
        GameLayer::resetActivityCreators();
        CustomGlobals::initResources();
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(GameScene::createScene());
        director->stepFrames(2);
        GameLayer* stage = GameScene::sharedInstance()->gameLayer;
        // The menus are hidden while the day plays, as the curtain leaves them.
        GameScene::sharedInstance()->menuLayer->setVisible(false);
        GameScene::sharedInstance()->menuMonstersLayer->setVisible(false);
        stage->setVisible(true);
        stage->monster->init(Monster::generateTwinDefinition(0), true);
        state.counters["startup_MiB"] = textures();

        const int days[] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
        double peaks[3] = {0, 0, 0};
        double firstPeaks[3] = {0, 0, 0};
        double ended[9] = {};
        for (int n = 0; n < 9; ++n) {
            const int day = days[n];
            ContextManager::selectedDay = day;
            ContextManager::prepareTheDay();
            const int afternoon = ContextManager::afternoonActivitiesFor(day);
            const int firsts[] = {0, ContextManager::morningActivities,
                                  ContextManager::morningActivities + afternoon};
            for (int part = 0; part < 3; ++part) {
                ContextManager::setCurrentActivityIndex(firsts[part]);
                stage->monster->reset();
                stage->unloadActivities();
                if (part == 0) stage->loadMorningActivities();
                if (part == 1) stage->loadAfternoonActivities();
                if (part == 2) stage->loadEveningActivities();
                stage->sortActivities();
                // The curtain loads inside a frame, whose end lets the old part's last nodes go.
                engine::AutoreleasePool::current().drain();
                director->stepFrames(2);
                peaks[day] = std::max(peaks[day], textures());
                engine::TextureCache::shared().removeUnusedTextures();
                director->stepFrames(1);
                peaks[day] = std::max(peaks[day], textures());
                if (n == day) firstPeaks[day] = peaks[day];
            }
            ended[n] = textures();
            // The night: the day is over and the next one starts from its first activity.
            ContextManager::resetCurrentDay();
        }
        for (int day = 0; day < 3; ++day) {
            state.counters[std::string(kDayNames[day]) + "_peak_MiB"] = peaks[day];
            state.counters[std::string(kDayNames[day]) + "_first_day_peak_MiB"] = firstPeaks[day];
            state.counters[std::string(kDayNames[day]) + "_growth1_MiB"] = ended[day + 3] - ended[day];
            state.counters[std::string(kDayNames[day]) + "_growth2_MiB"] = ended[day + 6] - ended[day + 3];
        }
        state.counters["peak_MiB"] = std::max({peaks[0], peaks[1], peaks[2]});

        stage->unloadActivities();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        app.reset();
        GameLayer::resetActivityCreators();
        engine::SpriteFrameCache::resetShared();
        engine::TextureCache::resetShared();
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
    }
    state.SetLabel(scale == 1.0f ? "full art" : "_sd art");
}
BENCHMARK(BM_TextureMemoryDays)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
