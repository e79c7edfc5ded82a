// Loading and unloading a part of the day over and over leaves the process's memory and the
// texture cache where they started.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "DayFixture.h"

namespace daytest {
namespace {

// The process's resident memory in KiB, from /proc/self/statm (its second field, in pages).
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back (its quarantine, 256 MiB by default) before reusing it:
// the measurement starts once that is full.
constexpr int warmUpCycles = 16;
#else
constexpr int warmUpCycles = 2;
#endif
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
    prepareDay(DayType::School, 0);
    for (int n = 0; n < warmUpCycles; ++n) cycle();
    const size_t textures = engine::TextureCache::shared().size();
    const size_t frames = engine::SpriteFrameCache::shared().size();
    const long resident = residentKiB();

    for (int n = 0; n < cycles; ++n) cycle();

    EXPECT_EQ(engine::TextureCache::shared().size(), textures);
    EXPECT_EQ(engine::SpriteFrameCache::shared().size(), frames);
    EXPECT_LE(residentKiB() - resident, allowedGrowthKiB) << "started at " << resident << " KiB";
}

}  // namespace
}  // namespace daytest
