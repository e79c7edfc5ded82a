// Shapes read from the pack's pixels, in both profiles: the sheep's hooves clear of the picture's
// bottom (the screen's edge cuts the bottom 22 px), the night's moon a crescent with one outline, every
// rocket piece one piece, and each loose fossil's stone inside the box its body is.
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

// Regions of at least `least` pixels for which `inside` holds, 4-connected (8-connected when
// `diagonals`).
template <typename Inside>
int regions(const Rgba& p, Inside inside, bool diagonals = false, int least = 1) {
    std::vector<char> seen(static_cast<std::size_t>(p.width) * p.height, 0);
    std::vector<std::pair<int, int>> todo;
    int count = 0;
    for (int y0 = 0; y0 < p.height; ++y0) {
        for (int x0 = 0; x0 < p.width; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * p.width + x0] || !inside(x0, y0)) continue;
            int size = 0;
            todo.push_back({x0, y0});
            seen[static_cast<std::size_t>(y0) * p.width + x0] = 1;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++size;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0)) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                        char& mark = seen[static_cast<std::size_t>(ny) * p.width + nx];
                        if (mark || !inside(nx, ny)) continue;
                        mark = 1;
                        todo.push_back({nx, ny});
                    }
                }
            }
            count += size >= least;
        }
    }
    return count;
}

TEST(DrawnShapes, TheSheepsHoovesStandClearOfThePicturesBottom) {
    for (const Profile& profile : profiles) {
        for (const char* name : {"sheepshaving_sheep1.png", "sheepshaving_sheep2.png", "sheepshaving_sheep3.png"}) {
            SCOPED_TRACE(std::string(name) + profile.suffix);
            const Rgba sheep = frameInProfile(name, profile);
            if (sheep.width == 0) continue;
            int lowest = -1;  // the lowest row, counted from the bottom, with anything drawn
            for (int y = 0; y < sheep.height && lowest < 0; ++y)
                for (int x = 0; x < sheep.width; ++x)
                    if (sheep.alphaUp(x, y) > 0) lowest = y;
            const int room = static_cast<int>(24 * profile.scale);
            EXPECT_GE(lowest, room) << "the bottom rows are cut off by the screen's edge";
            // ... and the hooves stand right above that band, not in the air.
            EXPECT_LE(lowest, room + static_cast<int>(8 * profile.scale));
        }
    }
}

TEST(DrawnShapes, TheNightsMoonIsACrescentWithOneOutline) {
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.suffix);
        const Rgba moon = frameInProfile("night_moon.png", profile);
        if (moon.width == 0) continue;
        // The outline and the face's strokes are the dark strokes over the pale fill and glow.
        auto ink = [&moon](int x, int y) {
            const unsigned char* c = moon.at(x, y);
            return c[3] >= 160 && 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2] < 185;
        };
        // One closed outline parts the picture into the crescent and what lies around it; the face's
        // strokes are open. Each further circle drawn across the crescent adds regions. (A lone pixel
        // where the stroke's edge is smoothed is no region.)
        const int least = static_cast<int>(100 * profile.scale * profile.scale);
        EXPECT_EQ(regions(moon, [&ink](int x, int y) { return !ink(x, y); }, false, least), 2);
    }
}

TEST(DrawnShapes, EveryRocketPieceAndItsSilhouetteIsOneShape) {
    for (const Profile& profile : profiles) {
        for (int design = 1; design <= 3; ++design) {
            for (int piece = 1; piece <= 3; ++piece) {
                for (const char* kind : {"", "silh"}) {
                    const std::string name =
                        "rocket_" + std::to_string(design) + "_" + std::to_string(piece) + kind + ".png";
                    SCOPED_TRACE(name + profile.suffix);
                    const Rgba shape = frameInProfile(name, profile);
                    if (shape.width == 0) continue;
                    EXPECT_EQ(regions(shape, [&shape](int x, int y) { return shape.at(x, y)[3] >= 64; }, true), 1);
                }
            }
        }
    }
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
