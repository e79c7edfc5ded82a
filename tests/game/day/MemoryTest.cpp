// Loading and unloading a part of the day over and over leaves the process's memory and the
// texture cache where they started.

#include <gtest/gtest.h>

#include "DayFixture.h"
#include "support/MemoryInUse.h"

namespace daytest {
namespace {

using testsupport::memoryInUseKiB;

constexpr int warmUpCycles = 2;
constexpr int cycles = 100;
// Less than one sheet of the part (each is several MiB): a sheet or a texture kept by any cycle
// would pass it many times over.
constexpr long allowedGrowthKiB = 8 * 1024;

class DayMemoryTest : public DayFixture {
protected:
    void cycle() {
        stage->loadMorningActivities();
        stage->sortActivities();
        harness.stepFrames(1);
        stage->unloadActivities();
        harness.stepFrames(1);
    }
};

TEST_F(DayMemoryTest, AHundredLoadsAndUnloadsOfAPartKeepMemoryAndTheTextureCacheWhereTheyStarted) {
    startGame(1.0f);
    // Images decode on the calling thread here: each decoding thread's malloc keeps the buffer of the
    // last image it decoded (up to one picture per thread), which is no leak but would be counted.
    engine::TextureCache::shared().setAsyncDecoding(false);
    prepareDay(DayType::School, 0);
    for (int n = 0; n < warmUpCycles; ++n) cycle();
    const size_t textures = engine::TextureCache::shared().size();
    const size_t frames = engine::SpriteFrameCache::shared().size();
    const long inUse = memoryInUseKiB();

    for (int n = 0; n < cycles; ++n) cycle();

    EXPECT_EQ(engine::TextureCache::shared().size(), textures);
    EXPECT_EQ(engine::SpriteFrameCache::shared().size(), frames);
    EXPECT_LE(memoryInUseKiB() - inUse, allowedGrowthKiB) << "started at " << inUse << " KiB";
}

}  // namespace
}  // namespace daytest
