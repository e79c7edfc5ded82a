// One frame of a scene of 5,000 nodes, each running a move (5,000 actions): the director's step
// (actions, updates, timers) and, in the second case, the scene's visit as well, which computes
// every world transform (plain nodes queue nothing, so the null renderer draws nothing).
// Target: under 1 ms a frame on one core.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionMove.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int Groups = 50;
constexpr int NodesPerGroup = 99;  // 50 groups + 50 x 99 leaves = 5,000 nodes

void buildScene() {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int g = 0; g < Groups; ++g) {
        Node* group = Node::create();
        group->setPosition(g * 30.0f, 100);
        scene->addChild(group);
        group->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.0f, {5, 0}), MoveBy::create(1.0f, {-5, 0}))));
        for (int i = 0; i < NodesPerGroup; ++i) {
            Node* leaf = Node::create();
            leaf->setContentSize({10, 10});
            leaf->setAnchorPoint({0.5f, 0.5f});
            leaf->setPosition(0, i * 8.0f);
            leaf->setRotation(static_cast<float>(i));
            group->addChild(leaf, i % 3);
            leaf->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f + i * 0.01f, {10, 3}), MoveBy::create(0.5f, {-10, -3}))));
        }
    }
    director->stepFrame();  // drains the pool; every action has started
}

void BM_SceneFrame(benchmark::State& state) {
    setLogToStderr(false);
    buildScene();
    Director* director = Director::getInstance();
    for (auto _ : state) director->stepFrame();
    state.counters["nodes"] = Groups * (NodesPerGroup + 1);
    state.counters["actions"] = static_cast<double>(Groups * (NodesPerGroup + 1));
    Director::destroyInstance();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameAndVisit(benchmark::State& state) {
    setLogToStderr(false);
    buildScene();
    Director* director = Director::getInstance();
    std::unique_ptr<Renderer> renderer = Renderer::createNull();
    director->setRenderer(renderer.get());
    for (auto _ : state) director->stepFrame();
    director->setRenderer(nullptr);
    Director::destroyInstance();
}
BENCHMARK(BM_SceneFrameAndVisit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
