// 10,000 sprites from one atlas drawn to a 1280x720 offscreen surface: our sprite path (scene
// graph, batching, OpenGL ES 2 through headless EGL) against SDL2's own SDL_Renderer with
// batching on (SDL_HINT_RENDER_BATCHING "1"), with its opengles2 and its software driver, in one
// run, at two sprite sizes (the argument: drawn size in pixels). Each frame ends with a one-pixel
// read-back so the GPU's work is counted (llvmpipe rasterises on other threads: times are
// wall-clock). Reported: sprites per second, and at the end the ratio of ours to each SDL driver.
// Target: ours >= 2x SDL_Renderer.
//
// "static": our sprites keep their transforms (the retained scene graph caches them); "moving":
// every sprite gets a new position each frame, as SDL's immediate calls always do;
// "engine_only" (static) and "engine_only_moving": the same frame on the null device, which is what
// the engine itself costs (scene visit, quads, sorting, batching) without any GL driver; against it,
// "sdlQueue": SDL_Renderer's own cost of queueing the sprites (its calls alone, batched, without
// the flush). At the end, each one's CPU cost a sprite.
//
// Where the time goes: with a GL driver both GL paths end in the same driver. On Mesa's llvmpipe
// (CI and headless runs), its vertex processing, triangle setup and rasterisation take about 95%
// of our frame (perf), so there the ratio against SDL's opengles2 driver measures mostly what
// each path asks of the driver (ours: 4 indexed vertices a sprite, one draw call); engine_only
// shows the engine's own share. Targets for the engine's CPU cost a sprite against SDL_Renderer's
// queueing: at least 4x cheaper static and 3x cheaper moving.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int Width = 1280, Height = 720;
constexpr int SpriteCount = 10000;
constexpr int AtlasSize = 256, Cell = 32, Cells = AtlasSize / Cell;  // 64 frames of 32x32

// The atlas: 64 discs of different colours with soft edges (straight alpha).
Image makeAtlas() {
    Image atlas(AtlasSize, AtlasSize);
    for (int cy = 0; cy < Cells; ++cy) {
        for (int cx = 0; cx < Cells; ++cx) {
            int i = cy * Cells + cx;
            Color4B colour{static_cast<uint8_t>(60 + (i * 37) % 196), static_cast<uint8_t>(60 + (i * 71) % 196),
                           static_cast<uint8_t>(60 + (i * 113) % 196), 255};
            for (int y = 0; y < Cell; ++y) {
                for (int x = 0; x < Cell; ++x) {
                    float d = std::hypot(x + 0.5f - Cell / 2.f, y + 0.5f - Cell / 2.f) / (Cell / 2.f);
                    Color4B c = colour;
                    c.a = d >= 1 ? 0 : static_cast<uint8_t>(255 * std::min(1.f, (1 - d) * 4));
                    atlas.setPixel(cx * Cell + x, cy * Cell + y, c);
                }
            }
        }
    }
    return atlas;
}

struct Placement {
    float x, y, angle;
    int frame;
};

std::vector<Placement> placements() {
    std::minstd_rand random(12345);
    std::uniform_real_distribution<float> px(8, Width - 8), py(8, Height - 8), angle(0, 360);
    std::vector<Placement> out(SpriteCount);
    for (int i = 0; i < SpriteCount; ++i) out[i] = {px(random), py(random), angle(random), i % (Cells * Cells)};
    return out;
}

// Wobble applied to every sprite in the moving cases (the same for both paths).
float wobble(int frame, int i) { return static_cast<float>((frame + i) % 16) - 8.f; }

std::map<std::string, double> spritesPerSecond;

enum class Mode { Static, Moving, EngineOnly, EngineOnlyMoving };

void ours(benchmark::State& state, Mode mode) {
    const float drawnSize = static_cast<float>(state.range(0));
    const bool moving = mode == Mode::Moving || mode == Mode::EngineOnlyMoving;
    const bool engineOnly = mode == Mode::EngineOnly || mode == Mode::EngineOnlyMoving;
    auto renderer = engineOnly ? Renderer::createNull() : Renderer::createHeadless(Width, Height);
    if (engineOnly) renderer->setView({Width, Height}, Rect{0, 0, Width, Height});
    if (renderer->isNull() && !engineOnly) {
        state.SkipWithError("no headless OpenGL ES 2");
        return;
    }
    Director* director = Director::getInstance();
    director->setFrameSize({Width, Height});
    director->setDesignResolutionSize({Width, Height}, ResolutionPolicy::ShowAll);
    director->setRenderer(renderer.get());
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    RefPtr<Texture2D> texture = Texture2D::createWithImage(makeAtlas(), false);
    std::vector<RefPtr<SpriteFrame>> frames;
    for (int i = 0; i < Cells * Cells; ++i)
        frames.emplace_back(SpriteFrame::createWithTexture(
            texture.get(), Rect{float(i % Cells * Cell), float(i / Cells * Cell), float(Cell), float(Cell)}));
    std::vector<Placement> where = placements();
    std::vector<Sprite*> sprites;
    for (const Placement& p : where) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames[p.frame].get());
        sprite->setPosition(p.x, p.y);
        sprite->setRotation(p.angle);
        sprite->setScale(drawnSize / Cell);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    Image probe;
    director->stepFrame();  // uploads
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            for (int i = 0; i < SpriteCount; ++i)
                sprites[i]->setPosition(where[i].x + wobble(frame, i), where[i].y);
        }
        director->stepFrame();
        if (!engineOnly) renderer->readPixels(Rect{0, 0, 1, 1}, probe);
        ++frame;
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getStats().drawCalls);
    state.SetItemsProcessed(state.iterations() * SpriteCount);
    director->setRenderer(nullptr);
    Director::destroyInstance();
    frames.clear();
    texture = nullptr;
    renderer.reset();
}

// `queueOnly`: only the SDL_RenderCopyExF calls are timed (with batching on they queue the sprites);
// the flush, the driver's work and the read-back are left out, as the null device leaves them out.
void sdlRun(benchmark::State& state, const char* driver, bool queueOnly) {
    const float drawnSize = static_cast<float>(state.range(0));
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("SDL video failed");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) != driver) {
        state.SkipWithError((std::string("no SDL renderer ") + driver).c_str());
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    Image atlas = makeAtlas();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, AtlasSize, AtlasSize);
    SDL_UpdateTexture(texture, nullptr, atlas.data(), AtlasSize * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    std::vector<Placement> where = placements();
    uint32_t probe = 0;
    SDL_Rect one{0, 0, 1, 1};
    int frame = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < SpriteCount; ++i) {
            const Placement& p = where[i];
            SDL_Rect source{p.frame % Cells * Cell, p.frame / Cells * Cell, Cell, Cell};
            // SDL's y runs down; the picture is the same either way.
            SDL_FRect target{p.x + wobble(frame, i) - drawnSize / 2, Height - p.y - drawnSize / 2, drawnSize,
                             drawnSize};
            SDL_RenderCopyExF(renderer, texture, &source, &target, p.angle, nullptr, SDL_FLIP_NONE);
        }
        if (queueOnly) state.PauseTiming();
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &probe, 4);
        SDL_RenderPresent(renderer);
        if (queueOnly) state.ResumeTiming();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * SpriteCount);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sdl(benchmark::State& state, const char* driver) { sdlRun(state, driver, false); }
void sdlQueue(benchmark::State& state, const char* driver) { sdlRun(state, driver, true); }

// Remembers each benchmark's sprites per second (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (run.error_occurred || it == run.counters.end()) continue;
            std::string key = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[key] = it->second;
            } else {
                spritesPerSecond[key] = it->second;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        for (const auto& [key, value] : medians_) spritesPerSecond[key] = value;
        ConsoleReporter::Finalize();
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

#define SIZES ->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)
BENCHMARK_CAPTURE(ours, static, Mode::Static) SIZES;
BENCHMARK_CAPTURE(ours, moving, Mode::Moving) SIZES;
BENCHMARK_CAPTURE(ours, engine_only, Mode::EngineOnly) SIZES;
BENCHMARK_CAPTURE(ours, engine_only_moving, Mode::EngineOnlyMoving) SIZES;
BENCHMARK_CAPTURE(sdl, opengles2, "opengles2") SIZES;
BENCHMARK_CAPTURE(sdl, software, "software") SIZES;
BENCHMARK_CAPTURE(sdlQueue, opengles2, "opengles2") SIZES;

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setLogToStderr(false);
    // The machine may be busy: repeat, interleave the cases, and compare medians. Flags given on
    // the command line come later and win.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string& flag : defaults) args.push_back(flag.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    setLogToStderr(true);
    auto rate = [](const std::string& name) {
        auto it = spritesPerSecond.find(name);
        return it == spritesPerSecond.end() ? 0.0 : it->second;
    };
    for (const char* size : {"8", "16"}) {
        for (const char* mine : {"ours/static/", "ours/moving/"}) {
            for (const char* theirs : {"sdl/opengles2/", "sdl/software/"}) {
                double a = rate(std::string(mine) + size), b = rate(std::string(theirs) + size);
                if (a > 0 && b > 0)
                    logTagged(LogLevel::Info, "bench", "%s px: %s %.0f sprites/s vs %s %.0f sprites/s: %.2fx", size,
                              mine, a, theirs, b, a / b);
            }
        }
    }
    // CPU cost a sprite: the engine on the null device against SDL_Renderer's own queueing, and how
    // many times cheaper the engine is (targets: 4x static, 3x moving).
    auto ns = [&](const std::string& name) {
        double r = rate(name);
        return r > 0 ? 1e9 / r : 0.0;
    };
    auto times = [](double ours, double theirs) { return ours > 0 ? theirs / ours : 0.0; };
    for (const char* size : {"8", "16"}) {
        double still = ns(std::string("ours/engine_only/") + size);
        double moving = ns(std::string("ours/engine_only_moving/") + size);
        double queue = ns(std::string("sdlQueue/opengles2/") + size);
        logTagged(LogLevel::Info, "bench",
                  "%s px, a sprite's CPU cost: null device %.1f ns static, %.1f ns moving; SDL_Renderer queueing "
                  "(opengles2, batched) %.1f ns: %.2fx cheaper static (target 4x), %.2fx moving (target 3x)",
                  size, still, moving, queue, times(still, queue), times(moving, queue));
    }
    return 0;
}
