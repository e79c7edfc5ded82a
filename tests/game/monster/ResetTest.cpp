// reset() brings back a quiet monster whatever it was doing, and a monster put to sleep in the
// middle of a reaction is not woken by the reaction's end.

#include <functional>

#include "MonsterFixture.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterMouth.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::ordinary;

// Drives one monster through short reactions and checks what interrupting them leaves behind.
// SetUp gives every test a fresh monster and its resting place; the table-driven tests then run
// all their rows on that same monster, so whatever a row leaves running can spoil the next one.
// Each row starts a reaction, lets some time pass, interrupts it with reset() or sleep(), and then
// keeps stepping time so that a leftover delayed step would show up in the state.
class ResetTest : public MonsterTest {
public:
    void SetUp() override {
        MonsterTest::SetUp();
        m = addMonster(ordinary(3, 4, false));
        // Taken before the first frame runs; the tests later compare the position with it exactly,
        // with no tolerance.
        home = m->getPosition();
        stepFrames(1);
    }
    Monster* m = nullptr;
    Vec2 home;
};

TEST_F(ResetTest, AfterResetTheMonsterIsQuietAtItsPlace) {
    struct Row {
        const char* during;
        std::function<void(ResetTest&)> start;
        // Chosen per row so that the reset falls inside the reaction: the burp needs 3.3 s because
        // eating comes first, while the laugh is cut off after 0.5 s.
        double after;  // seconds before the reset
    };
    const std::vector<Row> rows = {
        {"a shake", [](ResetTest& t) { t.m->shake(); }, 1.0},
        {"a disgust", [](ResetTest& t) {
             t.m->followTarget = t.prop({1700, 600});
             t.m->disgust(false);
         }, 1.0},
        {"a lean", [](ResetTest& t) { t.m->followTarget = t.prop({1900, 1000}); }, 1.0},
        {"a drink", [](ResetTest& t) { t.m->drink(false); }, 1.0},
        {"shining teeth", [](ResetTest& t) { t.m->brushTeeth(true, true); }, 1.0},
        {"a burp", [](ResetTest& t) {
             // Set just before eating, because the bite count has to be in place when eat() runs.
             t.m->biteCount = 2;
             t.m->eat();
         }, 3.3},
        {"a laugh with love eyes", [](ResetTest& t) {
             t.scriptRandom({0, 1});
             t.m->lol();
         }, 0.5},
        {"an open mouth", [](ResetTest& t) { t.m->openMouth(false); }, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.during);
        row.start(*this);
        stepSeconds(row.after);
        m->reset();
        // Gives the reset a few frames to settle, so the checks see a monster that stays quiet and
        // not only the instant after the call.
        stepSeconds(0.1);

        EXPECT_EQ(m->state, MonsterState::Idle);
        EXPECT_EQ(m->getPosition(), home) << "not displaced";
        EXPECT_EQ(m->body->getSkewX(), 0) << "not tilted";
        EXPECT_EQ(m->body->disgustLean, 0);
        EXPECT_EQ(m->body->getScaleX(), 1);
        EXPECT_EQ(m->followTarget.get(), nullptr);
        EXPECT_EQ(m->followOffset, Vec2{});
        EXPECT_EQ(m->mouth->getChildByName("shine"), nullptr);
        EXPECT_FALSE(playing("drink.mp3"));
        EXPECT_TRUE(m->mouth->isFrameDisplayed(SpriteFrameCache::shared().getSpriteFrameByName("idle1.png")));
        for (MonsterEye* eye : {m->leftEye, m->rightEye}) {
            EXPECT_TRUE(eye->iris->isVisible());
            EXPECT_FALSE(eye->bulb->isFlippedX());
            EXPECT_NE(eye->getStencil()->getActionByTag(MonsterEye::blinkActionTag), nullptr) << "blinks";
        }

        // Nothing left over wakes later: the state stays what a new reaction makes it.
        m->wow();
        // An undisturbed reaction is still going at 1.0 s and over by 1.3 s. A leftover step that
        // set the state to Idle early would fail the first check.
        stepSeconds(1.0);
        EXPECT_EQ(m->state, MonsterState::Reacting);
        stepSeconds(0.3);
        EXPECT_EQ(m->state, MonsterState::Idle);
        m->reset();
        stepFrames(1);
        // Every row after the first starts from the same seed, however many random numbers the row
        // before it used.
        seedPlatformRandom(1);
    }
}

TEST_F(ResetTest, TheDisgustSoundIsNotSilencedByAReset) {
    m->disgust(false);
    m->reset();
    // Drops the sound of the first disgust, so the single name expected below can only come from
    // the second call.
    clearSounds();
    m->disgust(false);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"disgust.mp3"}));
}

TEST_F(ResetTest, AReactionsEndDoesNotWakeAMonsterThatFellAsleep) {
    struct Row {
        const char* reaction;
        std::function<void(ResetTest&)> start;
    };
    const std::vector<Row> rows = {
        {"lol", [](ResetTest& t) { t.m->lol(); }},
        {"wow", [](ResetTest& t) { t.m->wow(); }},
        {"ohh", [](ResetTest& t) { t.m->ohh(); }},
        {"surprise", [](ResetTest& t) { t.m->surprise(); }},
        {"smile", [](ResetTest& t) { t.m->smile(); }},
        {"shake", [](ResetTest& t) { t.m->shake(); }},
        {"shining teeth", [](ResetTest& t) { t.m->brushTeeth(true, true); }},
        {"lick", [](ResetTest& t) {
             t.m->eat();
             // 1.85 s into eating plus the 0.2 s in the loop puts the monster to sleep 2.05 s
             // after the bite.
             t.stepSeconds(1.85);
         }},
        {"touch", [](ResetTest& t) {
             // The point is (960, 648) plus the body holder's own position plus 100 upward.
             // Nothing is converted, so it fits only a monster standing unscaled at (960, 648).
             t.tap(Vec2{0.5f * 1920, 0.6f * 1080} + t.m->bodyHolder()->getPosition() + Vec2{0, 100});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reaction);
        // The row before ended with the monster asleep, so it has to be made quiet again before
        // the next reaction can start.
        m->reset();
        stepFrames(1);
        row.start(*this);
        stepSeconds(0.2);
        m->sleep(false);
        // Long enough for the interrupted reaction's end to have come and gone before the checks.
        stepSeconds(3);
        EXPECT_EQ(m->state, MonsterState::Asleep);
        EXPECT_FALSE(m->leftEye->iris->isVisible()) << "eyes still closed";
        EXPECT_TRUE(m->leftEye->bulb->isFrameDisplayed(SpriteFrameCache::shared().getSpriteFrameByName("eyebulb4_3.png")));
    }
}
