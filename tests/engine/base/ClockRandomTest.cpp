// The game's time and random sources: real in a window, virtual and seeded in headless runs.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

using namespace engine;

namespace {

class ClockRandomTest : public ::testing::Test {
protected:
    // The clock and the random source are global, and the tests install lambdas that refer to
    // their own locals. Putting the real ones back keeps a later test from calling into variables
    // that are gone.
    void TearDown() override {
        useRealClock();
        useSystemRandom();
    }
};

TEST_F(ClockRandomTest, VirtualClockStartsOnItsDateAndAdvancesWithTheRun) {
    double elapsed = 0;
    // Captured by reference, so each assignment to elapsed below moves the clock.
    useVirtualClock([&] { return elapsed; });
    EXPECT_TRUE(isClockVirtual());
    const int64_t perSecond = wallClockTicksPerSecond();
    EXPECT_EQ(wallClockSeconds(), 1767225600);  // 2026-01-01 00:00:00 UTC
    EXPECT_EQ(wallClockTicks(), 1767225600 * perSecond);

    // With the next case this bounds the rounding: a whole frame short of a second (0.983) must
    // not count as one, while a tiny float error must.
    elapsed = 59.0 / 60.0;
    EXPECT_EQ(wallClockSeconds(), 1767225600) << "whole seconds only";
    elapsed = 60 * (1.0 / 60.0);  // a float sum of frames that may fall short of 1
    EXPECT_EQ(wallClockSeconds(), 1767225601);
    elapsed = 2.5;
    // Ticks keep the fraction that wallClockSeconds drops: 2.5 s is two full seconds of ticks plus
    // half a second's worth.
    EXPECT_EQ(wallClockTicks(), 1767225602 * perSecond + perSecond / 2);

    // The second argument replaces the default start date. Minus one second gives 1000 and not
    // 999, so time never runs before the start.
    useVirtualClock([] { return -1.0; }, 1000);
    EXPECT_EQ(wallClockSeconds(), 1000) << "a bad reading counts as the start";
}

TEST_F(ClockRandomTest, RealClockIsTheSystemClock) {
    // Goes virtual first, so that useRealClock has something to undo.
    useVirtualClock([] { return 0.0; });
    useRealClock();
    EXPECT_FALSE(isClockVirtual());
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    EXPECT_NEAR(static_cast<double>(wallClockSeconds()), static_cast<double>(now.count()), 2.0);
    int64_t first = wallClockTicks();
    EXPECT_GE(wallClockTicks(), first);
}

TEST_F(ClockRandomTest, SeededSourceRepeatsAsTheStandardGeneratorDoes) {
    auto draws = [](uint32_t seed) {
        seedPlatformRandom(seed);
        std::vector<uint32_t> out;
        for (int i = 0; i < 11; ++i) out.push_back(platformRandom());
        return out;
    };
    std::vector<uint32_t> first = draws(42);
    EXPECT_EQ(draws(42), first);
    EXPECT_NE(draws(43), first);
    std::mt19937 reference(42);
    // The C++ standard fixes the output of mt19937, so matching it draw by draw makes a seed's
    // sequence the same on every platform.
    for (uint32_t value : first) EXPECT_EQ(value, static_cast<uint32_t>(reference()));
    EXPECT_TRUE(isPlatformRandomReproducible());
}

TEST_F(ClockRandomTest, ScriptedSourceAndBackToTheSystem) {
    std::vector<uint32_t> script{7, 0xFFFFFFFFu, 3};
    size_t next = 0;
    setPlatformRandomSource([&] { return script[next++ % script.size()]; });
    EXPECT_EQ(platformRandom(), 7u);
    // The largest 32-bit value checks that a draw passes through at full width, neither masked nor
    // made signed.
    EXPECT_EQ(platformRandom(), 0xFFFFFFFFu);
    EXPECT_EQ(platformRandom(), 3u);

    useSystemRandom();
    EXPECT_FALSE(isPlatformRandomReproducible());
    // The system source: 64 draws are not all equal.
    uint32_t a = platformRandom();
    bool varied = false;
    for (int i = 0; i < 64 && !varied; ++i) varied = platformRandom() != a;
    EXPECT_TRUE(varied);
}

}  // namespace
