// The per-frame cost of the two simulated effects: one water-surface step (200 columns, 8
// spreading passes) and one rope step of 40 links (pinning, verlet, four relaxation passes, link
// sprites placed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/VPoint.h"
#include "game/foundation/effects/VRope.h"
#include "game/foundation/effects/WaterColumn.h"
#include "game/foundation/effects/WaterNode.h"

namespace {

void BM_WaterStep(benchmark::State& state) {
    CustomGlobals::canvasSize = {1920, 1080};
    CustomGlobals::deviceScaleFactor = 1.0f;
    engine::RefPtr<WaterNode> water = new WaterNode();
    water->init();
    // The RefPtr keeps its own reference, so the one that came with new is given back here.
    water->release();
    int frame = 0;
    for (auto _ : state) {
        // A splash every 45 steps keeps the surface moving. The increment comes first, so x uses
        // 1, 46, 91: 37, then 1702, then 3367 % 1920 = 1447, within the canvas width.
        if (frame++ % 45 == 0) water->splash(static_cast<float>((frame * 37) % 1920), 50);
        water->update();
        benchmark::DoNotOptimize(water->columns[99]->height);
    }
    state.counters["columns"] = WaterNode::columnCount;
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_WaterStep);

void BM_RopeStep40Links(benchmark::State& state) {
    engine::RefPtr<engine::PhysicsBody> a = engine::PhysicsBody::create();
    engine::RefPtr<engine::PhysicsBody> b = engine::PhysicsBody::create();
    uint8_t pixels[32 * 16 * 4];
    std::fill(std::begin(pixels), std::end(pixels), 200);
    engine::RefPtr<engine::SpriteBatchNode> batch =
        engine::SpriteBatchNode::createWithTexture(engine::Texture2D::createWithRGBA(pixels, 32, 16, true));
    a->setPosition({100, 500});
    b->setPosition({925, 500});  // 825 points: 41 points, 40 links of 20
    auto rope = std::make_unique<VRope>(a->getCPBody(), b->getCPBody(), batch.get(), "link.png", 20);
    // Moved only once the rope is built, as the link count comes from the starting distance: 800
    // points of links now span 600.
    b->setPosition({700, 500});  // closer: the links hang and swing
    // Two simulated seconds run untimed, so the initial drop is not measured.
    for (int i = 0; i < 120; ++i) rope->update(1.0f / 60.0f);
    for (auto _ : state) {
        rope->update(1.0f / 60.0f);
        // Point 20 is the middle of the 41.
        benchmark::DoNotOptimize(rope->points[20]->y);
    }
    state.counters["links"] = static_cast<double>(rope->sticks.size());
    // The rope was given plain pointers to the bodies and the batch, so it goes while they are
    // still held.
    rope.reset();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_RopeStep40Links);

}  // namespace

BENCHMARK_MAIN();
