// The wake-up on the real stage: its life cycle, the taps that wake and shake the monster, the
// curtain and the dark room, the blanket and the alarm clock.

#include "StageFixture.h"

#include <functional>

#include "engine/scene/Layer.h"
#include "game/day/activities/ActivityWakeUp.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/AlarmClock.h"
#include "game/objects/Blanket.h"
#include "game/objects/Curtain.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Starts each test with the wake-up as the stage's current activity, loaded and prepared but not
// turned on. Tests then act through taps and stepped virtual time and read the room's public
// fields. A tap counts only once the clock is up, so tests that need touches call play() first;
// the others work on the room as prepared.
class ActivityWakeUpTest : public StageTest {
protected:
    void SetUp() override {
        startMorning(0);
        wakeUp = activityOf<ActivityWakeUp>(Kind::WakeUp);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use wakeUp without checking it again.
        ASSERT_EQ(current(), wakeUp);
    }

    // Turned on and the clock up (the activity takes touches from then on).
    void play() {
        turnOnCurrent();
        // One second outlasts the clock's 0.9 s rise; LifeCycle finds the room inactive at 0.8 s
        // and active soon after 0.95 s.
        stepSeconds(1.0);
        ASSERT_TRUE(wakeUp->isActive());
    }

    // The wake-up area (the body's box moved down by half its height, in the body holder's space) in
    // world points: a point at fractions of it.
    Vec2 wakeArea(float fx, float fy) const {
        engine::Rect area = monster->getBoundingBox();
        // The shift makes the upper half of this area coincide with the lower half of the body's
        // box. With a box at y 100 and 200 high, the area starts at 0, so fy 0.95 gives 190, the
        // same height as bodyPoint's fy 0.45 (100 + 90).
        area.origin.y -= 0.5f * area.size.height;
        return monster->bodyHolder()->convertToWorldSpace(
            Vec2{area.origin.x + fx * area.size.width, area.origin.y + fy * area.size.height});
    }
    // A point of the body's box (fractions), in world points.
    Vec2 bodyPoint(float fx, float fy) const {
        const engine::Rect box = monster->getBoundingBox();
        return monster->bodyHolder()->convertToWorldSpace(
            Vec2{box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height});
    }
    Vec2 curtainPoint() const { return centreOf(wakeUp->curtain->leftHalf); }

    ActivityWakeUp* wakeUp = nullptr;
};

TEST_F(ActivityWakeUpTest, LifeCycle) {
    // One stage of the life cycle: act moves the room on, check reads the result. The steps share
    // one room and each starts from the state the previous one left, so they can't be reordered or
    // run alone.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Step steps[] = {
        {"load: the dark bedroom with the clock below the screen", [] {},
         [&] {
             ASSERT_NE(wakeUp->curtain, nullptr);
             ASSERT_NE(wakeUp->blanket, nullptr);
             ASSERT_NE(wakeUp->alarmClock, nullptr);
             EXPECT_NE(wakeUp->box, nullptr);
             ASSERT_NE(wakeUp->darkLayer(), nullptr);
             EXPECT_EQ(wakeUp->darkLayer()->getOpacity(), 50);
             EXPECT_TRUE(wakeUp->darkLayer()->isVisible());
             EXPECT_EQ(wakeUp->getChildren().back(), wakeUp->darkLayer()) << "it covers the room";
             EXPECT_EQ(wakeUp->blanket->getPosition(), (Vec2{0.5f * W, 0.3f * H}));
             // The clock waits below the bottom edge: for a height of 1080 it sits at -324 and
             // rises to 21.6 after turn-on.
             EXPECT_EQ(wakeUp->alarmClock->getPosition(), (Vec2{0.125f * W, -0.3f * H}));
             EXPECT_EQ(wakeUp->curtain->getPosition(), (Vec2{0.5f * W, 0.825f * H}));
             EXPECT_FALSE(monster->stopYawning);
         }},
        {"prepare: the morning sky, the monster asleep, the curtain closed", [] {},
         [&] {
             EXPECT_EQ(wakeUp->skyColor, (engine::Color3B{167, 219, 224}));
             EXPECT_EQ(monster->state, MonsterState::Asleep);
             EXPECT_FALSE(wakeUp->curtain->isOpen);
             EXPECT_EQ(wakeUp->getPosition(), (Vec2{0, 0}));
         }},
        {"turn-on: the clock rises over 0.9 s and the room is not yet active", [&] {
             turnOnCurrent();
             stepSeconds(0.8);
         },
         [&] {
             EXPECT_FALSE(wakeUp->isActive());
             // This tap has to be dropped. Had it opened the curtain, the tap in the later play
             // step would close it again.
             tap(curtainPoint());
             stepFrames(1);
             EXPECT_FALSE(wakeUp->curtain->isOpen) << "touches before the clock is up do nothing";
         }},
        {"turn-on: the clock is up, the room takes touches, the bar waits 1 s", [&] { stepSeconds(0.15); },
         [&] {
             // The time since turn-on is 0.8 s, one frame and 0.15 s, so the 0.9 s rise is over
             // while the bar's further 1 s wait has barely begun.
             EXPECT_TRUE(wakeUp->isActive());
             EXPECT_NEAR(wakeUp->alarmClock->getPositionY(), 0.02f * H, 1.0f);
             EXPECT_FALSE(bar->isActive());
         }},
        {"turn-on: the bar is active 1 s later", [&] { stepSeconds(1.0); }, [&] { EXPECT_TRUE(bar->isActive()); }},
        {"play: the curtain opens and the room brightens over 0.35 s", [&] {
             tap(curtainPoint());
             stepSeconds(0.4);
         },
         [&] {
             EXPECT_TRUE(wakeUp->curtain->isOpen);
             EXPECT_EQ(wakeUp->darkLayer()->getOpacity(), 0);
             EXPECT_TRUE(playedSound("curtains.mp3"));
         }},
        {"play: the blanket slides down", [&] {
             tap(worldOf(wakeUp->blanket) + Vec2{400, 0});
             stepSeconds(0.6);
         },
         [&] {
             EXPECT_TRUE(wakeUp->blanket->isLowered);
             // The slide covers 0.2 of the height, from 0.3 down to 0.1. Other tests subtract the
             // same 0.2 to follow the blanket to its lowered place.
             EXPECT_NEAR(wakeUp->blanket->getPositionY(), 0.1f * H, 1.0f);
         }},
        {"turn-off: the room's darkness is hidden and the monster stops yawning", [&] { next(); },
         [&] {
             EXPECT_FALSE(wakeUp->darkLayer()->isVisible());
             EXPECT_TRUE(monster->stopYawning);
             // The stage's index moves on at once, while the old room is still sliding out; the
             // room is put back only after the slide, which the next step checks.
             EXPECT_EQ(stage->currentActivity, 1);
         }},
        {"reset: after the slide everything is back, dark and parked", [&] { stepSeconds(1.05); },
         [&] {
             EXPECT_EQ(wakeUp->getPositionY(), Activity::parkedY);
             EXPECT_FALSE(wakeUp->curtain->isOpen);
             EXPECT_TRUE(wakeUp->darkLayer()->isVisible());
             EXPECT_EQ(wakeUp->darkLayer()->getOpacity(), 50);
             EXPECT_EQ(wakeUp->blanket->getPosition(), (Vec2{0.5f * W, 0.3f * H}));
             EXPECT_FALSE(wakeUp->blanket->isLowered);
             // The flag is static, so it doesn't go away with a room. It must be cleared here for
             // the first blanket tap of the next visit to wake the monster.
             EXPECT_FALSE(Blanket::isActivated);
             EXPECT_EQ(wakeUp->alarmClock->getPosition(), (Vec2{0.125f * W, -0.3f * H}));
         }},
        {"unload: the room is empty", [&] { stage->unloadActivities(); },
         [&] {
             EXPECT_TRUE(wakeUp->getChildren().empty());
             EXPECT_EQ(wakeUp->curtain, nullptr);
             EXPECT_EQ(wakeUp->darkLayer(), nullptr);
         }},
    };
    for (const Step& step : steps) {
        // The checks run inside lambdas, so the trace is what names the failing step in the
        // output.
        SCOPED_TRACE(step.what);
        step.act();
        step.check();
    }
}

TEST_F(ActivityWakeUpTest, TwoTapsOnTheLowerHalfOfTheBodyWakeTheMonsterAndTheTopHalfDoesNot) {
    play();
    // The top half of the body is outside the wake-up area.
    tap(bodyPoint(0.5f, 0.8f));
    stepFrames(1);
    EXPECT_EQ(monster->wakeUpTapCount, 0);
    EXPECT_FALSE(playedSound("annoy.mp3"));

    // The lower half of the body, just above the blanket (below it the blanket takes the taps).
    const Vec2 below = bodyPoint(0.5f, 0.45f);
    EXPECT_EQ(below, wakeArea(0.5f, 0.95f));
    // The blanket's box is in the activity's space, so the world point is converted first. A first
    // tap on the blanket also raises wakeUpTapCount, so a badly aimed tap could pass the count
    // check below for the wrong reason.
    ASSERT_FALSE(wakeUp->blanket->getBoundingBox().containsPoint(wakeUp->convertToNodeSpace(below)))
        << "the tap must not land on the blanket";
    tap(below);
    stepFrames(1);
    EXPECT_EQ(monster->wakeUpTapCount, 1);
    EXPECT_TRUE(playedSound("annoy.mp3"));
    EXPECT_EQ(monster->state, MonsterState::Asleep) << "the first tap only annoys it";

    stepSeconds(1.1);
    tap(below);
    stepSeconds(6.0);
    EXPECT_EQ(monster->wakeUpTapCount, 2);
    EXPECT_EQ(monster->state, MonsterState::Idle) << "the second tap makes it yawn and wake up";
}

TEST_F(ActivityWakeUpTest, TheFirstBlanketTapWakesTheMonsterAndLaterTapsOnlySlideIt) {
    play();
    // The point is taken once, while the blanket is up, and doesn't follow it down.
    const Vec2 onBlanket = worldOf(wakeUp->blanket) + Vec2{450, 0};
    tap(onBlanket);
    stepFrames(1);
    EXPECT_TRUE(Blanket::isActivated);
    EXPECT_EQ(monster->wakeUpTapCount, 1);
    EXPECT_EQ(playCount("blanket.mp3"), 1);

    tap(onBlanket - Vec2{0, 0.2f * H});
    stepFrames(1);
    EXPECT_EQ(playCount("blanket.mp3"), 1) << "a tap while it slides is swallowed";
    stepSeconds(0.6);
    EXPECT_TRUE(wakeUp->blanket->isLowered);

    // The blanket now rests 0.2 of the height lower, so this hits the same spot on it as the first
    // tap did and sends it back up.
    tap(onBlanket - Vec2{0, 0.2f * H});
    stepSeconds(0.6);
    EXPECT_FALSE(wakeUp->blanket->isLowered);
    EXPECT_EQ(playCount("blanket.mp3"), 2);
    EXPECT_EQ(monster->wakeUpTapCount, 1) << "only the first tap wakes";
}

TEST_F(ActivityWakeUpTest, TheAlarmClockRingsShakesTheMonsterAndThenTicksSlower) {
    play();
    // Ticks are heard while the activity is active: one a second.
    audio.clear();
    stepSeconds(3.0);
    const int ticks = playCount("tictac.mp3");
    // Three seconds hold about three ticks; the range allows one either way, as the window isn't
    // aligned with the ticking.
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, 4);

    AlarmClock* clock = wakeUp->alarmClock;
    const Vec2 clockAt = clock->getPosition();
    tap(centreOf(clock));
    stepFrames(2);
    EXPECT_TRUE(playedSound("alarmclock.mp3"));
    EXPECT_EQ(monster->state, MonsterState::Shaken);
    EXPECT_NE(clock->getPosition(), clockAt) << "the clock shakes";
    tap(centreOf(clock));
    EXPECT_EQ(playCount("alarmclock.mp3"), 1) << "a tap during the ring does nothing";

    const float handBefore = clock->hand->getRotation();
    stepSeconds(1.0);
    // A full turn is 360 degrees, and 300 leaves room for frame steps. The difference works only
    // because the rotation keeps growing instead of wrapping at 360.
    EXPECT_GT(clock->hand->getRotation() - handBefore, 300.0f) << "the hand spins once a second";
    // With the second above this makes 3.1 s, enough for the ring to end.
    stepSeconds(2.1);
    EXPECT_EQ(clock->getPosition(), clockAt) << "back in place after the ring";

    // Then one tick every 1.05 s.
    audio.clear();
    const float from = clock->hand->getRotation();
    stepSeconds(10.5);
    // 10.5 s at 1.05 s a tick is 10 ticks, and 60 degrees makes each one 6. The tolerance of 6.1
    // lets the angle be one tick off.
    EXPECT_NEAR(clock->hand->getRotation() - from, 60.0f, 6.1f);
    EXPECT_EQ(playCount("tictac.mp3"), 10);
}

TEST_F(ActivityWakeUpTest, TheClockIsSilentWhileTheWakeUpIsInactive) {
    stepSeconds(3.0);
    EXPECT_EQ(playCount("tictac.mp3"), 0);
    const float turned = wakeUp->alarmClock->hand->getRotation();
    // At 6 degrees a tick, 12 degrees is two ticks, the same lower limit as for three seconds of
    // audible ticking.
    EXPECT_GE(turned, 12.0f) << "the hand turns on silently";
}

TEST_F(ActivityWakeUpTest, ACurtainTapWhileItMovesDoesNothingButTheMonsterStillHearsIt) {
    play();
    tap(curtainPoint());
    stepFrames(3);
    ASSERT_TRUE(wakeUp->curtain->isOpen);
    // The half must still be moving here, otherwise the next tap would be an ordinary one and
    // close the curtain. isOpen is already true because it changes when the movement starts, not
    // when it ends.
    ASSERT_GT(wakeUp->curtain->rightHalf->getNumberOfRunningActions(), 0u);

    // A second tap on the curtain, and one below the monster, while the curtain opens.
    tap(curtainPoint());
    tap(bodyPoint(0.5f, 0.45f));
    stepFrames(1);
    EXPECT_TRUE(wakeUp->curtain->isOpen);
    EXPECT_EQ(playCount("curtains.mp3"), 1);
    EXPECT_EQ(monster->wakeUpTapCount, 1);

    stepSeconds(0.5);
    EXPECT_EQ(wakeUp->darkLayer()->getOpacity(), 0);
    tap(curtainPoint());
    stepSeconds(0.5);
    EXPECT_FALSE(wakeUp->curtain->isOpen);
    EXPECT_EQ(wakeUp->darkLayer()->getOpacity(), 50) << "closing it dims the room again";
}

TEST_F(ActivityWakeUpTest, OpeningWhileClosingRunsOneAnimationPerHalf) {
    Curtain* curtain = wakeUp->curtain;
    curtain->open();
    stepFrames(5);
    curtain->toggleWithSound(false);
    // Two toggles cancel out, so isOpen ends as open() left it. One running action per half shows
    // that the calls don't pile up animations, which would compete over the half's frame.
    curtain->toggleWithSound(false);
    for (engine::Sprite* half : {curtain->leftHalf, curtain->rightHalf})
        EXPECT_EQ(half->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(curtain->isOpen);
    stepSeconds(0.5);
    EXPECT_TRUE(curtain->leftHalf->isFrameDisplayed(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("curtain7.png")));
    // Opening an open curtain and closing a closed one do nothing.
    curtain->open();
    EXPECT_EQ(curtain->leftHalf->getNumberOfRunningActions(), 0u);
    curtain->close();
    // The second call comes while the closing animation still runs; isOpen is already false, so it
    // changes nothing and the half still ends on the closed frame.
    curtain->close();
    EXPECT_FALSE(curtain->isOpen);
    stepSeconds(0.5);
    EXPECT_TRUE(curtain->leftHalf->isFrameDisplayed(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("curtain1.png")));
}

TEST_F(ActivityWakeUpTest, LeavingAndComingBackPutsTheRoomBackAndTheBlanketWakesAgain) {
    play();
    tap(worldOf(wakeUp->blanket) + Vec2{450, 0});
    tap(curtainPoint());
    // Long enough for both the blanket's slide and the curtain's opening to finish, so the room is
    // left fully changed before it is put back.
    stepSeconds(1.2);
    next();
    stepSeconds(1.1);
    // Breakfast is on; back to the wake-up.
    stepSeconds(1.0);
    back();
    EXPECT_EQ(stage->direction, -1);
    // The monster is asleep as soon as back() returns, before the room has slid in.
    EXPECT_EQ(monster->state, MonsterState::Asleep) << "prepared again: asleep";
    stepSeconds(1.1);
    EXPECT_EQ(current(), wakeUp);
    // The slide-in is over by now; this second is for the clock's rise, as in play().
    stepSeconds(1.0);
    ASSERT_TRUE(wakeUp->isActive());
    EXPECT_EQ(wakeUp->darkLayer()->getOpacity(), 50);
    EXPECT_FALSE(wakeUp->curtain->isOpen);
    tap(worldOf(wakeUp->blanket) + Vec2{450, 0});
    stepFrames(1);
    // The blanket tap of the first visit also counted one, so a count carried over to this visit
    // would read 2 after this tap.
    EXPECT_EQ(monster->wakeUpTapCount, 1) << "the first blanket tap wakes the monster again";
}

}  // namespace
