// A drawn activity frame, headless: a background picture, the monster's parts, sixty props from a
// part of the day's sheet (a third of them moving every frame) and the shared buttons, full art on
// a 1920x1080 headless EGL surface. Three ways:
//   gl_every_frame   every frame through OpenGL ES 2 (llvmpipe here), read back: what a headless
//                    run cost before (kept as the rasterizer's regression figure)
//   captured_only    the runner's headless mode: frames no shot reads run on the null device
//   null_device      a renderer over the null device only
// Reported: the frame's wall time and `realtime_x`, how many times faster than 60 frames a second.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

enum class Mode { GlEveryFrame, CapturedOnly, NullDevice };

const char* const kProps[] = {"lunch_papercup.png", "lunch_water1.png", "lunch_water5.png", "lunch_water9.png"};
const char* const kMonster[] = {"body1.png", "ant1_1.png", "cheek1.png"};

void headlessFrame(benchmark::State& state, Mode mode) {
    setLogToStderr(false);
    constexpr int W = 1920, H = 1080;
    auto renderer = mode == Mode::NullDevice ? Renderer::createNull() : Renderer::createHeadless(W, H);
    if (mode == Mode::NullDevice) renderer->setView({W, H}, Rect{0, 0, W, H});
    if (mode != Mode::NullDevice && renderer->isNull()) {
        state.SkipWithError("no headless OpenGL ES 2");
        return;
    }
    renderer->setDrawOnlyCapturedFrames(mode == Mode::CapturedOnly);
    std::vector<std::string> previousPaths = FileUtils::shared().searchPaths();
    FileUtils::shared().setSearchPaths({GOBBLETON_BENCH_ASSETS});
    Director* director = Director::getInstance();
    director->setFrameSize({W, H});
    director->setDesignResolutionSize({W, H}, ResolutionPolicy::ShowAll);
    director->setRenderer(renderer.get());
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (const char* atlas : {"body.plist", "buttons.plist", "afternoon7.plist"})
        SpriteFrameCache::shared().addSpriteFramesWithFile(atlas);

    Sprite* background = Sprite::create("breakfast_background.png");
    background->setPosition(W / 2.f, H / 2.f);
    scene->addChild(background);
    for (int i = 0; i < 3; ++i) {
        Sprite* part = Sprite::createWithSpriteFrameName(kMonster[i]);
        part->setPosition(960, 500.f + 150.f * i);
        scene->addChild(part);
    }
    std::vector<Sprite*> moving;
    for (int i = 0; i < 60; ++i) {
        Sprite* prop = Sprite::createWithSpriteFrameName(kProps[i % 4]);
        prop->setPosition(100.f + 29.f * i, 200.f + 11.f * (i % 7));
        prop->setScale(0.5f);
        scene->addChild(prop);
        if (i % 3 == 0) moving.push_back(prop);
    }
    Image probe;
    director->stepFrame();  // uploads
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->setPosition(100.f + 29.f * (3 * i) + (frame % 40), 300.f + 5.f * (frame % 13));
        director->stepFrame();
        if (mode == Mode::GlEveryFrame) renderer->readPixels(Rect{0, 0, 1, 1}, probe);
        ++frame;
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getStats().drawCalls);
    state.counters["quads"] = static_cast<double>(renderer->getStats().quads);
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    director->setRenderer(nullptr);
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    SpriteFrameCache::resetShared();
    TextureCache::resetShared();
    FileUtils::shared().setSearchPaths(previousPaths);
    renderer.reset();
}

BENCHMARK_CAPTURE(headlessFrame, gl_every_frame, Mode::GlEveryFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(headlessFrame, captured_only, Mode::CapturedOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(headlessFrame, null_device, Mode::NullDevice)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
