// Pictures of the morning, drawn by the headless renderer in both art profiles and saved as PNG
// files for people to look at (morning_<profile>_<activity>_<moment>.png under <build>/shots, or
// $GOBBLETON_SHOTS_DIR): each activity at rest and in the middle of play. The test checks that
// every picture was written and that what play changes shows on screen.

#include "support/PngFile.h"
#include "StageFixture.h"

#include <fstream>
#include <iterator>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/physics/PhysicsBody.h"
#include "game/day/activities/ActivityBreakfast.h"
#include "game/day/activities/ActivityBrushTeeth.h"
#include "game/day/activities/ActivityDressUp.h"
#include "game/day/activities/ActivityWakeUp.h"
#include "game/objects/AlarmClock.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Curtain.h"
#include "game/objects/Dress.h"
#include "game/objects/Food.h"
#include "game/objects/ToothBrush.h"
#include "game/objects/Toaster.h"

using namespace stagetest;
using engine::Vec2;

namespace {


// Each test runs once per scale. It saves a picture as a baseline, plays, saves another, and
// compares the two at chosen canvas points. A comparison proves something only if the same point
// is read from both pictures.
class MorningShotsTest : public StageTest, public ::testing::WithParamInterface<float> {
protected:
    // The index is a position in the day's plan: 0 wake-up, 1 breakfast, 2 brushing teeth, 3
    // dressing up. The sky goes in before the activity is turned on, and the 1.5 seconds give it
    // time to come in before the first picture.
    void enter(int index) {
        startMorning(index, DayType::School, GetParam(), true);
        ASSERT_NE(app->getRenderer(), nullptr);
        // The morning sky behind the windows (the sky layer's part).
        engine::LayerColor* sky = engine::LayerColor::create({167, 219, 224, 255}, W, 2 * H);
        sky->setGlobalZOrder(-3);
        GameScene::sharedInstance()->addChild(sky, -10);
        turnOnCurrent();
        stepSeconds(1.5);
    }
    // With scale 1.0 and "dressup_1_rack" the name is morning_full_dressup_1_rack. A failed write
    // is only recorded and the path still comes back, so callers check the loaded image for
    // emptiness before reading pixels.
    std::filesystem::path picture(const std::string& name) {
        EXPECT_TRUE(shoot(std::string("morning_") + (GetParam() == 1.0f ? "full" : "sd") + "_" + name)) << lastShot;
        return lastShot;
    }
    // The colour on screen at a canvas point (pictures are window pixels, top row first).
    engine::Color4B at(const engine::Image& image, Vec2 p) const {
        // Scales canvas units to picture pixels: a picture 960 wide of a canvas 1920 wide gives
        // 0.5, so x = 400 reads column 200.
        const float k = static_cast<float>(image.width()) / W;
        // Canvas y grows upwards and picture rows grow downwards, so y = 0 reads the last row. The
        // point must lie inside the canvas; y at its full height would give row -1.
        return image.pixel(static_cast<int>(p.x * k), image.height() - 1 - static_cast<int>(p.y * k));
    }
    // A plain sum without alpha; the sky colour 167, 219, 224 gives 610.
    static int brightness(engine::Color4B c) { return c.r + c.g + c.b; }
};

TEST_P(MorningShotsTest, TheWakeUp) {
    enter(0);
    auto* wakeUp = activityOf<ActivityWakeUp>(Kind::WakeUp);
    // Fixed before the tap, because the curtain half moves afterwards and both pictures have to be
    // read at the place it used to cover.
    const Vec2 window = centreOf(wakeUp->curtain->leftHalf) + Vec2{0.3f * wakeUp->curtain->leftHalf->getContentSize().width, 0};
    const engine::Image dark = testsupport::loadPngFile(picture("wakeup_1_dark_bedroom"));
    tap(centreOf(wakeUp->curtain->leftHalf));
    tap(centreOf(wakeUp->alarmClock));
    stepSeconds(0.5);
    const engine::Image bright = testsupport::loadPngFile(picture("wakeup_2_curtain_open_clock_ringing"));
    ASSERT_FALSE(dark.empty());
    ASSERT_FALSE(bright.empty());
    EXPECT_GT(brightness(at(bright, Vec2{0.5f * W, 0.1f * H})), brightness(at(dark, Vec2{0.5f * W, 0.1f * H})))
        << "the room is brighter with the curtain open";
    EXPECT_NE(at(dark, window), at(bright, window)) << "the curtain has opened";
}

TEST_P(MorningShotsTest, TheBreakfast) {
    enter(1);
    auto* breakfast = activityOf<ActivityBreakfast>(Kind::Breakfast);
    stepSeconds(1.0);
    // The player puts the fruit aside, to the right of the monster.
    const std::vector<engine::Node*> foods = childrenNamed(breakfast, "food");
    ASSERT_EQ(foods.size(), 1u);
    carry(foods.front(), Vec2{0.8f * W, 0.3f * H});
    stepSeconds(3.0);
    const engine::Image table = testsupport::loadPngFile(picture("breakfast_1_table"));
    // Picked up before the toaster is tapped, so the same bagel can be followed through its
    // flight.
    Food* bagel = breakfast->toaster->waitingBagel.get();
    ASSERT_NE(bagel, nullptr);
    tap(centreOf(breakfast->toaster->toasterSprite) + Vec2{0, 0.4f * breakfast->toaster->toasterSprite->getContentSize().height});
    stepSeconds(2.25);
    const float popped = worldOf(bagel).y;
    // Up to the top of its flight.
    for (int i = 0; i < 120 && bagel->getPhysicsBody()->getVelocity().y > 0; ++i) stepFrames(1);
    // The loop above ends once the bagel stops rising, or after 120 frames, so a bagel that never
    // slows cannot hang the test.
    const Vec2 flying = worldOf(bagel);
    EXPECT_GT(flying.y, popped + 0.5f * bagel->getContentSize().height) << "the bagel is up in the air";
    const engine::Image shot = testsupport::loadPngFile(picture("breakfast_2_bagel_flying"));
    ASSERT_FALSE(table.empty());
    ASSERT_FALSE(shot.empty());
    // For a bagel 100 wide this is 35 above its centre, between the hole and the edge at 50.
    const Vec2 ring = flying + Vec2{0, 0.35f * bagel->getContentSize().width};  // not the hole
    EXPECT_NE(at(table, ring), at(shot, ring)) << "the bagel shows in the air";
    stepSeconds(3.0);
    picture("breakfast_3_bagel_landed");
}

TEST_P(MorningShotsTest, TheBrushingOfTeeth) {
    enter(2);
    auto* bathroom = activityOf<ActivityBrushTeeth>(Kind::BrushTeeth);
    picture("brushteeth_1_bathroom");
    ToothBrush* brush = bathroom->toothBrush;
    // Set after the first picture, so the changed teeth appear only in the later ones.
    monster->mouth->setTeethColor(engine::Color3B{162, 155, 108});
    const engine::Rect area = brush->strokeArea();
    const Vec2 teeth{area.origin.x + 0.6f * area.size.width, area.origin.y + 0.5f * area.size.height};
    const Vec2 grip = centreOf(brush) - Vec2{0, 25 * dsf};
    touchBegan(grip);
    stepFrames(1);
    for (int i = 1; i <= 30; ++i) {
        touchMoved(Vec2::lerp(grip, teeth - Vec2{0, 150 * dsf}, static_cast<float>(i) / 30.0f));
        stepFrames(1);
    }
    // The last stretch goes straight up in 15 steps, from 140 * dsf below the teeth at i = 1 to
    // the teeth themselves at i = 15.
    for (int i = 1; i <= 15; ++i) {
        touchMoved(teeth - Vec2{0, 150 * dsf * (1 - i / 15.0f)});
        stepFrames(1);
    }
    // Even steps go right and odd ones left, so the brush crosses about 40 * dsf each frame. The
    // touch stays down for the next picture.
    for (int i = 0; i < 30; ++i) {
        touchMoved(teeth + Vec2{(i % 2 ? -20.0f : 20.0f) * dsf + 0.5f, 0});
        stepFrames(1);
    }
    EXPECT_TRUE(brush->hasBrushed);
    picture("brushteeth_2_foamy_brush_at_the_teeth");
    // The loop above ended on the left and this one starts on the right, so the strokes carry on
    // unbroken, 80 in all.
    for (int i = 0; i < 50; ++i) {
        touchMoved(teeth + Vec2{(i % 2 ? -20.0f : 20.0f) * dsf + 0.5f, 0});
        stepFrames(1);
    }
    touchEnded(teeth);
    stepSeconds(0.3);
    EXPECT_EQ(monster->state, MonsterState::TeethShining);
    picture("brushteeth_3_teeth_shining");
}

TEST_P(MorningShotsTest, TheDressUp) {
    enter(3);
    auto* dressUp = activityOf<ActivityDressUp>(Kind::DressUp);
    const engine::Image rack = testsupport::loadPngFile(picture("dressup_1_rack"));
    const Vec2 hatOnRack = centreOf(dressUp->hat);
    // The hat has to go first: the check at the end takes the front of the monster's dresses as
    // the hat.
    for (Dress* dress : {dressUp->hat, dressUp->scarf, dressUp->glass}) {
        const Vec2 from = centreOf(dress);
        const Vec2 to = centreOf(monster->body);
        touchBegan(from);
        stepFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / 20.0f));
            stepFrames(1);
        }
        touchEnded(to);
        stepSeconds(1.5);
    }
    EXPECT_EQ(monster->dresses.size(), 3u);
    stepSeconds(2.0);
    const engine::Image dressed = testsupport::loadPngFile(picture("dressup_2_monster_dressed"));
    ASSERT_FALSE(rack.empty());
    ASSERT_FALSE(dressed.empty());
    // Where the hat sits now, read in both pictures; in the first one it was still on the rack.
    const Vec2 hat = centreOf(monster->dresses.front());
    EXPECT_NE(at(rack, hat), at(dressed, hat)) << "the hat shows on the monster";
    (void)hatOnRack;
}

INSTANTIATE_TEST_SUITE_P(Profiles, MorningShotsTest, ::testing::Values(1.0f, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names must be unique within a suite, and any scale other than
                             // 1.0 is called Reduced here and "sd" in the picture names, so a
                             // third scale needs a name of its own in both places.
                             return info.param == 1.0f ? std::string("Full") : std::string("Reduced");
                         });

}  // namespace
