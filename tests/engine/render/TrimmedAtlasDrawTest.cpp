// The pack's atlases are trimmed: a frame's texture rectangle holds only its visible pixels, and the
// sprite places that rectangle by the frame's offset inside its untrimmed size. Scenes of real frames
// (a monster, a feeding, the water pouring) drawn from the atlases must give exactly the pixels the
// untrimmed pictures give: each picture rebuilt whole, with the packer's transparent padding around
// it, and drawn with the same transforms. Upright sprites at whole points (flipped or not) match
// exactly; scaled, turned or fractionally placed ones within one level of a channel, which is the
// rasterizer's rounding of texture coordinates that differ with the page's size and the frame's
// place on it (an untrimmed frame moved on its page differs the same way).
//
// With GOBBLETON_TRIM_SHOTS naming a folder, the drawn scenes are also written there as PNG files, so
// a run over an older pack can be compared with a run over this one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

namespace {

using namespace engine;

struct Placed {
    std::string frame;
    Vec2 position;
    float scale = 1, rotation = 0;
    bool flipX = false;
};

struct SceneCase {
    std::string name;
    std::vector<std::string> atlases;
    std::vector<Placed> sprites;
};

// Positions in full-art canvas points; the "_sd" run halves them.
const std::vector<SceneCase> kScenes = {
    {"monster",
     {"body", "face1", "face2"},
     {{"body1.png", {560, 480}},
      {"ant1_1.png", {470, 860}, 1, -12},
      {"ant1_1.png", {650, 860}, 1, 12, true},
      {"body3.png", {1320.5f, 470.25f}, 0.83f, 7},
      {"cheek1.png", {480, 420}},
      {"cheek1.png", {640.5f, 420.5f}, 1.4f}}},
    {"feeding",
     {"fruit1", "applepie1"},
     {{"applepie_table.png", {960, 100}},
      {"applepie_cake.png", {700, 300}},
      {"applepie_bowl.png", {1200.25f, 280.75f}, 1.21f, -9},
      {"fruit_apple.png", {980, 520}, 0.66f, 30},
      {"fruit_pear.png", {1500, 600}, 1, 0, true},
      {"fruit_bushes.png", {960, 900}, 1.07f}}},
    {"water",
     {"afternoon7"},
     {{"lunch_water1.png", {300, 400}},
      {"lunch_water5.png", {800.5f, 400}, 1.3f},
      {"lunch_water9.png", {1400, 420.5f}, 0.9f, 21},
      {"lunch_papercup.png", {800, 250}},
      {"lunch_papercup.png", {1400, 250}, 2.5f, -15, true}}},
};

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TrimmedAtlasDraw : public rendertest::RenderTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        ASSERT_TRUE(assets && std::filesystem::is_directory(assets)) << "build the assets target first";
        assetsDir_ = assets;
        sd_ = GetParam();
        canvas_ = window_ = sd_ ? Size{960, 540} : Size{1920, 1080};
        RenderTest::SetUp();
        FileUtils::shared().setSearchPaths({assetsDir_});
    }

    std::string suffix() const { return sd_ ? "_sd" : ""; }

    // The frame's untrimmed picture rebuilt from its atlas page: a texture of the source size plus
    // the packer's two transparent pixels on every side, the picture in the middle.
    Texture2D* untrimmed(SpriteFrame* frame, Rect& inside) {
        Texture2D* page = frame->getTexture();
        auto cached = pages_.find(page);
        if (cached == pages_.end()) {
            std::vector<uint8_t> bytes = readBytes(page->getPath());
            Image image;
            EXPECT_TRUE(image.load(bytes.data(), bytes.size(), page->getPath()));
            cached = pages_.emplace(page, std::move(image)).first;
        }
        const Image& pixels = cached->second;
        const Size& source = frame->getOriginalSize();
        const Rect& rect = frame->getRect();
        const int pad = 2, w = static_cast<int>(source.width), h = static_cast<int>(source.height);
        // Where the trimmed box sits in the untrimmed picture (top-left origin).
        int left = static_cast<int>((source.width - rect.size.width) * 0.5f + frame->getOffset().x);
        int bottom = static_cast<int>((source.height - rect.size.height) * 0.5f + frame->getOffset().y);
        int top = h - bottom - static_cast<int>(rect.size.height);
        Image whole(w + 2 * pad, h + 2 * pad);
        for (int y = 0; y < static_cast<int>(rect.size.height); ++y)
            for (int x = 0; x < static_cast<int>(rect.size.width); ++x)
                whole.setPixel(pad + left + x, pad + top + y,
                               pixels.pixel(static_cast<int>(rect.origin.x) + x, static_cast<int>(rect.origin.y) + y));
        inside = Rect{static_cast<float>(pad), static_cast<float>(pad), static_cast<float>(w), static_cast<float>(h)};
        return Texture2D::createWithRGBA(whole.data(), whole.width(), whole.height(), false);
    }

    static bool upright(const Placed& p) {
        return p.scale == 1 && p.rotation == 0 && p.position.x == std::floor(p.position.x) &&
               p.position.y == std::floor(p.position.y);
    }

    Image draw(const SceneCase& c, bool fromAtlas, bool uprightOnly) {
        Scene* scene = runScene();
        const float k = sd_ ? 0.5f : 1.0f;
        for (const Placed& p : c.sprites) {
            if (uprightOnly && !upright(p)) continue;
            SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(p.frame);
            EXPECT_TRUE(frame) << p.frame;
            if (!frame) continue;
            Sprite* sprite = nullptr;
            if (fromAtlas) {
                sprite = Sprite::createWithSpriteFrame(frame);
            } else {
                Rect inside;
                sprite = Sprite::createWithTexture(untrimmed(frame, inside), inside);
            }
            EXPECT_EQ(sprite->getContentSize(), frame->getOriginalSize()) << p.frame;
            sprite->setPosition(p.position.x * k, p.position.y * k);
            sprite->setScale(p.scale);
            sprite->setRotation(p.rotation);
            sprite->setFlippedX(p.flipX);
            scene->addChild(sprite);
        }
        drawFrame();
        scene->removeAllChildren();
        return frame_;
    }

    std::string assetsDir_;
    bool sd_ = false;
    std::map<Texture2D*, Image> pages_;
};

// The largest difference of any channel between two captures; `visible` counts non-black pixels.
int largestDifference(const Image& a, const Image& b, int& differing, int& visible) {
    int largest = 0;
    differing = visible = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.r || p.g || p.b) ++visible;
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            if (d) ++differing;
            largest = std::max(largest, d);
        }
    }
    return largest;
}

TEST_P(TrimmedAtlasDraw, ScenesDrawTheUntrimmedPicturesPixels) {
    const char* shots = std::getenv("GOBBLETON_TRIM_SHOTS");
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.name + suffix());
        for (const std::string& atlas : c.atlases)
            SpriteFrameCache::shared().addSpriteFramesWithFile(atlas + suffix() + ".plist");
        for (bool uprightOnly : {true, false}) {
            Image trimmed = draw(c, true, uprightOnly);
            Image whole = draw(c, false, uprightOnly);
            ASSERT_EQ(trimmed.width(), whole.width());
            ASSERT_EQ(trimmed.height(), whole.height());
            int differing = 0, visible = 0;
            int largest = largestDifference(trimmed, whole, differing, visible);
            EXPECT_EQ(largest, uprightOnly ? 0 : 1) << differing << " pixels differ"
                                                    << (uprightOnly ? " (upright sprites)" : " (all sprites)");
            EXPECT_GT(visible, trimmed.width() * trimmed.height() / 100) << "the scene shows hardly anything";
            if (shots && !uprightOnly) trimmed.savePng(std::string(shots) + "/" + c.name + suffix() + ".png");
        }
        for (const std::string& atlas : c.atlases)
            SpriteFrameCache::shared().removeSpriteFramesFromFile(atlas + suffix() + ".plist");
        pages_.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, TrimmedAtlasDraw, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "sd" : "full"; });

}  // namespace
