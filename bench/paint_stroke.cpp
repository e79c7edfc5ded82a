// The painting outing's stroke: the dabs a moving finger stamps into the canvas's render texture
// in one frame, and the whole frame that draws them. A fast finger at 60 Hz moves about 40 points
// a frame (2400 points a second), which stamps 40 dabs.
//
//   stamp/null   the stamping of one 40-point segment through the null device (the engine's and
//                the game's own cost: dabs placed, tinted, queued, sorted and batched)
//   frame/null   a whole director frame of the painting activity with one such segment
//   frame/gl     the same through OpenGL ES on the headless EGL surface (llvmpipe here: a software
//                rasterizer's figure, for regressions)
//
// Run with GOBBLETON_ASSETS pointing at the generated pack (build/release/assets).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/day/activities/ActivityMuseumPaint.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/WhiteBoard.h"

namespace {

struct Easel {
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::Renderer> nullRenderer;
    ActivityMuseumPaint* painting = nullptr;
    float x = 200;

    explicit Easel(bool gl) {
        engine::setLogToStderr(false);
        engine::ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        app = std::make_unique<engine::Application>(config);
        if (gl) {
            app->createView("Gobbleton");
        } else {
            nullRenderer = engine::Renderer::createNull();
            engine::Director::getInstance()->setRenderer(nullRenderer.get());
        }
        CustomGlobals::initResolutionSize(nullptr);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("buttons.plist");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("paint1.plist");

        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        painting = ActivityMuseumPaint::create();
        scene->addChild(painting);
        painting->setPosition(0, 0);
        painting->load();
        painting->currentColor = {1, 0.5f, 0, 1};
        engine::Director::getInstance()->stepFrames(2);
    }
    ~Easel() {
        engine::Director::destroyInstance();
        app.reset();
    }

    // One 40-point segment along a row, wrapping before the right edge.
    void stroke() {
        if (x > 1700) x = 200;
        painting->whiteBoard->useBrushes({x + 40, 540}, {x, 540});
        x += 40;
    }
};

void stampNull(benchmark::State& state) {
    Easel easel(false);
    for (auto _ : state) easel.stroke();
}

void frame(benchmark::State& state, bool gl) {
    Easel easel(gl);
    for (auto _ : state) {
        easel.stroke();
        engine::Director::getInstance()->stepFrames(1);
    }
}

void frameNull(benchmark::State& state) { frame(state, false); }
void frameGl(benchmark::State& state) { frame(state, true); }

}  // namespace

BENCHMARK(stampNull)->Name("stamp/null")->Unit(benchmark::kMicrosecond);
BENCHMARK(frameNull)->Name("frame/null")->Unit(benchmark::kMicrosecond);
BENCHMARK(frameGl)->Name("frame/gl")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
