// Trimmed atlases: every frame of the pack, put back at its place in a transparent picture of its
// source size, is the generator's untrimmed picture byte for byte, its offset is the one the engine
// places the trimmed quad by, and the pages stay within what each profile's devices take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/FramePictures.h"
#include "tools/PackReader.h"
#include "core/Manifest.h"
#include "core/Painter.h"
#include "core/Recipes.h"

namespace {

using namespace packtest;

// Checks the trimmed atlas pages on disk against pictures drawn afresh by the art generator. Both
// tests walk the manifest's atlases twice, at full size and as the half-scale "_sd" variant. The
// first joins three sources for a frame: the plist gives its place, the PNG its stored pixels, and
// the generator the picture it must equal. The second needs only the page dimensions. GoogleTest
// builds a new fixture for each test, so the directory, manifest and tools that SetUp fills are
// not carried from one test to the next.
class TrimmedFrames : public ::testing::Test {
protected:
    void SetUp() override {
        dir = assetsDir();
        ASSERT_FALSE(dir.empty()) << "GOBBLETON_ASSETS is not set";
        std::string error;
        manifest = art::Manifest::load(GOBBLETON_ART_MANIFEST_DIR, error);
        // A fatal failure in SetUp keeps the test body from running, which is why the tests
        // dereference the optional manifest without checking it again.
        ASSERT_TRUE(manifest) << error;
        tools.displayFont = GOBBLETON_DISPLAY_FONT;
        tools.boldFont = GOBBLETON_BOLD_FONT;
    }
    std::string dir;
    std::optional<art::Manifest> manifest;
    art::Tools tools;
};

TEST_F(TrimmedFrames, EachFrameIsItsUntrimmedPictureAtItsPlace) {
    for (const std::string& atlasName : manifest->atlasNames()) {
        for (bool sd : {false, true}) {
            const double scale = sd ? 0.5 : 1.0;
            const std::string base = sd ? atlasName + "_sd" : atlasName;
            Atlas atlas = readAtlas(dir + "/" + base + ".plist");
            ASSERT_TRUE(atlas.ok) << base;
            Rgba page = readPng(dir + "/" + base + ".png");
            ASSERT_EQ(page.width, atlas.width) << base;
            // The pixel lookup below computes its rows from the PNG's width but its positions from
            // the plist, so the two must describe the same page.
            ASSERT_EQ(page.height, atlas.height) << base;
            for (const art::Asset* asset : manifest->atlas(atlasName)) {
                SCOPED_TRACE(asset->name + " in " + base);
                auto found = atlas.frames.find(asset->name);
                ASSERT_NE(found, atlas.frames.end());
                const Frame& f = found->second;
                int srcW = 0, srcH = 0, trimX = -1, trimY = -1, trimW = 0, trimH = 0;
                ASSERT_EQ(std::sscanf(f.sourceSize.c_str(), "{%d,%d}", &srcW, &srcH), 2);
                ASSERT_EQ(std::sscanf(f.sourceColorRect.c_str(), "{{%d,%d},{%d,%d}}", &trimX, &trimY, &trimW, &trimH), 4);
                EXPECT_EQ(trimW, f.w);
                EXPECT_EQ(trimH, f.h);
                // The box must lie inside the source picture, because the edge checks below index
                // the picture with box coordinates directly.
                ASSERT_TRUE(trimX >= 0 && trimY >= 0 && trimX + trimW <= srcW && trimY + trimH <= srcH);
                // The engine puts the trimmed quad's corner at (source - trimmed) / 2 + offset, y up.
                double offX = 0, offY = 0;
                ASSERT_EQ(std::sscanf(f.offset.c_str(), "{%lf,%lf}", &offX, &offY), 2);
                // For example, a 100 wide source trimmed to 60 from column 10 centres at 20, so
                // the offset must be -10.
                EXPECT_DOUBLE_EQ((srcW - f.w) * 0.5 + offX, trimX);
                // The plist counts y down from the top and the engine up from the bottom. With a
                // source 100 high and a box 40 high at trimY 10, the bottom gap is 50; centring
                // gives 30, so the offset must be 20.
                EXPECT_DOUBLE_EQ((srcH - f.h) * 0.5 + offY, srcH - trimY - f.h);

                // Odd sizes round up at half scale: 101 becomes 51.
                art::Surface picture(sd ? (asset->width + 1) / 2 : asset->width, sd ? (asset->height + 1) / 2 : asset->height);
                art::drawAsset(picture, *asset, scale, tools);
                ASSERT_EQ(picture.width(), srcW);
                ASSERT_EQ(picture.height(), srcH);
                std::vector<unsigned char> expected = picture.straightRgba();
                int wrong = 0;
                // Both loops stop at five mismatches, so one broken frame cannot flood the log.
                for (int y = 0; y < srcH && wrong < 5; ++y) {
                    for (int x = 0; x < srcW && wrong < 5; ++x) {
                        const unsigned char* e = &expected[(static_cast<std::size_t>(y) * srcW + x) * 4];
                        // Pixels outside the box compare as four zero bytes, so a trimmed pixel
                        // that is transparent but still carries colour fails too.
                        unsigned char got[4] = {0, 0, 0, 0};
                        bool inside = x >= trimX && y >= trimY && x < trimX + trimW && y < trimY + trimH;
                        if (inside) {
                            // Source to page: with f.x 200 and trimX 10, source column 12 is read
                            // from page column 202.
                            std::size_t at = (static_cast<std::size_t>(f.y + y - trimY) * page.width + (f.x + x - trimX)) * 4;
                            std::memcpy(got, &page.pixels[at], 4);
                        }
                        if (std::memcmp(got, e, 4) != 0) {
                            ++wrong;
                            ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " (kept)" : " (trimmed away)") << " is "
                                          << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3])
                                          << ", the picture has " << int(e[0]) << "," << int(e[1]) << "," << int(e[2]) << ","
                                          << int(e[3]);
                        }
                    }
                }
                // A transparent ring of one pixel is kept inside the box wherever the picture has room,
                // so that linear filtering at the box's edge meets the same transparent texels as before.
                auto alphaAt = [&](int x, int y) { return expected[(static_cast<std::size_t>(y) * srcW + x) * 4 + 3]; };
                // A 1x1 box is exempt: its one pixel would be all four edges at once.
                if (trimW > 1 || trimH > 1) {
                    for (int x = trimX; x < trimX + trimW; ++x) {
                        // An edge is tested only where something was trimmed beyond it. A box
                        // touching the source's border has no room for a ring, and opaque art may
                        // reach that side.
                        if (trimY > 0) { EXPECT_EQ(alphaAt(x, trimY), 0) << "top edge at " << x; }
                        if (trimY + trimH < srcH) { EXPECT_EQ(alphaAt(x, trimY + trimH - 1), 0) << "bottom edge at " << x; }
                    }
                    for (int y = trimY; y < trimY + trimH; ++y) {
                        if (trimX > 0) { EXPECT_EQ(alphaAt(trimX, y), 0) << "left edge at " << y; }
                        if (trimX + trimW < srcW) { EXPECT_EQ(alphaAt(trimX + trimW - 1, y), 0) << "right edge at " << y; }
                    }
                }
            }
        }
    }
}

TEST_F(TrimmedFrames, PagesFitTheirProfilesDevices) {
    for (const std::string& atlasName : manifest->atlasNames()) {
        for (bool sd : {false, true}) {
            const std::string base = sd ? atlasName + "_sd" : atlasName;
            auto size = pngSize(dir + "/" + base + ".png");
            ASSERT_TRUE(size) << base;
            // The limit is inclusive and applies to each side separately: a full-size page 4096
            // wide passes, 4097 fails.
            const int limit = sd ? 2048 : 4096;
            EXPECT_LE(size->first, limit) << base;
            EXPECT_LE(size->second, limit) << base;
        }
    }
}

}  // namespace
