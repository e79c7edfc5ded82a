// The monster's per-frame work for the eight monsters of a run (the seven of the monster menu and
// the stage's): their per-frame step (gaze, lean, placing every part) and a whole headless frame
// (their actions too: breathing, blinking, tints) without drawing. Times per frame of all eight,
// in microseconds.
//
//   following  every monster follows a prop that moves each frame (the heaviest path: eyes,
//              body stretch and lean, every part placed from the squash)
//   idle       nobody follows: the idle placement
//   frame      a full director frame (actions, then the per-frame steps) with half of them
//              following
//
// Run with GOBBLETON_ASSETS pointing at the generated pack (e.g. build/assets); without it the
// parts are placeholders, which costs the same.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"

using namespace engine;

namespace {

constexpr int MonsterCount = 8;

struct World {
    Scene* scene = nullptr;
    std::vector<Monster*> monsters;
    std::vector<Sprite*> targets;

    explicit World(int following) {
        setLogToStderr(false);
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        Director* director = Director::getInstance();
        director->setFrameSize({1920, 1080});
        director->setDesignResolutionSize({1920, 1080}, ResolutionPolicy::ShowAll);
        CustomGlobals::canvasSize = {1920, 1080};
        CustomGlobals::visibleSize = {1920, 1080};
        CustomGlobals::deviceScaleFactor = 1.0f;
        if (const char* assets = std::getenv("GOBBLETON_ASSETS")) {
            FileUtils::shared().setSearchPaths({assets});
            for (const char* atlas : {"body", "face1", "face2", "face3", "face4", "twin"})
                SpriteFrameCache::shared().addSpriteFramesWithFile(std::string(atlas) + ".plist");
        }

        scene = Scene::create();
        director->runWithScene(scene);
        for (int i = 0; i < MonsterCount; ++i) {
            MonsterDefinition d = i < 5 ? Monster::generateMonsterDefinition(false, false)
                                        : (i < 7 ? Monster::generateTwinDefinition(i - 5)
                                                 : Monster::generateMonsterKingDefinition());
            if (i % 2 == 0) {
                d.hasFourEyes = true;
                d.eyeType = 4;
            }
            Monster* monster = Monster::create(d);
            monster->setPosition(200.0f + 220 * i, 540);
            scene->addChild(monster);
            monsters.push_back(monster);
            Sprite* target = Sprite::create();
            scene->addChild(target);
            targets.push_back(target);
            if (i < following) monster->followTarget = target;
        }
        director->stepFrames(2);
    }
    ~World() {
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        setLogToStderr(true);
    }
    void moveTargets(int frame) {
        for (size_t i = 0; i < targets.size(); ++i) {
            const float t = 0.05f * static_cast<float>(frame) + static_cast<float>(i);
            targets[i]->setPosition(960 + 900 * std::sin(t), 540 + 500 * std::cos(t));
        }
    }
};

void report(benchmark::State& state) {
    state.counters["monsters"] = MonsterCount;
    state.SetItemsProcessed(state.iterations() * MonsterCount);
}

void BM_MonsterUpdate_Following(benchmark::State& state) {
    World world(MonsterCount);
    int frame = 0;
    for (auto _ : state) {
        world.moveTargets(++frame);
        for (Monster* monster : world.monsters) monster->update(1.0f / 60);
    }
    report(state);
}
BENCHMARK(BM_MonsterUpdate_Following)->Unit(benchmark::kMicrosecond);

void BM_MonsterUpdate_Idle(benchmark::State& state) {
    World world(0);
    for (auto _ : state) {
        for (Monster* monster : world.monsters) monster->update(1.0f / 60);
    }
    report(state);
}
BENCHMARK(BM_MonsterUpdate_Idle)->Unit(benchmark::kMicrosecond);

void BM_Frame_EightMonsters(benchmark::State& state) {
    World world(MonsterCount / 2);
    int frame = 0;
    for (auto _ : state) {
        world.moveTargets(++frame);
        Director::getInstance()->stepFrame();
    }
    report(state);
}
BENCHMARK(BM_Frame_EightMonsters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
