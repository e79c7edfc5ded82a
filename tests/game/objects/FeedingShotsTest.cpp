// A picture sequence of a fruit dragged to the monster and eaten, drawn by the headless renderer
// and saved as PNG files: feeding_<n>_<moment>.png in the directory "shots" beside the tests'
// build directory (or in $GOBBLETON_SHOTS_DIR). The test checks that every picture was written and
// that the fruit shows where it is and is gone once eaten; the pictures are for people to look at.

#include "support/PngFile.h"
#include "ObjectsFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

using namespace objectstest;
using engine::Vec2;

namespace {

std::filesystem::path shotsDirectory() {
    if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) return dir;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "shots";
    return exe.parent_path().parent_path() / "shots";
}


class FeedingShotsTest : public ObjectsTest {
protected:
    void SetUp() override {
        startStage(Activity::Breakfast, true);
        ASSERT_NE(app->getRenderer(), nullptr);
        // The kitchen behind the stage, and the morning sky behind the kitchen's window.
        engine::LayerColor* sky = engine::LayerColor::create({167, 219, 224, 255}, W, H);
        sky->setGlobalZOrder(-2);
        GameScene::sharedInstance()->addChild(sky, -10);
        engine::Sprite* kitchen = engine::Sprite::create(CustomGlobals::getProfiledResourceName(
            CustomGlobals::getSelectedDayResourceName("breakfast_background"), ""));
        kitchen->setAnchorPoint({0.5f, 0.0f});
        kitchen->setPosition(0.5f * W, 0);
        kitchen->setGlobalZOrder(-1);
        activity->addChild(kitchen);
        std::filesystem::create_directories(directory);
    }

    // Draws the next frame into a file; true once it is written.
    std::filesystem::path shoot(const std::string& name) {
        const std::filesystem::path path = directory / ("feeding_" + std::to_string(++count) + "_" + name + ".png");
        bool written = false;
        app->getRenderer()->captureScreen(path.string(), [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        EXPECT_TRUE(written) << path;
        return path;
    }

    // The colour on screen at a canvas point (the pictures are the canvas, top row first).
    static engine::Color4B at(const engine::Image& image, Vec2 p) {
        return image.pixel(static_cast<int>(p.x), image.height() - 1 - static_cast<int>(p.y));
    }

    std::filesystem::path directory = shotsDirectory();
    int count = 0;
};

TEST_F(FeedingShotsTest, AFruitDraggedToTheMonsterIsEaten) {
    Food* fruit = addFruit({1450, 500});
    settle();
    const Vec2 resting = worldOf(fruit);
    const auto first = shoot("resting");

    const Vec2 mouth = mouthCentre();
    touchBegan(resting);
    for (int i = 1; i <= 30; ++i) {
        touchMoved(Vec2::lerp(resting, mouth, i / 30.0f));
        stepFrames(1);
        if (i == 15) shoot("carried");
    }
    stepFrames(40);
    const Vec2 held = worldOf(fruit);
    const auto atMouth = shoot("at_the_open_mouth");
    EXPECT_EQ(monster->state, MonsterState::MouthOpen);

    touchEnded(held);
    stepFrames(9);
    shoot("flying_in");
    stepSeconds(0.35);
    const auto chewing = shoot("chewing");
    EXPECT_EQ(monster->state, MonsterState::Eating);
    stepSeconds(0.7);
    shoot("chewing_later");
    stepSeconds(1.5);
    const auto after = shoot("after");

    const engine::Image before = testsupport::loadPngFile(first);
    const engine::Image eaten = testsupport::loadPngFile(after);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(eaten.empty());
    EXPECT_NE(at(before, resting), at(eaten, resting)) << "the fruit was on the table and is gone";
    const engine::Image holding = testsupport::loadPngFile(atMouth);
    const engine::Image chewed = testsupport::loadPngFile(chewing);
    EXPECT_NE(at(holding, held + Vec2{0, -60}), at(chewed, held + Vec2{0, -60})) << "the fruit was in front of the mouth";
}

}  // namespace
