// What labels and particle systems cost the engine itself, on the null device (no GL driver):
//   label_set_string      a score label changing its text every frame (layout of known glyphs)
//   label_frame           frames of 50 labels whose text does not change (cached quads)
//   particles_frame       frames of a scene with 8 systems of 500 particles each (update + draw)
// Reported per frame (or per setString); items/s counts labels or particles.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A director with a null renderer and a running scene, torn down after the benchmark.
class Stage {
public:
    Stage() {
        setLogToStderr(false);
        Director::destroyInstance();
        renderer_ = Renderer::createNull();
        Director* director = Director::getInstance();
        director->setFrameSize({1920, 1080});
        director->setDesignResolutionSize({1920, 1080}, ResolutionPolicy::ShowAll);
        director->setRenderer(renderer_.get());
        scene_ = Scene::create();
        director->runWithScene(scene_);
    }
    ~Stage() {
        Director::getInstance()->setRenderer(nullptr);
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        FontAtlasCache::resetShared();
    }
    Scene* scene() const { return scene_; }
    void frame() { Director::getInstance()->stepFrame(); }

private:
    std::unique_ptr<Renderer> renderer_;
    Scene* scene_ = nullptr;
};

void labelSetString(benchmark::State& state) {
    Stage stage;
    Label* label = Label::createWithSystemFont("0", "Arial", 150);
    stage.scene()->addChild(label);
    const std::string texts[] = {"0", "12", "345", "1000", "999", "86"};
    for (const std::string& text : texts) label->setString(text);  // every glyph known from here on
    size_t i = 0;
    for (auto _ : state) {
        label->setString(texts[i++ % 6]);
        benchmark::DoNotOptimize(label->getQuadCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(labelSetString)->Name("label_set_string");

void labelFrame(benchmark::State& state) {
    Stage stage;
    for (int i = 0; i < 50; ++i) {
        Label* label = Label::createWithSystemFont("Score " + std::to_string(i), "Arial", 40);
        label->setPosition(static_cast<float>(100 + (i % 10) * 170), static_cast<float>(100 + (i / 10) * 180));
        stage.scene()->addChild(label);
    }
    stage.frame();
    for (auto _ : state) stage.frame();
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(labelFrame)->Name("label_frame");

void particlesFrame(benchmark::State& state) {
    Stage stage;
    ParticleConfig config;
    config.maxParticles = 500;
    config.lifespan = 1;
    config.lifespanVariance = 0.3f;
    config.speed = 200;
    config.speedVariance = 50;
    config.angleVariance = 180;
    config.gravity = Vec2{0, -300};
    config.startSize = 20;
    config.endSize = 5;
    config.startSpinVariance = 180;
    for (int i = 0; i < 8; ++i) {
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setPosition(static_cast<float>(200 + i * 200), 540);
        system->setPositionType(i % 2 ? ParticleSystem::PositionType::Free : ParticleSystem::PositionType::Grouped);
        stage.scene()->addChild(system);
    }
    for (int i = 0; i < 120; ++i) stage.frame();  // the pools fill up
    for (auto _ : state) stage.frame();
    state.SetItemsProcessed(state.iterations() * 8 * 500);
}
BENCHMARK(particlesFrame)->Name("particles_frame");

}  // namespace

BENCHMARK_MAIN();
