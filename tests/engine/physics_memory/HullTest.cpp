// Convex hulls under a guard-page allocator: Chipmunk's hull reads one point past the count it is
// given, so the engine's polygons (and the shape files' polygons) must give it that room.

#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GuardedAllocation.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistReader.h"
#include "engine/storage/Value.h"
#include "support/CapturedLog.h"

using namespace engine;

namespace {

// Every triangle, and every 4-point polygon, of the corners and centre of a 3x3 grid, in every
// starting order: the positions of the last partition point that make the hull look past the end.
std::vector<std::vector<Vec2>> smallPolygons() {
    std::vector<Vec2> grid;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) grid.push_back({static_cast<float>(x * 10), static_cast<float>(y * 7)});
    std::vector<std::vector<Vec2>> out;
    const int n = static_cast<int>(grid.size());
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            for (int c = 0; c < n; ++c) {
                if (a == b || b == c || a == c) continue;
                out.push_back({grid[a], grid[b], grid[c]});
                for (int d = 0; d < n; d += 3) {
                    if (d != a && d != b && d != c) out.push_back({grid[a], grid[b], grid[c], grid[d]});
                }
            }
    return out;
}

TEST(HullGuardDeathTest, TheGuardCatchesChipmunkReadingPastAnExactBuffer) {
    // Shows the guard works and what the engine makes room for: a buffer of exactly the count.
    auto crashed = [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); };
    EXPECT_EXIT(
        {
            bool any = false;
            {
                memorytest::GuardedAllocation guard;
                for (const auto& polygon : smallPolygons()) {
                    std::vector<cpVect> points;
                    for (const Vec2& p : polygon) points.push_back(cpv(p.x, p.y));
                    std::vector<cpVect> hull(points.size());
                    cpConvexHull(static_cast<int>(points.size()), points.data(), hull.data(), nullptr, 0);
                    any = true;
                }
            }
            std::exit(any ? 0 : 2);
        },
        crashed, "");
}

TEST(HullGuard, PolygonsGiveTheHullTheRoomItReads) {
    testsupport::CapturedLog quiet;  // degenerate triangles (three points in a row) log a line
    int made = 0;
    {
        memorytest::GuardedAllocation guard;
        for (const auto& polygon : smallPolygons()) {
            if (PhysicsShape* shape = PhysicsShape::createPolygon(polygon)) {
                ++made;
                EXPECT_GE(shape->getPoints().size(), 3u);
            }
        }
        EXPECT_GT(memorytest::GuardedAllocation::guardedBlocks(), 0);
    }
    AutoreleasePool::current().drain();
    EXPECT_GT(made, 100);
}

TEST(HullGuard, TheGamesShapeFilesLoadUnderTheGuard) {
    const char* assets = std::getenv("GOBBLETON_ASSETS");
    ASSERT_TRUE(assets && *assets);
    std::vector<std::string> saved = FileUtils::shared().searchPaths();
    FileUtils::shared().setSearchPaths({assets});
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    int bodies = 0;
    for (const char* file : {"farm_evening1_physics.plist", "museum_evening1_physics.plist"}) {
        SCOPED_TRACE(file);
        Value root = PlistReader::readFile(FileUtils::shared().fullPathForFilename(file));
        ASSERT_TRUE(root["bodies"].isDict());
        memorytest::GuardedAllocation guard;
        ASSERT_TRUE(cache.addShapesWithValue(root, file));
        for (const auto& [name, entry] : root["bodies"].asDict()) {
            PhysicsBody* body = cache.createBodyWithName(name);
            ASSERT_NE(body, nullptr) << name;
            EXPECT_FALSE(body->getShapes().empty()) << name;
            ++bodies;
        }
    }
    AutoreleasePool::current().drain();
    cache.removeAllShapes();
    FileUtils::shared().setSearchPaths(saved);
    EXPECT_GT(bodies, 0);
}

}  // namespace
