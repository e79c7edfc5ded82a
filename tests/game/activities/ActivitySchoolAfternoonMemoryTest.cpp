// The school afternoon with its plant, minerals, chemistry and hot-air activities loaded, played
// for a moment and unloaded a hundred times: no physics body or joint (in the engine's world or in
// Chipmunk's space), no texture and no resident memory is left over, the hot-air hose included.

#include "StageFixture.h"

#include <chipmunk/chipmunk.h>

#include "engine/render/TextureCache.h"
#include "game/day/activities/ActivitySchoolHotAir.h"
#include "game/objects/HotAirTank.h"
#include "support/MemoryInUse.h"

namespace stagetest {
namespace {

using testsupport::memoryInUseKiB;

// Three visits of each activity first, so that the last visit measured is of the same kind as the
// last warm-up visit (what a visit leaves in the caches until the next one depends on its kind), and
// every image-decoding thread has made its own malloc arena before the count starts.
constexpr int warmUpCycles = 12;
constexpr int cycles = 100;
constexpr long allowedGrowthKiB = 8 * 1024;

int chipmunkBodies(cpSpace* space) {
    int n = 0;
    cpSpaceEachBody(space, [](cpBody*, void* count) { ++*static_cast<int*>(count); }, &n);
    return n;
}
int chipmunkJoints(cpSpace* space) {
    int n = 0;
    cpSpaceEachConstraint(space, [](cpConstraint*, void* count) { ++*static_cast<int*>(count); }, &n);
    return n;
}

class ActivitySchoolAfternoonMemoryTest : public StageTest {
protected:
    // One visit of the afternoon: loaded, one activity on and played with for 1.5 s (the hose
    // laid out and swinging, a prop held by a finger), unloaded.
    void cycle(int n) {
        const Activity::Activities kind = schoolKinds[n % 4];
        enterAfternoonAt(kind);
        stepSeconds(1.5);
        if (kind == Activity::SchoolHotAir) {
            tap(worldOf(stage->schoolHotAirActivity->tank));
            stepSeconds(0.5);
        }
        // A finger on the middle of the table holds whatever lies there while the part goes.
        touchBegan({0.5f * W, 0.3f * H}, 7);
        stepFrames(2);
        stage->unloadActivities();
        touchCancelled({0.5f * W, 0.3f * H}, 7);
        stepFrames(1);
        DraggableObject::draggingLock.clear();
    }
};

TEST_F(ActivitySchoolAfternoonMemoryTest, AHundredVisitsLeaveNoBodyJointTextureOrMemoryBehind) {
    startGame();
    // Images decode on the calling thread here: each decoding thread's malloc keeps the buffer of the
    // last image it decoded (up to one picture per thread), which is no leak but would be counted.
    engine::TextureCache::shared().setAsyncDecoding(false);
    cpSpace* space = world()->getCPSpace();
    for (int n = 0; n < warmUpCycles; ++n) cycle(n);
    const size_t textures = engine::TextureCache::shared().size();
    const long inUse = memoryInUseKiB();

    for (int n = 0; n < cycles; ++n) {
        cycle(warmUpCycles + n);
        ASSERT_TRUE(world()->getBodies().empty()) << "cycle " << n;
        ASSERT_TRUE(world()->getJoints().empty()) << "cycle " << n;
        ASSERT_EQ(chipmunkBodies(space), 0) << "cycle " << n;
        ASSERT_EQ(chipmunkJoints(space), 0) << "cycle " << n;
        ASSERT_EQ(stage->schoolHotAirActivity->rope, nullptr) << "the hose went with the part";
    }

    EXPECT_EQ(engine::TextureCache::shared().size(), textures);
    RecordProperty("growthKiB", std::to_string(memoryInUseKiB() - inUse));
    EXPECT_LE(memoryInUseKiB() - inUse, allowedGrowthKiB) << "started at " << inUse << " KiB";
}

}  // namespace
}  // namespace stagetest
