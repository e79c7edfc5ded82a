// The reactions: each one's states over time and the sounds it starts; the bite rhythm, the held
// food, waking up, yawning, the disgust sound gate, the shake.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MonsterFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterCheek.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/DraggableObject.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::shows;
using monstertest::ordinary;

namespace {

// Gives a state as text so that a failed comparison prints names instead of numbers. A new state
// needs its own case here: two states that both fell through to "?" would compare as equal.
const char* name(MonsterState s) {
    switch (s) {
        case MonsterState::Asleep: return "Asleep";
        case MonsterState::Eating: return "Eating";
        case MonsterState::Reacting: return "Reacting";
        case MonsterState::Disgusted: return "Disgusted";
        case MonsterState::Idle: return "Idle";
        case MonsterState::TeethShining: return "TeethShining";
        case MonsterState::Smiling: return "Smiling";
        case MonsterState::Shaken: return "Shaken";
        case MonsterState::Touched: return "Touched";
        case MonsterState::MouthOpen: return "MouthOpen";
    }
    return "?";
}

}  // namespace

// Gives every test one awake monster with four eyes, so checks over eyes() cover the inner pair as
// well.
class ReactionTest : public MonsterTest {
public:
    // The base set-up comes first because addMonster() puts the monster into the scene it
    // prepares. One frame is stepped before a test uses the monster.
    void SetUp() override {
        MonsterTest::SetUp();
        m = addMonster(ordinary(2, 4, true));
        stepFrames(1);
    }
    // A point 100 above the body holder's position, turned from the monster's own space into world
    // space, as tap() needs it.
    Vec2 onBody() const { return m->convertToWorldSpace(m->bodyHolder()->getPosition() + Vec2{0, 100}); }
    // Every eye of the monster.
    std::vector<MonsterEye*> eyes() const {
        std::vector<MonsterEye*> all{m->leftEye, m->rightEye};
        // The inner eyes are null on a monster with two eyes, so they are added only when present.
        if (m->leftInnerEye) all.push_back(m->leftInnerEye);
        if (m->rightInnerEye) all.push_back(m->rightInnerEye);
        return all;
    }
    Monster* m = nullptr;
};

// Runs each reaction from a freshly reset monster, following its state at given times and
// comparing the full, ordered list of sounds. An empty list means that the reaction must be
// silent.
TEST_F(ReactionTest, EachReactionsStatesOverTimeAndItsSounds) {
    struct Check {
        // Times count from the start of the reaction, not from the previous check, so they must be
        // listed in rising order.
        double at;  // seconds after the reaction started
        MonsterState state;
    };
    struct Row {
        const char* reaction;
        // Scripted random values that fix which variant plays. A draw of n gives the file numbered
        // n + 1: 5 makes ohh() play uh6.mp3, and 1 makes yawn() play yawn2.mp3.
        std::vector<uint32_t> draws;
        std::function<void(ReactionTest&)> start;
        std::vector<std::string> sounds;  // started by the time of the last check
        std::vector<Check> checks;
    };
    const std::vector<Row> rows = {
        {"lol", {3, 0}, [](ReactionTest& t) { t.m->lol(); }, {"laugh4.mp3"},
         {{0, MonsterState::Reacting}, {1.2, MonsterState::Reacting}, {1.3, MonsterState::Idle}}},
        {"wow", {}, [](ReactionTest& t) { t.m->wow(); }, {"surprise02.mp3"},
         {{0, MonsterState::Reacting}, {1.2, MonsterState::Reacting}, {1.3, MonsterState::Idle}}},
        {"ohh", {5}, [](ReactionTest& t) { t.m->ohh(); }, {"uh6.mp3"},
         {{0, MonsterState::Reacting}, {1.2, MonsterState::Reacting}, {1.3, MonsterState::Idle}}},
        {"surprise", {}, [](ReactionTest& t) { t.m->surprise(); }, {"surprise03.mp3"},
         {{0, MonsterState::Reacting}, {1.2, MonsterState::Reacting}, {1.3, MonsterState::Idle}}},
        {"smile", {}, [](ReactionTest& t) { t.m->smile(); }, {"mh1_1.mp3"},
         {{0, MonsterState::Smiling}, {1.25, MonsterState::Smiling}, {1.35, MonsterState::Idle}}},
        {"idleSmile", {2}, [](ReactionTest& t) { t.m->idleSmile(); }, {"mh1_3.mp3"}, {{0, MonsterState::Idle}}},
        {"disappointment", {1}, [](ReactionTest& t) { t.m->disappointment(); }, {"disappointment2.mp3"},
         {{0, MonsterState::Idle}, {3, MonsterState::Idle}}},
        {"disgust", {}, [](ReactionTest& t) { t.m->disgust(false); }, {"disgust.mp3"},
         {{0, MonsterState::Disgusted}, {3, MonsterState::Disgusted}}},
        {"openMouth", {}, [](ReactionTest& t) { t.m->openMouth(false); }, {"openMouth.mp3"},
         {{0, MonsterState::MouthOpen}, {3, MonsterState::MouthOpen}}},
        {"eat then lick", {}, [](ReactionTest& t) { t.m->eat(); }, {"crunch.mp3", "slurp.mp3"},
         {{0, MonsterState::Eating}, {1.75, MonsterState::Eating}, {2.75, MonsterState::Eating},
          {2.85, MonsterState::Idle}}},
        {"shake", {}, [](ReactionTest& t) { t.m->shake(); }, {},
         {{0, MonsterState::Shaken}, {1.95, MonsterState::Shaken}, {2.05, MonsterState::Idle}}},
        {"sleep", {}, [](ReactionTest& t) { t.m->sleep(false); }, {}, {{0, MonsterState::Asleep}, {5, MonsterState::Asleep}}},
        {"touch", {}, [](ReactionTest& t) { t.tap(t.onBody()); }, {},
         {{0, MonsterState::Touched}, {0.45, MonsterState::Touched}, {0.55, MonsterState::Idle}}},
        {"shining teeth", {}, [](ReactionTest& t) { t.m->brushTeeth(true, true); }, {"gemappears.mp3"},
         {{0, MonsterState::TeethShining}, {1.95, MonsterState::TeethShining}, {2.05, MonsterState::Idle}}},
        {"drink", {}, [](ReactionTest& t) { t.m->drink(false); }, {"drink.mp3"}, {{0, MonsterState::Idle}}},
        {"yawn", {1}, [](ReactionTest& t) { t.m->yawn(); }, {"yawn2.mp3"}, {{0.1, MonsterState::Idle}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reaction);
        // The reset and its frame come before clearSounds(), so nothing left from the previous row
        // counts towards this one.
        m->reset();
        stepFrames(1);
        clearSounds();
        // Rows without scripted draws still get a fixed seed, which keeps them repeatable.
        if (row.draws.empty()) seedPlatformRandom(1);
        else scriptRandom(row.draws);
        // The body's squashes are built whole: no action logs a part it left out.
        std::vector<std::string> warnings;
        // The sink holds a reference to this row's warnings, so it must be removed before the
        // vector goes out of scope at the end of the row. The checks in between are EXPECTs, which
        // do not return early and so cannot skip the removal.
        const int sink = addLogSink([&warnings](LogLevel level, std::string_view tag, std::string_view text) {
            if (level >= LogLevel::Warning) warnings.push_back(std::string(tag) + ": " + std::string(text));
        });
        row.start(*this);
        double now = 0;
        for (const Check& check : row.checks) {
            // Steps only the difference to the previous check: the eating row, at 0, 1.75, 2.75
            // and 2.85 s, steps 0, 1.75, 1.0 and 0.1 s.
            stepSeconds(check.at - now);
            now = check.at;
            EXPECT_STREQ(name(m->state), name(check.state)) << "at " << check.at << " s";
        }
        removeLogSink(sink);
        EXPECT_EQ(soundsPlayed(), row.sounds);
        EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
    }
}

// A monster in the middle of a bite turns down every other reaction, and also the end of a disgust
// that never began. The crunch is cleared first, so any sound left in the list would come from a
// call that should have been refused.
TEST_F(ReactionTest, RefusedReactionsChangeNothing) {
    m->eat();
    clearSounds();
    m->lol();
    m->wow();
    m->ohh();
    m->surprise();
    m->smile();
    m->disgust(false);
    m->disappointment();
    m->shake();
    m->disgust(true);
    EXPECT_EQ(m->state, MonsterState::Eating);
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(ReactionTest, EveryThirdBiteEndsInABurp) {
    std::vector<std::string> ends;
    for (int bite = 0; bite < 4; ++bite) {
        clearSounds();
        m->eat();
        // Long enough for the longest ending, the burp, which is over by 3.9 s; the next bite then
        // starts from Idle.
        stepSeconds(4.0);
        ASSERT_EQ(m->state, MonsterState::Idle) << "bite " << bite;
        std::vector<std::string> sounds = soundsPlayed();
        // Asserted, not just expected, because sounds[1] is read below.
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0], "crunch.mp3");
        ends.push_back(sounds[1]);
    }
    // The fourth bite ends in a lick again, so the burp does not stick once it has been reached.
    EXPECT_EQ(ends, (std::vector<std::string>{"slurp.mp3", "slurp.mp3", "burp.mp3", "slurp.mp3"}));
}

TEST_F(ReactionTest, TheBurpBlushesAndEndsIdle) {
    // Two bites are taken as done, which makes the next one the third and so the one that burps.
    m->biteCount = 2;
    m->eat();
    // 3.3 s into the bite the cheeks are fully shown and the monster still counts as eating; at
    // 3.9 s both are over.
    stepSeconds(1.8 + 1.0 + 0.5);
    EXPECT_EQ(m->leftCheek->getOpacity(), 255) << "cheeks fade in after the squeeze";
    EXPECT_EQ(m->state, MonsterState::Eating);
    stepSeconds(0.6);
    EXPECT_EQ(m->leftCheek->getOpacity(), 0);
    EXPECT_EQ(m->state, MonsterState::Idle);
    EXPECT_EQ(m->followOffset, Vec2{}) << "the bite is over: the lean aims at the target itself";
}

// What counts is whether a followed food is there when the bite or the burp ends, not when it
// began. The first half holds the food throughout; the second drops it and takes it up again
// during the burp.
TEST_F(ReactionTest, AHeldFoodReopensTheMouth) {
    Sprite* food = prop({960, 800}, "food");
    m->followTarget = food;
    m->openMouth(false);
    m->eat();
    stepSeconds(1.85);
    EXPECT_EQ(m->state, MonsterState::Idle) << "held at the bite's end: Idle with the mouth open again";
    // The offset of an open mouth is back although the state is Idle, so the state alone does not
    // tell whether the mouth is open.
    EXPECT_EQ(m->followOffset, (Vec2{0, 500}));
    stepSeconds(0.2);
    EXPECT_TRUE(shows(m->mouth, "eat2.png"));

    // A third bite ends in a burp when no food is held; a food grabbed during the burp reopens the
    // mouth at its end, and then the monster is MouthOpen.
    m->stopFollow();
    // stopFollow() has let the food go, and the count of 2 makes this the third bite, so it runs
    // into the burp instead of reopening the mouth.
    m->biteCount = 2;
    m->eat();
    stepSeconds(1.85);
    EXPECT_TRUE(played("burp.mp3"));
    m->followTarget = food;
    // 2.85 s into the bite the mouth is open again, whereas a burp with no food held is still
    // Eating at 3.3 s.
    stepSeconds(1.0);
    EXPECT_EQ(m->state, MonsterState::MouthOpen);
}

TEST_F(ReactionTest, ABiteOnASleepingMonsterChewsButSleepsOn) {
    m->sleep(false);
    clearSounds();
    m->eat();
    EXPECT_EQ(m->state, MonsterState::Asleep);
    EXPECT_TRUE(played("crunch.mp3"));
    // Well past the moment when an awake monster would have licked or burped, so the single crunch
    // proves that the ending is left out during sleep.
    stepSeconds(4);
    EXPECT_EQ(m->state, MonsterState::Asleep);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"crunch.mp3"}));
}

// openMouth(false) opens and openMouth(true) closes. The love eyes are a request for one opening
// only: the flag is cleared as soon as it is used.
TEST_F(ReactionTest, OpeningWithLoveEyesAndClosing) {
    m->loveEyesOnOpen = true;
    m->openMouth(false);
    EXPECT_FALSE(m->loveEyesOnOpen);
    for (MonsterEye* eye : eyes()) {
        EXPECT_TRUE(shows(eye->bulb, "eyelove1.png"));
        EXPECT_FALSE(eye->iris->isVisible());
    }
    // One picture serves both sides, mirrored for the right eye.
    EXPECT_TRUE(m->rightEye->bulb->isFlippedX());
    EXPECT_FALSE(m->leftEye->bulb->isFlippedX());
    stepSeconds(0.3);
    // Lid positions are fractions of the bulb's height: the lower lid rises to -0.1 h for the love
    // eyes and drops back to -0.6 h on closing. The left eye's height is used for all four eyes,
    // which holds while their bulbs are equally high.
    const float h = m->leftEye->bulbSize.height;
    EXPECT_NEAR(m->leftEye->lowerLid->getPositionY(), -0.1f * h, 0.01f);

    m->openMouth(true);
    // State and offset change at once on closing, while the lids and the mouth's picture are given
    // 0.3 s to move.
    EXPECT_EQ(m->state, MonsterState::Idle);
    EXPECT_EQ(m->followOffset, Vec2{});
    stepSeconds(0.3);
    for (MonsterEye* eye : eyes()) {
        EXPECT_TRUE(shows(eye->bulb, eye->normalFrameName()));
        EXPECT_TRUE(eye->iris->isVisible());
        EXPECT_NEAR(eye->lowerLid->getPositionY(), -0.6f * h, 0.01f);
    }
    EXPECT_TRUE(shows(m->mouth, "idle1.png"));
}

// No time is stepped between these calls, so a sound that has stopped was cut off and did not
// simply run out.
TEST_F(ReactionTest, TheNextOpeningStopsTheDisappointmentSound) {
    scriptRandom({0});
    m->disappointment();
    ASSERT_TRUE(playing("disappointment1.mp3"));
    m->openMouth(false);
    EXPECT_FALSE(playing("disappointment1.mp3"));
    EXPECT_TRUE(playing("openMouth.mp3"));
    m->openMouth(true);
    m->disappointment();
    EXPECT_FALSE(playing("openMouth.mp3")) << "a disappointment stops the opening sound";
}

// The gate holds back the sound alone: the third call comes at the same instant as the first and
// still makes the monster Disgusted.
TEST_F(ReactionTest, TheDisgustSoundPlaysAtMostOnceIn0_3Seconds) {
    m->disgust(false);
    m->disgust(true);
    m->disgust(false);
    EXPECT_EQ(m->state, MonsterState::Disgusted);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"disgust.mp3"}));
    m->disgust(true);
    // 0.35 s is just past the 0.3 s gate, so the next disgust is heard.
    stepSeconds(0.35);
    m->disgust(false);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"disgust.mp3", "disgust.mp3"}));
}

// The sign of the extra lean depends on the prop's side: x = 1500, right of the monster at 960,
// gives -4, and x = 300 gives 4. With no prop the lean is the same as for one on the left.
TEST_F(ReactionTest, DisgustLeansAwayFromTheProp) {
    struct Row {
        const char* where;
        float x;  // the prop's x, or < 0 for no prop
        float extraLean;
    };
    for (const Row& row : {Row{"prop on the right", 1500, -4}, Row{"prop on the left", 300, 4}, Row{"no prop", -1, 4}}) {
        SCOPED_TRACE(row.where);
        m->reset();
        if (row.x >= 0) m->followTarget = prop({row.x, 600}, "duck");
        m->disgust(false);
        EXPECT_EQ(m->body->disgustLean, row.extraLean);
        // Ending the disgust takes the extra lean away at once, with no time stepped.
        m->disgust(true);
        EXPECT_EQ(m->body->disgustLean, 0);
    }
}

// Waking takes two taps at least 1 s apart. The first only makes the sleeper squeeze its eyes, the
// second starts the waking, which itself takes about 1.3 s.
TEST_F(ReactionTest, TheFirstTapAnnoysTheSecondWakes) {
    m->sleep(false);
    clearSounds();
    m->wakeUp();
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"annoy.mp3"}));
    EXPECT_TRUE(shows(m->leftEye->bulb, "eyesqueeze.png"));
    EXPECT_EQ(m->wakeUpTapCount, 1);

    stepSeconds(0.5);
    m->wakeUp();
    EXPECT_EQ(m->wakeUpTapCount, 1) << "a tap within 1 s of the first is refused";

    // 0.5 + 0.6 = 1.1 s after the first tap, so the refusal is over and the next wakeUp() counts.
    stepSeconds(0.6);
    EXPECT_TRUE(shows(m->leftEye->bulb, "eyebulb4_3.png")) << "the eyes close again";
    EXPECT_EQ(m->state, MonsterState::Asleep);

    m->wakeUp();
    EXPECT_EQ(m->wakeUpTapCount, 2);
    // The yawn loop starts with the tap, while the state stays Asleep for more than another
    // second; code that waits for Idle sees the yawning first.
    EXPECT_NE(m->getActionByTag(Monster::yawnActionTag), nullptr) << "the yawn loop started";
    stepSeconds(1.25);
    EXPECT_EQ(m->state, MonsterState::Asleep);
    stepSeconds(0.1);
    EXPECT_EQ(m->state, MonsterState::Idle);
    stepSeconds(0.3);
    const float h = m->leftEye->bulbSize.height;
    for (MonsterEye* eye : eyes()) EXPECT_NEAR(eye->upperLid->getPositionY(), 0.1f * h, 0.01f);
    EXPECT_TRUE(m->leftEye->iris->isVisible());
}

TEST_F(ReactionTest, AShakeOfASleeperWithOneTapBehindItWakesIt) {
    m->sleep(false);
    m->wakeUp();
    // Gets past the 1 s in which a second tap would be refused, so that the shake can count as
    // one.
    stepSeconds(1.1);
    const Vec2 home = m->getPosition();
    m->shake();
    EXPECT_EQ(m->state, MonsterState::Shaken);
    stepSeconds(1.0);
    const float off = m->getPosition().distance(home);
    // The shake may move the monster by at most 2 % of the canvas width, 0.02 x 1920 = 38.4, with
    // a little room for rounding.
    EXPECT_LE(off, 0.02f * 1920 + 0.01f);
    stepSeconds(1.05);
    // The place must match exactly, without a tolerance, so that repeated shakes cannot make the
    // monster drift.
    EXPECT_EQ(m->getPosition(), home);
    EXPECT_EQ(m->wakeUpTapCount, 2) << "counted as the second tap";
    EXPECT_NE(m->getActionByTag(Monster::yawnActionTag), nullptr);
    stepSeconds(1.4);
    EXPECT_EQ(m->state, MonsterState::Idle);
}

// A round of the loop lasts 6.3 s, so yawns start at 0, 6.3 and 12.6 s and a wait of 12.7 s
// catches three. The scripted draws name them in order, which would also show a refused call that
// had started a sound.
TEST_F(ReactionTest, TheYawnLoopRunsUntilAskedToStop) {
    scriptRandom({0, 1, 2});
    m->yawn();
    m->yawn();  // refused while the loop runs
    stepSeconds(6.3 * 2 + 0.1);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"yawn1.mp3", "yawn2.mp3", "yawn3.mp3"}));
    // The flag does not cut the loop off; it is obeyed when a round ends. The wait reaches 19.0 s,
    // just past the round's end at 18.9 s, and no fourth yawn may start.
    m->stopYawning = true;
    stepSeconds(6.3);
    EXPECT_EQ(m->getActionByTag(Monster::yawnActionTag), nullptr);
    EXPECT_EQ(soundsPlayed().size(), 3u);
}

// drink(false) starts a loop with no end of its own, which keeps sounding after 5 s; drink(true)
// must be called to stop the sound and the body's action, and it leads straight into the smile.
TEST_F(ReactionTest, DrinkingLoopsUntilStoppedThenSmiles) {
    m->drink(false);
    EXPECT_TRUE(playing("drink.mp3"));
    stepSeconds(5);
    EXPECT_TRUE(playing("drink.mp3"));
    EXPECT_NE(m->body->getActionByTag(MonsterBody::reactionActionTag), nullptr);
    m->drink(true);
    EXPECT_FALSE(playing("drink.mp3"));
    EXPECT_EQ(m->state, MonsterState::Smiling);
    EXPECT_TRUE(played("mh1_1.mp3"));
    EXPECT_EQ(m->body->getActionByTag(MonsterBody::reactionActionTag), nullptr);
}

// brushTeeth(false, false) starts the brushing and brushTeeth(true, true) ends it. The shine
// follows only if all three colour channels are 255; a red of 253 is not enough.
TEST_F(ReactionTest, BrushingTeethOnlyShinesWhenTheyAreWhite) {
    m->brushTeeth(false, false);
    EXPECT_EQ(m->followOffset, (Vec2{0, 500}));
    m->mouth->setTeethColor({253, 255, 255});
    m->brushTeeth(true, true);
    EXPECT_EQ(m->state, MonsterState::Idle) << "one step short of white: only the brushing reverses";
    EXPECT_EQ(m->followOffset, Vec2{});

    m->mouth->setTeethColor({255, 255, 255});
    m->brushTeeth(true, true);
    EXPECT_EQ(m->state, MonsterState::TeethShining);
    ASSERT_NE(m->mouth->getChildByName("shine"), nullptr);
    clearSounds();
    // Outside the shine the same call sets the offset to (0, 500), as seen above, so a zero offset
    // shows that it was refused.
    m->brushTeeth(false, false);
    EXPECT_EQ(m->followOffset, Vec2{}) << "brushing is ignored while the teeth shine";
    stepSeconds(2.05);
    EXPECT_EQ(m->state, MonsterState::Idle);
    EXPECT_EQ(m->mouth->getChildByName("shine"), nullptr);
}

TEST_F(ReactionTest, AfterTheShineABrushStillHeldBrushesOn) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "brush held" : "brush let go");
        m->reset();
        DraggableObject* brush = DraggableObject::createEmpty();
        brush->setName("toothbrush");
        brush->isDragging = held;
        scene_->addChild(brush);
        m->followTarget = brush;
        // No colour is set here: after a reset the teeth are already white, so ending the brushing
        // goes straight to the shine.
        m->brushTeeth(true, true);
        stepSeconds(2.0);
        // The shine ends after 2 s; the extra 0.3 s let the mouth reach the picture that depends
        // on isDragging: brushing if the brush is held, idle if not.
        stepSeconds(0.3);
        EXPECT_EQ(m->state, MonsterState::Idle);
        EXPECT_TRUE(shows(m->mouth, held ? "brushteeth4.png" : "idle1.png"));
        brush->removeFromParent();
    }
}

TEST_F(ReactionTest, TheToothbrushMakesTheMonsterLeanAway) {
    DraggableObject* brush = DraggableObject::createEmpty();
    brush->leanDirection = -1;
    brush->setPosition(1800, 600);
    scene_->addChild(brush);
    m->followTarget = brush;
    stepSeconds(2);
    // The lean grows with the target's distance from the middle of the canvas: 1800 / 1920 =
    // 0.9375, less 0.5 is 0.4375, times 10 is 4.375. The brush's leanDirection of -1 turns it into
    // -4.375, away from the brush.
    EXPECT_NEAR(m->body->getSkewX(), -(1800.0f / 1920 - 0.5f) * 10, 0.01f);
}
