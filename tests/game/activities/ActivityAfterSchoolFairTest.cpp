// The fair: three moles kept jumping, hits scoring on the board up to 999, the win sequence with
// confetti at every tenth point, and moles put back in their holes, with their pop-ups stopped,
// when the stand is prepared again.

#include <cmath>

#include "StageFixture.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityAfterSchoolFair.h"
#include "game/objects/Mole.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class FairTest : public StageTest {
protected:
    ActivityAfterSchoolFair* startFair(bool withView = false) {
        startStage(DayType::School, 1.0f, withView);
        fair = static_cast<ActivityAfterSchoolFair*>(startActivity(Activity::AfterSchoolFair, 0.6));
        return fair;
    }
    int jumping() const {
        int n = 0;
        for (const Mole* mole : fair->moles) n += mole->isJumping;
        return n;
    }
    // Waits for a mole to be up and returns it.
    Mole* moleUp() {
        for (int frame = 0; frame < 600; ++frame) {
            for (Mole* mole : fair->moles)
                if (mole->isHittable) return mole;
            stepFrames(1);
        }
        return nullptr;
    }
    void hit(Mole* mole, int id = 0) { tap(worldOf(mole), id); }

    ActivityAfterSchoolFair* fair = nullptr;
};

TEST_F(FairTest, ThreeMolesAreAlwaysJumping) {
    ASSERT_NE(startFair(), nullptr);
    ASSERT_EQ(fair->moles.size(), 6u);
    EXPECT_TRUE(fair->isActive());
    for (int frame = 0; frame < 600; ++frame) {
        stepFrames(1);
        ASSERT_EQ(jumping(), 3) << "frame " << frame;
    }
}

TEST_F(FairTest, AMoleRisesStaysUpAndSinksBackInItsHole) {
    startFair();
    Mole* mole = moleUp();
    ASSERT_NE(mole, nullptr);
    const float h = mole->getContentSize().height;
    EXPECT_NEAR(mole->getPositionY(), mole->homePosition.y + 0.95f * h, 2) << "up";
    int upFrames = 0;
    while (mole->isHittable && upFrames < 400) {
        stepFrames(1);
        ++upFrames;
    }
    EXPECT_GE(upFrames, 25) << "at least 0.5 s up";
    EXPECT_LE(upFrames, 330) << "at most 5.4 s up";
    // It sinks back into its hole (the fair may raise it again at once, so the landing is watched
    // frame by frame).
    bool home = false;
    for (int k = 0; k < 400 && !home; ++k) {
        stepFrames(1);
        home = std::abs(mole->getPositionY() - mole->homePosition.y) < 0.5f;
    }
    EXPECT_TRUE(home) << "back home";
}

TEST_F(FairTest, AHitKnocksTheMoleDownAndScores) {
    startFair();
    Mole* mole = moleUp();
    ASSERT_NE(mole, nullptr);
    hit(mole);
    EXPECT_FALSE(mole->isHittable);
    EXPECT_EQ(fair->score, 1);
    EXPECT_EQ(fair->scoreLabel->getString(), "1");
    EXPECT_EQ(playCount("boing1.mp3") + playCount("boing2.mp3"), 1);
    EXPECT_EQ(monster->followTarget.get(), mole) << "the monster looks at the mole";
    stepFrames(30);  // home on the last frame of the knock (the fair may raise it again at once)
    EXPECT_NEAR(mole->getPositionY(), mole->homePosition.y, 1) << "knocked home in 0.5 s";
    stepSeconds(1.65);
    EXPECT_EQ(monster->followTarget.get(), nullptr) << "for 2 s";
}

TEST_F(FairTest, ATapOnAMoleThatIsNotUpPassesThrough) {
    startFair();
    Mole* mole = nullptr;
    for (Mole* m : fair->moles)
        if (!m->isJumping) mole = m;
    ASSERT_NE(mole, nullptr);
    tap(worldOf(mole));
    EXPECT_EQ(fair->score, 0);
    EXPECT_EQ(playCount("boing1.mp3") + playCount("boing2.mp3"), 0);
}

TEST_F(FairTest, EveryTenthPointStartsTheWinSequence) {
    startFair();
    fair->score = 9;
    Mole* mole = moleUp();
    ASSERT_NE(mole, nullptr);
    hit(mole);
    EXPECT_EQ(fair->score, 10);
    EXPECT_TRUE(fair->isWinning);
    EXPECT_TRUE(fair->confettiBig->isActive());
    EXPECT_TRUE(fair->confettiSmall->isActive());
    EXPECT_TRUE(playedSound("crowdcheers.mp3"));
    EXPECT_TRUE(playedSound("score.mp3"));
    EXPECT_EQ(playCountStartingWith("laugh"), 1) << "the monster laughs";
    stepSeconds(0.35);
    for (const Mole* m : fair->moles) EXPECT_NEAR(m->getPositionY(), m->homePosition.y, 1) << "every mole home";

    // Taps do nothing while the sequence lasts.
    Mole* other = fair->moles[2];
    other->isHittable = true;
    tap(worldOf(other), 1);
    EXPECT_EQ(fair->score, 10);
    other->isHittable = false;

    stepSeconds(2.7);
    EXPECT_FALSE(fair->isWinning);
    stepFrames(1);
    EXPECT_EQ(jumping(), 3) << "three moles rise again after 3 s";
}

TEST_F(FairTest, TheScoreStopsAt999WithoutAWin) {
    startFair();
    fair->score = 998;
    for (int hits = 0; hits < 2; ++hits) {
        Mole* mole = moleUp();
        ASSERT_NE(mole, nullptr);
        clearSounds();
        hit(mole, hits);
        EXPECT_EQ(playCount("boing1.mp3") + playCount("boing2.mp3"), 1);
    }
    EXPECT_EQ(fair->score, 999);
    EXPECT_EQ(fair->scoreLabel->getString(), "999");
    EXPECT_FALSE(fair->isWinning);
}

TEST_F(FairTest, PreparingAgainPutsEveryMoleHomeForGood) {
    startFair();
    Mole* mole = moleUp();
    ASSERT_NE(mole, nullptr);
    // Away and back while the mole is up: its pending sinking must not drop it out of its hole.
    fair->deactivate();
    fair->unscheduleUpdate();
    fair->prepare();
    for (const Mole* m : fair->moles) {
        EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(m->getPosition(), m->homePosition);
        EXPECT_FALSE(m->isJumping);
    }
    stepSeconds(6.0);
    EXPECT_EQ(mole->getPosition(), mole->homePosition);
    EXPECT_EQ(fair->score, 0);
    EXPECT_EQ(fair->scoreLabel->getString(), "0");
}

TEST_F(FairTest, ShotOfTheFairWithMolesUp) {
    startFair(true);
    moleUp();
    stepSeconds(0.3);
    shoot("fair_moles_up", fair);
}

}  // namespace
