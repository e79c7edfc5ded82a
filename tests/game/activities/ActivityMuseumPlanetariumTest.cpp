// The planetarium: stars dropped every 1.5 s from above the screen (two on every seventh drop),
// caught by taps for points up to 999, gone 5 s after they fall, and cleared at turn-off.

#include "StageFixture.h"

#include "engine/render/Label.h"
#include "game/day/activities/ActivityMuseumPlanetarium.h"
#include "game/objects/Star.h"

using namespace stagetest;

namespace {

// SetUp starts the planetarium at scale 1, and the tests then step time themselves, so the drops
// come at known moments: 1.5 s, 3 s, 4.5 s and so on.
class PlanetariumTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startMuseum(Activity::MuseumPlanetarium, scale, withView);
        planetarium = static_cast<ActivityMuseumPlanetarium*>(activity);
    }
    // Looks the stars up afresh on each call. The cast is unchecked, so only Star nodes may bear
    // this name, and a pointer kept across steps can outlive its star, which leaves after 5 s.
    std::vector<Star*> stars() const {
        std::vector<Star*> found;
        for (engine::Node* node : childrenNamed("star")) found.push_back(static_cast<Star*>(node));
        return found;
    }
    ActivityMuseumPlanetarium* planetarium = nullptr;
};

TEST_F(PlanetariumTest, LoadsTheDomeAndABoardShowingZero) {
    ASSERT_NE(planetarium->scoreLabel, nullptr);
    EXPECT_EQ(planetarium->scoreLabel->getString(), "0");
    EXPECT_EQ(planetarium->skyColor, Activity::outingSky);
    EXPECT_EQ(planetarium->box, nullptr);  // no walls: stars fall through the floor line
}

TEST_F(PlanetariumTest, AStarFallsEveryOneAndAHalfSecondsFromAboveTheTop) {
    stepFrames(88);  // 1.5 s after the turn-on is frame 90 counted from it
    EXPECT_TRUE(stars().empty());
    stepFrames(2);
    const std::vector<Star*> first = stars();
    ASSERT_EQ(first.size(), 1u);
    const engine::Vec2 at = first[0]->getPosition();
    EXPECT_GE(at.y, 1.2f * H - 20);  // it has only just begun to fall
    // The test does not fix which of the three columns the drop picks, so a match with one of
    // them, to within one unit, is enough.
    const float xs[] = {0.2f, 0.4f, 0.6f};
    EXPECT_TRUE(std::any_of(std::begin(xs), std::end(xs), [&](float x) { return std::abs(at.x - x * W) < 1; }));
    EXPECT_EQ(first[0]->getGlobalZOrder(), 2);
    EXPECT_EQ(monster->followTarget.get(), first[0]);
    EXPECT_EQ(planetarium->triggerCount, 1);
}

TEST_F(PlanetariumTest, EverySeventhDropMakesTwoStarsAndUncaughtStarsLeaveAfterFiveSeconds) {
    stepSeconds(7 * 1.5);
    // Stars live 5 s: after the seventh drop (10.5 s) the drops of 6, 7.5, 9 and 10.5 s are left,
    // the last one of two stars.
    EXPECT_EQ(planetarium->triggerCount, 7);
    // The drops of 6, 7.5 and 9 s give one star each and the seventh gives two: 3 + 2 = 5. The
    // star of 4.5 s left at 9.5 s.
    EXPECT_EQ(stars().size(), 5u);
    // The clock now stands at 15.6 s, just after the seventh drop's stars run out at 15.5 s and
    // before the eleventh drop at 16.5 s.
    stepSeconds(5.1);
    // Drops 8, 9 and 10 (12, 13.5, 15 s) remain; everything older has gone by itself.
    EXPECT_EQ(planetarium->triggerCount, 10);
    EXPECT_EQ(stars().size(), 3u);
}

TEST_F(PlanetariumTest, ATapCatchesTheStarUnderTheFinger) {
    stepSeconds(1.5);
    ASSERT_EQ(stars().size(), 1u);
    stepFrames(20);
    Star* star = stars()[0];
    // The star keeps falling, so its place is read right before the tap, with no frame stepped in
    // between.
    const engine::Vec2 where = worldOf(star);
    tap(where);
    stepFrames(1);
    EXPECT_TRUE(stars().empty());
    EXPECT_EQ(planetarium->score, 1);
    EXPECT_EQ(planetarium->scoreLabel->getString(), "1");
    EXPECT_EQ(playCount("Star_caught.mp3"), 1);
    EXPECT_EQ(monster->followTarget.get(), nullptr);
    EXPECT_NE(monster->state, MonsterState::Idle);
}

TEST_F(PlanetariumTest, TwoStarsUnderOneFingerAreBothCaught) {
    stepSeconds(1.5);
    ASSERT_EQ(stars().size(), 1u);
    // This star is added by hand, so it does not wait for a drop. It takes the first one's
    // position and needs the name for stars() to count it.
    Star* second = Star::create();
    second->setName("star");
    planetarium->addChild(second);
    second->setPosition(stars()[0]->getPosition());
    stepFrames(1);
    tap(worldOf(second));
    stepFrames(1);
    EXPECT_TRUE(stars().empty());
    EXPECT_EQ(planetarium->score, 2);
}

TEST_F(PlanetariumTest, TheScoreStopsAt999ButACatchStillSounds) {
    // Setting the score directly makes a single catch enough to reach the limit: 999 + 1 must stay
    // 999.
    planetarium->score = 999;
    stepSeconds(1.5);
    stepFrames(10);
    tap(worldOf(stars()[0]));
    stepFrames(1);
    EXPECT_EQ(planetarium->score, 999);
    EXPECT_EQ(planetarium->scoreLabel->getString(), "999");
    EXPECT_EQ(playCount("Star_caught.mp3"), 1);
}

TEST_F(PlanetariumTest, AnInactiveActivityRefusesTaps) {
    stepSeconds(1.5);
    stepFrames(10);
    planetarium->deactivate();
    tap(worldOf(stars()[0]));
    stepFrames(1);
    EXPECT_EQ(stars().size(), 1u);
    EXPECT_EQ(planetarium->score, 0);
}

TEST_F(PlanetariumTest, TurnOffStopsTheDropsAndClearsTheSky) {
    // Drops at 1.5 s and 3 s, both younger than 5 s, leave two stars to clear.
    stepSeconds(3.0);
    ASSERT_EQ(stars().size(), 2u);
    planetarium->turnOff();
    stepFrames(1);
    EXPECT_TRUE(stars().empty());
    const int drops = planetarium->triggerCount;
    // Four seconds span more than two drop intervals, so a timer that survived the turn-off would
    // show up in the count.
    stepSeconds(4.0);
    EXPECT_TRUE(stars().empty());
    EXPECT_EQ(planetarium->triggerCount, drops);
    planetarium->reset();
    EXPECT_EQ(planetarium->score, 0);
    EXPECT_EQ(planetarium->triggerCount, 0);
    EXPECT_EQ(planetarium->scoreLabel->getString(), "0");
}

TEST_F(PlanetariumTest, UnloadLeavesNoStarOrTimer) {
    stepSeconds(1.5);
    stage->unloadActivities();
    stepSeconds(3.0);
    EXPECT_TRUE(planetarium->getChildren().empty());
    EXPECT_EQ(planetarium->scoreLabel, nullptr);
}

class PlanetariumShotTest : public PlanetariumTest {
protected:
    // Left empty because the test starts a stage itself for each scale, with a view to draw into.
    void SetUp() override {}
};

TEST_F(PlanetariumShotTest, FallingStarsUnderTheDome) {
    for (float scale : {1.0f, 0.5f}) {
        start(scale, true);
        addSky();
        planetarium->score = 12;
        // The score was written straight into the field, so the board is refreshed by hand before
        // the picture.
        planetarium->showScore();
        // At 4.6 s the stars of 1.5, 3 and 4.5 s are all still falling.
        stepSeconds(4.6);
        EXPECT_TRUE(shoot(scale == 1.0f ? "planetarium_stars" : "planetarium_stars_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
        // Ends this round's stage before the next start. The framework calls TearDown once more
        // after the test, so it has to bear a repeated call.
        TearDown();
    }
}

}  // namespace
