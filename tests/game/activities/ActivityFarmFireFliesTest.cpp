// The fireflies: caught by a tap or by a drag onto the lantern, one held at a time and only while
// the activity is active, counted on the plate, a new round with confetti every tenth catch, and a
// full lantern still emptied once the score has stopped at 1000.

#include "AfternoonFixture.h"

#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityFarmFireFlies.h"
#include "game/objects/Fireflie.h"

using namespace afternoontest;
using engine::Vec2;

namespace {

class FireFliesTest : public AfternoonTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startFarm(Activity::FarmFireFlies, scale, withView);
        fireflies = static_cast<ActivityFarmFireFlies*>(activity);
        // Each firefly at a spot of its own, clear of the lantern and the in-game bar, so that a
        // finger on one finds no other above it.
        for (size_t k = 0; k < fireflies->fireflies.size(); ++k)
            fireflies->fireflies[k]->setNormalizedPosition({0.3f + 0.06f * static_cast<float>(k), k % 2 ? 0.4f : 0.65f});
        stepFrames(2);
    }
    // A free firefly's place on screen now.
    Vec2 at(const Fireflie* firefly) const { return worldOf(firefly); }
    Vec2 lanternCentre() const { return worldOf(fireflies->lantern); }
    void tapFirefly(Fireflie* firefly) {
        tap(at(firefly));
        stepFrames(1);
    }
    int caught() const {
        int n = 0;
        for (const Fireflie* f : fireflies->fireflies) n += f->isCaught;
        return n;
    }
    ActivityFarmFireFlies* fireflies = nullptr;
};

TEST_F(FireFliesTest, TenFirefliesHoverInTheSky) {
    ASSERT_EQ(fireflies->fireflies.size(), 10u);
    fireflies->resetFireflies();  // the activity's own random spots
    for (const Fireflie* f : fireflies->fireflies) {
        const Vec2 p = f->getPosition();
        EXPECT_GE(p.x, 0.2f * W - 40);
        EXPECT_LE(p.x, 0.8f * W + 40);
        EXPECT_GE(p.y, 0.2f * H - 40);
        EXPECT_LE(p.y, 0.8f * H + 40);
        EXPECT_NE(f->touchListener, nullptr);
    }
    EXPECT_EQ(fireflies->scoreLabel->getString(), "0");
}

TEST_F(FireFliesTest, ATapCatchesAFireflyIntoTheLantern) {
    Fireflie* firefly = fireflies->fireflies.back();  // drawn over the others: nothing hides it
    tapFirefly(firefly);
    EXPECT_TRUE(firefly->isCaught);
    EXPECT_EQ(firefly->touchListener, nullptr);
    EXPECT_EQ(firefly->getGlobalZOrder(), -1);
    EXPECT_EQ(fireflies->score, 1);
    EXPECT_EQ(fireflies->scoreLabel->getString(), "1");
    EXPECT_EQ(playCount("Fur_particle.mp3"), 1);
    stepSeconds(0.5);
    // It sits in one of the lantern's spots, inside the lantern.
    const engine::Rect lantern = fireflies->lantern->getBoundingBox();
    EXPECT_TRUE(lantern.containsPoint(firefly->getPosition())) << firefly->getPosition().x << ", "
                                                               << firefly->getPosition().y;
    // A caught firefly takes no touch.
    tapFirefly(firefly);
    EXPECT_EQ(fireflies->score, 1);
}

TEST_F(FireFliesTest, ADragCatchesOnlyOverTheLantern) {
    Fireflie* first = fireflies->fireflies[0];
    const Vec2 from = at(first);
    const Vec2 away{0.7f * W, 0.7f * H};
    touchBegan(from);
    touchMoved(away);
    touchEnded(away);
    stepFrames(1);
    EXPECT_FALSE(first->isCaught);
    EXPECT_EQ(fireflies->score, 0);
    EXPECT_EQ(monster->followTarget.get(), first);
    stepSeconds(1.05);
    EXPECT_EQ(monster->followTarget.get(), nullptr);  // 1 s after it was let go

    Fireflie* second = fireflies->fireflies[1];
    touchBegan(at(second));
    touchMoved(lanternCentre());
    stepFrames(12);
    EXPECT_LT(fireflies->lantern->getScaleX(), 1.0f);  // the lantern squashes under the firefly
    touchEnded(lanternCentre());
    stepFrames(1);
    EXPECT_TRUE(second->isCaught);
    EXPECT_EQ(fireflies->score, 1);
}

TEST_F(FireFliesTest, OneFireflyIsHeldAtATimeAndAMissLeavesNothingBehind) {
    // A touch on the empty sky claims nothing and blocks nothing.
    tap({0.05f * W, 0.95f * H});
    EXPECT_FALSE(Fireflie::lockDrag);
    Fireflie* a = fireflies->fireflies[0];
    Fireflie* b = fireflies->fireflies[1];
    touchBegan(at(a), 0);
    EXPECT_TRUE(Fireflie::lockDrag);
    touchBegan(at(b), 1);  // a second finger on another firefly
    touchEnded(at(b), 1);
    stepFrames(1);
    EXPECT_FALSE(b->isCaught);
    touchEnded(at(a), 0);
    stepFrames(1);
    EXPECT_TRUE(a->isCaught);
    EXPECT_FALSE(Fireflie::lockDrag);
    EXPECT_EQ(fireflies->score, 1);
}

TEST_F(FireFliesTest, AnInactiveActivityRefusesEveryTouch) {
    fireflies->deactivate();
    tapFirefly(fireflies->fireflies[0]);
    EXPECT_FALSE(fireflies->fireflies[0]->isCaught);
    EXPECT_EQ(fireflies->score, 0);
    EXPECT_FALSE(Fireflie::lockDrag);
}

TEST_F(FireFliesTest, TheTenthCatchFiresConfettiAndANewRound) {
    for (Fireflie* f : fireflies->fireflies) tapFirefly(f);
    EXPECT_EQ(fireflies->score, 10);
    EXPECT_EQ(fireflies->scoreLabel->getString(), "10");
    EXPECT_TRUE(fireflies->confettiBig->isActive());
    EXPECT_TRUE(fireflies->confettiSmall->isActive());
    stepSeconds(0.45);
    EXPECT_EQ(caught(), 0);
    for (const Fireflie* f : fireflies->fireflies) {
        EXPECT_NE(f->touchListener, nullptr);
        EXPECT_EQ(f->getGlobalZOrder(), 0);
        EXPECT_EQ(f->getOpacity(), 255);
    }
    // They can be caught again.
    tapFirefly(fireflies->fireflies[4]);
    EXPECT_EQ(fireflies->score, 11);
}

TEST_F(FireFliesTest, AtTheTopScoreAFullLanternStillEmpties) {
    fireflies->score = 1000;
    for (Fireflie* f : fireflies->fireflies) tapFirefly(f);
    EXPECT_EQ(fireflies->score, 1000);
    stepSeconds(0.45);
    EXPECT_EQ(caught(), 0);  // nothing would be left to catch otherwise
}

TEST_F(FireFliesTest, LeavingAndComingBackShowsFreeFirefliesAndZero) {
    for (int k = 0; k < 3; ++k) tapFirefly(fireflies->fireflies[static_cast<size_t>(k)]);
    stage->direction = 1;
    fireflies->turnOff();
    EXPECT_EQ(fireflies->score, 0);
    EXPECT_EQ(fireflies->scoreLabel->getString(), "3");  // the label changes at the reset
    fireflies->reset();
    EXPECT_EQ(fireflies->scoreLabel->getString(), "0");
    EXPECT_EQ(caught(), 0);
    fireflies->turnOn();
    stepFrames(1);
    // Each free firefly answers one touch: a tap catches it once.
    tapFirefly(fireflies->fireflies[0]);
    EXPECT_EQ(fireflies->score, 1);
}

TEST_F(FireFliesTest, TheLitLanternInBothProfiles) {
    for (float scale : {1.0f, 0.5f}) {
        TearDown();
        start(scale, true);
        addSky();
        for (int k = 0; k < 6; ++k) tapFirefly(fireflies->fireflies[static_cast<size_t>(k)]);
        stepSeconds(0.5);
        EXPECT_TRUE(shoot(scale == 1.0f ? "fireflies_lantern" : "fireflies_lantern_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
