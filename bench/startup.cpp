// Start-up to the first frame. Two measures, each in both art profiles:
//   BM_SharedSheetsFirstFrame: the ten shared sheets loaded as the game loads them at start-up (one
//     addSpriteFramesWithFile each), then one frame through OpenGL ES 2 on headless EGL drawing a
//     sprite of every sheet (so every sheet is decoded and uploaded), read back; with the decoding
//     threads (async) and without them (serial, the old path).
//   BM_MusicAtStartUp: a window's start-up loading of the shared sounds on the SDL2_mixer backend
//     (SDL's dummy driver), music tracks streamed (the default) or decoded whole as before.
//   BM_RunnerFirstFrame: the whole `gobbleton --headless --frames 1` process, wall clock from the
//     start to its exit (settings, audio, the first scene and its frame, shutting down).
//
//     bench_startup --benchmark_min_time=2

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/sdl/SdlAudioBackend.h"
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
#include "game/foundation/CustomGlobals.h"

using namespace engine;

namespace {

void BM_SharedSheetsFirstFrame(benchmark::State& state) {
    const bool sd = state.range(0) == 1;
    const bool async = state.range(1) == 1;
    const int width = sd ? 960 : 1920, height = sd ? 540 : 1080;
    setLogToStderr(false);
    auto renderer = Renderer::createHeadless(width, height);
    if (!renderer || renderer->isNull()) {
        state.SkipWithError("no headless OpenGL ES 2");
        return;
    }
    std::vector<std::string> previousPaths = FileUtils::shared().searchPaths();
    FileUtils::shared().setSearchPaths({GOBBLETON_BENCH_ASSETS});
    Image probe;
    for (auto _ : state) {
        Director* director = Director::getInstance();
        director->setFrameSize({float(width), float(height)});
        director->setDesignResolutionSize({float(width), float(height)}, ResolutionPolicy::ShowAll);
        director->setRenderer(renderer.get());
        TextureCache::shared().setAsyncDecoding(async);
        Scene* scene = Scene::create();
        director->runWithScene(scene);

        SpriteFrameCache& frames = SpriteFrameCache::shared();
        for (const char* atlas : CustomGlobals::sharedAtlases)
            frames.addSpriteFramesWithFile(std::string(atlas) + (sd ? "_sd" : "") + ".plist");
        // One sprite per sheet texture, so every sheet is drawn (and uploaded) in the first frame.
        std::vector<Texture2D*> drawn;
        for (const char* atlas : CustomGlobals::sharedAtlases) {
            Texture2D* t = TextureCache::shared().getTextureForKey(std::string(atlas) + (sd ? "_sd" : "") + ".png");
            if (!t) continue;
            Sprite* sprite = Sprite::createWithTexture(t, Rect{0, 0, 8, 8});
            sprite->setPosition(float(20 * drawn.size() + 10), 10);
            scene->addChild(sprite);
            drawn.push_back(t);
        }
        director->stepFrame();
        renderer->readPixels(Rect{0, 0, 1, 1}, probe);
        state.counters["sheets"] = static_cast<double>(drawn.size());

        state.PauseTiming();
        director->setRenderer(nullptr);
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        SpriteFrameCache::resetShared();
        TextureCache::resetShared();
        state.ResumeTiming();
    }
    FileUtils::shared().setSearchPaths(previousPaths);
    state.SetLabel(std::string(sd ? "_sd" : "full") + (async ? ", decoding threads" : ", serial decoding"));
}
BENCHMARK(BM_SharedSheetsFirstFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"sd", "async"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MusicAtStartUp(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setLogToStderr(false);
    SdlAudioBackend::Options options;
    if (!streamed) options.streamLongerThan = -1;
    double decodedBytes = 0;
    for (auto _ : state) {
        SdlAudioBackend backend(options);
        if (!backend.isOpen()) {
            state.SkipWithError("no audio device");
            break;
        }
        decodedBytes = 0;
        for (const char* sound : CustomGlobals::sharedSounds) {
            const std::string path = std::string(GOBBLETON_BENCH_ASSETS) + "/" + sound;
            backend.load(path);
            // 44.1 kHz, 16-bit stereo: what a decoded file holds.
            if (backend.isDecoded(path)) decodedBytes += backend.duration(path) * 44100 * 4;
        }
        state.PauseTiming();
        backend.shutdown();
        state.ResumeTiming();
    }
    state.counters["decoded_MiB"] = decodedBytes / (1024.0 * 1024.0);
    state.SetLabel(streamed ? "tracks streamed" : "tracks decoded whole");
}
BENCHMARK(BM_MusicAtStartUp)->Arg(0)->Arg(1)->ArgName("streamed")->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef GOBBLETON_BENCH_RUNNER
void BM_RunnerFirstFrame(benchmark::State& state) {
    const bool sd = state.range(0) == 1;
    std::string pattern = "/tmp/gobbleton-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string command = std::string(GOBBLETON_BENCH_RUNNER) + " --headless --frames 1 --scale " +
                                (sd ? "0.5" : "1.0") + " --assets " + GOBBLETON_BENCH_ASSETS + " --writable " +
                                pattern + " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("gobbleton failed");
            break;
        }
    }
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
    state.SetLabel(sd ? "_sd" : "full");
}
BENCHMARK(BM_RunnerFirstFrame)->Arg(0)->Arg(1)->ArgName("sd")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
