// One physics frame (5 substeps of 1/300 s) of 500 dynamic bodies (boxes and circles) tumbling in
// a walled box: through the engine's PhysicsWorld (bodies on nodes, synchronised both ways every
// frame, the world's collision callbacks installed) and the same world built directly with
// Chipmunk's C API. Both are built the same way, so they run the same simulation; the checksum
// counters (sum of final positions) show it. Each run steps 600 frames from the same start.
// Target: the engine within 1.05x of raw Chipmunk. The ratio of the medians is printed at the end.
// On a busy machine, interleave the runs: --benchmark_enable_random_interleaving=true.

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int Bodies = 500;
constexpr int Frames = 600;
constexpr int Substeps = 5;
constexpr double FrameDt = 1.0 / 60.0;
constexpr float BodySize = 30;
const Size BoxSize{1800, 1000};
const Vec2 BoxCentre{960, 540};
const PhysicsMaterial Material{};  // density 0.1, restitution 0.5, friction 0.5

// Where body i starts: a grid in the upper half of the box, every other one a circle.
Vec2 startOf(int i) {
    return {120.0f + static_cast<float>(i % 40) * 42.0f, 420.0f + static_cast<float>(i / 40) * 42.0f};
}
bool isCircle(int i) { return i % 2 == 0; }

// --- Through the engine -------------------------------------------------------------------

void BM_EngineWorld(benchmark::State& state) {
    setLogToStderr(false);
    for (auto _ : state) {
        state.PauseTiming();
        Director* director = Director::getInstance();
        Scene* scene = createSceneWithPhysics();
        director->runWithScene(scene);
        PhysicsWorld* world = getPhysicsWorld(scene);
        world->setGravity({0, -2000});
        world->setSubsteps(Substeps);
        Node* walls = Node::create();
        walls->setPosition(BoxCentre);
        walls->setPhysicsBody(PhysicsBody::createEdgeBox(BoxSize, Material, 1));
        scene->addChild(walls);
        std::vector<Node*> nodes;
        for (int i = 0; i < Bodies; ++i) {
            Node* node = Node::create();
            node->setPosition(startOf(i));
            node->setPhysicsBody(isCircle(i) ? PhysicsBody::createCircle(BodySize / 2, Material)
                                             : PhysicsBody::createBox({BodySize, BodySize}, Material));
            scene->addChild(node);
            nodes.push_back(node);
        }
        state.ResumeTiming();

        for (int frame = 0; frame < Frames; ++frame) world->step(static_cast<float>(FrameDt));

        state.PauseTiming();
        double checksum = 0;
        for (Node* node : nodes) {
            Vec2 p = node->getPhysicsBody()->getPosition();
            checksum += p.x + p.y;
        }
        state.counters["checksum"] = checksum;
        Director::destroyInstance();
        state.ResumeTiming();
    }
    state.counters["frames"] = Frames;
}

// --- Straight Chipmunk --------------------------------------------------------------------

struct RawWorld {
    cpSpace* space = nullptr;
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    cpBody* walls = nullptr;

    RawWorld() {
        space = cpSpaceNew();
        cpSpaceSetGravity(space, cpv(0, -2000));
        // Walls: a static body with a closed loop of four segments, as the engine builds an edge box.
        walls = cpBodyNewStatic();
        cpSpaceAddBody(space, walls);
        const double w = BoxSize.width / 2, h = BoxSize.height / 2;
        const cpVect corners[4] = {cpv(-w, -h), cpv(w, -h), cpv(w, h), cpv(-w, h)};
        for (int i = 0; i < 4; ++i) {
            cpShape* segment = cpSegmentShapeNew(walls, corners[i], corners[(i + 1) % 4], 1);
            cpSegmentShapeSetNeighbors(segment, corners[(i + 3) % 4], corners[(i + 2) % 4]);
            addShape(segment);
        }
        for (int i = 0; i < Bodies; ++i) {
            cpBody* body = cpSpaceAddBody(space, cpBodyNew(1, 1));
            cpShape* shape = nullptr;
            double area = 0, momentPerMass = 0;
            if (isCircle(i)) {
                shape = cpCircleShapeNew(body, BodySize / 2, cpvzero);
                area = cpAreaForCircle(0, BodySize / 2);
                momentPerMass = cpMomentForCircle(1, 0, BodySize / 2, cpvzero);
            } else {
                const double s = BodySize / 2;
                const cpVect square[4] = {cpv(-s, -s), cpv(s, -s), cpv(s, s), cpv(-s, s)};
                shape = cpPolyShapeNew(body, 4, square, cpTransformIdentity, 0);
                std::vector<cpVect> hull;
                for (int v = 0; v < cpPolyShapeGetCount(shape); ++v) hull.push_back(cpPolyShapeGetVert(shape, v));
                area = std::fabs(cpAreaForPoly(static_cast<int>(hull.size()), hull.data(), 0));
                momentPerMass = std::fabs(cpMomentForPoly(1, static_cast<int>(hull.size()), hull.data(), cpvzero, 0));
            }
            const double mass = Material.density * area;
            cpBodySetMass(body, mass);
            cpBodySetMoment(body, mass * momentPerMass);
            addShape(shape);
            bodies.push_back(body);
        }
        // Placed after being added, as the engine places bodies on the first step.
        cpBodySetPosition(walls, cpv(BoxCentre.x, BoxCentre.y));
        cpSpaceReindexShapesForBody(space, walls);
        for (int i = 0; i < Bodies; ++i) cpBodySetPosition(bodies[i], cpv(startOf(i).x, startOf(i).y));
    }
    void addShape(cpShape* shape) {
        cpShapeSetElasticity(shape, Material.restitution);
        cpShapeSetFriction(shape, Material.friction);
        cpSpaceAddShape(space, shape);
        shapes.push_back(shape);
    }
    ~RawWorld() {
        for (cpShape* shape : shapes) {
            cpSpaceRemoveShape(space, shape);
            cpShapeFree(shape);
        }
        for (cpBody* body : bodies) {
            cpSpaceRemoveBody(space, body);
            cpBodyFree(body);
        }
        cpSpaceRemoveBody(space, walls);
        cpBodyFree(walls);
        cpSpaceFree(space);
    }
};

void BM_RawChipmunk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* world = new RawWorld();
        state.ResumeTiming();

        for (int frame = 0; frame < Frames; ++frame) {
            for (int i = 0; i < Substeps; ++i) cpSpaceStep(world->space, FrameDt / Substeps);
        }

        state.PauseTiming();
        double checksum = 0;
        for (cpBody* body : world->bodies) {
            cpVect p = cpBodyGetPosition(body);
            checksum += static_cast<float>(p.x) + static_cast<float>(p.y);
        }
        state.counters["checksum"] = checksum;
        delete world;
        state.ResumeTiming();
    }
    state.counters["frames"] = Frames;
}

BENCHMARK(BM_EngineWorld)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_RawChipmunk)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// Prints the engine / raw ratio of the median times after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto engine = medians_.find("BM_EngineWorld");
        auto raw = medians_.find("BM_RawChipmunk");
        if (engine == medians_.end() || raw == medians_.end() || raw->second <= 0) return;
        GetOutputStream() << "engine / raw Chipmunk (median of " << Frames << " frames of " << Bodies
                          << " bodies): " << engine->second << " ms / " << raw->second
                          << " ms = " << engine->second / raw->second << "x (target <= 1.05x)\n";
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
