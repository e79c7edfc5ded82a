// Shapes read from the pack's pixels, in both profiles: each loose fossil's stone inside the box its
// body is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/FramePictures.h"

namespace {

using namespace packtest;

struct Profile {
    const char* suffix;
    double scale;
};
const Profile profiles[] = {{"", 1.0}, {"_sd", 0.5}};

Rgba frameInProfile(const std::string& name, const Profile& profile) {
    const std::string atlas = atlasOf(name);
    EXPECT_FALSE(atlas.empty()) << name;
    Rgba picture = framePicture(atlas + profile.suffix, name);
    EXPECT_GT(picture.width, 0) << name << " in " << atlas << profile.suffix;
    return picture;
}

TEST(DrawnShapes, EachLooseFossilsStoneLiesInsideItsBody) {
    // The body: a box of 0.7 x the picture, 50 px (full art) below the picture's centre.
    for (const Profile& profile : profiles) {
        for (int kind = 1; kind <= 3; ++kind) {
            for (const char* look : {"a", "b"}) {
                const std::string name = "fossil_" + std::to_string(kind) + "_4" + look + ".png";
                SCOPED_TRACE(name + profile.suffix);
                const Rgba fossil = frameInProfile(name, profile);
                if (fossil.width == 0) continue;
                const double w = fossil.width, h = fossil.height, offset = 50 * profile.scale;
                const double left = 0.15 * w, right = 0.85 * w, bottom = 0.15 * h - offset, top = 0.85 * h - offset;
                int outside = 0, minX = fossil.width, maxX = -1;
                for (int y = 0; y < fossil.height; ++y) {
                    for (int x = 0; x < fossil.width; ++x) {
                        if (fossil.alphaUp(x, y) == 0) continue;
                        minX = std::min(minX, x);
                        maxX = std::max(maxX, x);
                        outside += x < left || x + 1 > right || y < bottom || y + 1 > top;
                    }
                }
                EXPECT_EQ(outside, 0) << "pixels drawn outside the body, which hang below it when it turns";
                EXPECT_GE(maxX + 1 - minX, 0.8 * (right - left)) << "a stone as wide as the body";
            }
        }
    }
}

}  // namespace
