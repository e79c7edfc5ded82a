// The action step: many nodes, each running a few typical loops (hover moves, a pulse, a call).

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Times the action manager alone: the loop calls its tick() directly, so no director frame is
// included.
void BM_ActionTick(benchmark::State& state) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // The callbacks hold this by reference, so the director is destroyed before the function
    // returns.
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        // The two moves cancel out, +10 then -10 over two seconds, so nodes don't drift however
        // many iterations run.
        node->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(1, {10, 0})),
                                                               EaseSineInOut::create(MoveBy::create(1, {-10, 0})))));
        node->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1.0f), CallFunc::create([&] { ++calls; }))));
    }
    AutoreleasePool::current().drain();
    ActionManager& actions = director->getActionManager();
    for (auto _ : state) actions.tick(1.0f / 60.0f);
    // Two actions run on each node, so 100 nodes count as 200 items a tick.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    benchmark::DoNotOptimize(calls);
    Director::destroyInstance();
}
BENCHMARK(BM_ActionTick)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
