// The fair's mole: a normal pop-up keeps its picture, a hit may change it; a hit needs the mole up
// and the fair active; the knock-down takes 0.5 s.

#include <set>

#include "../activities/StageFixture.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityAfterSchoolFair.h"
#include "game/objects/Mole.h"

using namespace stagetest;

namespace {

class MoleTest : public StageTest {
protected:
    void SetUp() override {
        startStage();
        fair = static_cast<ActivityAfterSchoolFair*>(startActivity(Activity::AfterSchoolFair, 0.6));
        ASSERT_NE(fair, nullptr);
        // The moles are driven by hand here.
        fair->unscheduleUpdate();
        for (Mole* m : fair->moles) {
            m->stopAllActions();
            m->isJumping = false;
            m->isHittable = false;
            m->setPosition(m->homePosition);
        }
        mole = fair->moles[3];
    }
    engine::SpriteFrame* frame() const { return mole->getSpriteFrame(); }
    void popUpAndWait() {
        mole->startJumping();
        while (!mole->isHittable) stepFrames(1);
    }
    ActivityAfterSchoolFair* fair = nullptr;
    Mole* mole = nullptr;
};

TEST_F(MoleTest, OnlyAHitMayChangeTheMolesPicture) {
    for (int k = 0; k < 6; ++k) {
        engine::SpriteFrame* before = frame();
        mole->startJumping();
        while (mole->isJumping) stepFrames(1);
        EXPECT_EQ(frame(), before) << "a normal pop-up keeps the picture";
    }
    std::set<engine::SpriteFrame*> afterHits;
    // Nine hits: the tenth point would start the fair's win sequence.
    for (int k = 0; k < 9; ++k) {
        popUpAndWait();
        tap(worldOf(mole), k);
        stepSeconds(0.55);
        EXPECT_FALSE(mole->isJumping);
        afterHits.insert(frame());
    }
    EXPECT_EQ(afterHits.size(), 2u) << "hits show both pictures";
}

TEST_F(MoleTest, AHitNeedsTheMoleUpAndTheFairActive) {
    mole->startJumping();
    stepFrames(1);
    ASSERT_FALSE(mole->isHittable) << "still rising";
    tap(worldOf(mole));
    EXPECT_EQ(fair->score, 0);
    while (!mole->isHittable) stepFrames(1);
    fair->deactivate();
    tap(worldOf(mole), 1);
    EXPECT_EQ(fair->score, 0);
    EXPECT_TRUE(mole->isHittable);
    fair->activate();
    tap(worldOf(mole), 2);
    EXPECT_EQ(fair->score, 1);
    EXPECT_TRUE(mole->isJumping) << "until the knock-down ends";
    stepSeconds(0.51);
    EXPECT_FALSE(mole->isJumping);
}

}  // namespace
