// The fireflies: caught by a tap or by a drag onto the lantern, each finger holding its own while
// the activity is active and none while it is not, counted on the plate, a new round with confetti
// every tenth catch that brings all ten back into the sky, and a lantern that fills and stays full
// once the score has stopped at 1000.

#include "StageFixture.h"

#include <cmath>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityFarmFireFlies.h"
#include "game/objects/Fireflie.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class FireFliesTest : public StageTest {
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
    // How far a firefly may hover from the spot it was put on.
    float hover() const { return 30 * dsf; }
    static bool near(Vec2 p, Vec2 spot, float reach) {
        return std::abs(p.x - spot.x) <= reach && std::abs(p.y - spot.y) <= reach;
    }
    // Hovering about one of the sky's spots: each coordinate 0.2 ... 0.8 of the activity.
    bool inTheSky(const Fireflie* firefly) const {
        const engine::Size size = fireflies->getContentSize();
        for (int i = 2; i <= 8; ++i)
            for (int j = 2; j <= 8; ++j)
                if (near(firefly->getPosition(), {0.1f * i * size.width, 0.1f * j * size.height}, hover())) return true;
        return false;
    }
    // Hovering about one of the lantern's spots.
    bool inALanternSpot(const Fireflie* firefly) const {
        for (const Vec2& spot : Fireflie::lanternSpots)
            if (near(firefly->getPosition(), spot * dsf, hover())) return true;
        return false;
    }
    static std::string place(const Fireflie* firefly) {
        return std::to_string(firefly->getPositionX()) + ", " + std::to_string(firefly->getPositionY());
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

TEST_F(FireFliesTest, ASecondFingerCatchesAnotherFireflyWhileOneIsHeldAndAMissLeavesNothingBehind) {
    // A touch on the empty sky claims nothing and blocks nothing.
    tap({0.05f * W, 0.95f * H});
    EXPECT_FALSE(Fireflie::lockDrag);
    Fireflie* a = fireflies->fireflies[0];
    Fireflie* b = fireflies->fireflies[1];
    const Vec2 aAt = at(a);
    touchBegan(aAt, 0);
    EXPECT_TRUE(Fireflie::lockDrag);
    touchBegan(at(b), 1);  // a second finger on another firefly, while the first is held
    touchEnded(at(b), 1);
    stepFrames(1);
    EXPECT_TRUE(b->isCaught);
    EXPECT_EQ(fireflies->score, 1);
    EXPECT_EQ(playCount("Fur_particle.mp3"), 1);
    EXPECT_FALSE(a->isCaught) << "still held by the first finger";
    stepSeconds(0.5);
    EXPECT_TRUE(inALanternSpot(b)) << place(b);
    EXPECT_TRUE(near(a->getPosition(), fireflies->convertToNodeSpace(aAt), hover())) << place(a);
    touchEnded(aAt, 0);
    stepFrames(1);
    EXPECT_TRUE(a->isCaught);
    EXPECT_FALSE(Fireflie::lockDrag);
    EXPECT_EQ(fireflies->score, 2);
    EXPECT_EQ(fireflies->scoreLabel->getString(), "2");
    EXPECT_EQ(playCount("Fur_particle.mp3"), 2);
    stepSeconds(0.5);
    EXPECT_TRUE(inALanternSpot(a)) << place(a);
}

TEST_F(FireFliesTest, AnInactiveActivityRefusesEveryTouch) {
    fireflies->deactivate();
    tap({0.05f * W, 0.95f * H});  // a miss sets nothing that would block a later touch
    EXPECT_FALSE(Fireflie::lockDrag);
    tapFirefly(fireflies->fireflies[0]);
    EXPECT_FALSE(fireflies->fireflies[0]->isCaught);
    EXPECT_EQ(fireflies->score, 0);
    EXPECT_FALSE(Fireflie::lockDrag);
    EXPECT_EQ(playCount("Fur_particle.mp3"), 0);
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

// The tenth catch, by a tap or by a drag onto the lantern, sends all ten back into the sky: the
// tenth firefly too, whose own fade into the lantern starts in the same frame as the round's.
TEST_F(FireFliesTest, AfterTheTenthCatchAllTenHoverInTheSky) {
    for (const bool dragged : {false, true}) {
        TearDown();
        start(1.0f);
        for (size_t k = 0; k + 1 < fireflies->fireflies.size(); ++k) tapFirefly(fireflies->fireflies[k]);
        stepSeconds(0.5);
        Fireflie* tenth = fireflies->fireflies.back();
        if (dragged) {
            touchBegan(at(tenth));
            touchMoved(lanternCentre());
            stepFrames(6);
            touchEnded(lanternCentre());
        } else {
            touchBegan(at(tenth));
            touchEnded(at(tenth));
        }
        stepFrames(1);
        ASSERT_EQ(fireflies->score, 10) << (dragged ? "dragged" : "tapped");
        for (const double later : {0.6, 1.5}) {
            stepSeconds(later == 0.6 ? 0.6 : 0.9);
            for (size_t k = 0; k < fireflies->fireflies.size(); ++k) {
                const Fireflie* f = fireflies->fireflies[k];
                EXPECT_FALSE(f->isCaught) << k;
                EXPECT_TRUE(inTheSky(f)) << (dragged ? "dragged" : "tapped") << ", firefly " << k << " at "
                                         << place(f) << " after " << later << " s";
                EXPECT_FALSE(inALanternSpot(f)) << k << " at " << place(f);
                EXPECT_EQ(f->getOpacity(), 255) << k;
                EXPECT_EQ(f->getGlobalZOrder(), 0) << k;
            }
        }
        // The tenth answers a tap in its new place.
        tapFirefly(tenth);
        EXPECT_EQ(fireflies->score, 11);
    }
}

TEST_F(FireFliesTest, AtTheTopScoreTheLanternFillsAndStaysFull) {
    fireflies->score = 999;
    tapFirefly(fireflies->fireflies[0]);  // the thousandth: confetti and a last round
    EXPECT_EQ(fireflies->scoreLabel->getString(), "1000");
    stepSeconds(0.5);
    EXPECT_EQ(caught(), 0);
    stepSeconds(3);  // the confetti is over
    ASSERT_FALSE(fireflies->confettiBig->isActive());
    for (Fireflie* f : fireflies->fireflies) tapFirefly(f);
    EXPECT_EQ(fireflies->score, 1000);
    EXPECT_EQ(fireflies->scoreLabel->getString(), "1000");
    EXPECT_EQ(playCount("Fur_particle.mp3"), 11);
    stepSeconds(2);
    EXPECT_FALSE(fireflies->confettiBig->isActive());
    EXPECT_EQ(caught(), 10) << "no new round";
    for (const Fireflie* f : fireflies->fireflies) EXPECT_TRUE(inALanternSpot(f)) << place(f);
    // Leaving empties it.
    stage->direction = 1;
    fireflies->turnOff();
    fireflies->reset();
    EXPECT_EQ(caught(), 0);
    for (const Fireflie* f : fireflies->fireflies) EXPECT_TRUE(inTheSky(f)) << place(f);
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
        // The other four, and the new round: an empty lantern and ten fireflies in the sky.
        for (int k = 6; k < 10; ++k) tapFirefly(fireflies->fireflies[static_cast<size_t>(k)]);
        stepSeconds(0.6);
        EXPECT_TRUE(shoot(scale == 1.0f ? "fireflies_new_round" : "fireflies_new_round_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
