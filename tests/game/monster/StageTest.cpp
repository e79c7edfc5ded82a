// The stage's monster with the game scene around it: the touch reaction's conditions, the idle
// loop and its glance at the current activity's props.

#include <algorithm>
#include <functional>
#include <set>

#include "MonsterFixture.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/day/Activity.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterEye.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::shows;
using monstertest::ordinary;

namespace {

// An activity with nothing of its own.
class PlainActivity : public Activity {
public:
    // The activity is autoreleased, so it lives on only if the receiver retains it, for instance
    // as a child node.
    static PlainActivity* make(Activities kind) {
        auto* activity = new PlainActivity();
        activity->initActivity(kind, morningSky);
        activity->autorelease();
        return activity;
    }
    // Left empty so that loading brings in no props that could compete with those a test adds.
    void load() override {}
};

}  // namespace

// Runs the stage's own monster inside a real game scene with three bare activities: wake-up,
// breakfast and going to sleep. Breakfast is the current one, but no activity is activated here;
// tests activate the one they need, since both the touch and the glance depend on it.
class StageTest : public MonsterTest {
public:
    // The creators are registered before the scene is created, so that the scene builds plain
    // activities. The monster is the stage's own, initialised again with a known definition.
    void SetUp() override {
        MonsterTest::SetUp();
        for (Activity::Activities kind : {Activity::WakeUp, Activity::Breakfast, Activity::GoToSleep})
            GameLayer::setActivityCreator(kind, [kind](GameLayer&) -> Activity* { return PlainActivity::make(kind); });
        runScene(GameScene::createScene());
        stage = GameScene::sharedInstance()->gameLayer;
        // A fatal failure here ends SetUp and keeps the test body from running, so the pointers
        // below are never used while null.
        ASSERT_NE(stage, nullptr);
        m = stage->monster;
        m->init(ordinary(4, 3, false), true);
        breakfast = stage->activityOfType(Activity::Breakfast);
        stage->activities = {stage->activityOfType(Activity::WakeUp), breakfast, stage->activityOfType(Activity::GoToSleep)};
        // Index 1 is breakfast in the list set just above; reordering that list would change which
        // activity the monster looks for props in.
        stage->currentActivity = 1;
        breakfast->setPosition(0, 0);
        stepFrames(1);
    }
    void TearDown() override {
        // The creators are registered on the class and would otherwise outlive this test and reach
        // later ones.
        GameLayer::resetActivityCreators();
        MonsterTest::TearDown();
    }
    // The parent keeps the prop alive, so the returned pointer holds only as long as the prop
    // stays in the tree.
    Sprite* prop(Node* parent, int tag, Vec2 where) {
        Sprite* p = Sprite::create();
        p->setTag(tag);
        p->setPosition(where);
        parent->addChild(p);
        return p;
    }
    // Canvas point 100 units above the body holder's origin, measured in the monster's own
    // coordinates, so it follows the monster's current position and scale.
    Vec2 onBody() const { return m->convertToWorldSpace(m->bodyHolder()->getPosition() + Vec2{0, 100}); }

    GameLayer* stage = nullptr;
    Activity* breakfast = nullptr;
    Monster* m = nullptr;
};

TEST_F(StageTest, TheTouchIsClaimedOnlyWhenAllFiveTestsPass) {
    // The tests in their order: touch enabled; on the body; the monster menu not active (the menu
    // is not part of this stage); Idle; neither the wake-up nor the going-to-sleep activity active.
    struct Row {
        const char* condition;
        // Runs after the tap point has been worked out and breaks at most one condition, so a
        // refused tap can be traced to that condition.
        std::function<void(StageTest&)> arrange;
        bool claimed;
    };
    const std::vector<Row> rows = {
        {"every test passes", [](StageTest&) {}, true},
        {"touch disabled", [](StageTest& t) { t.m->touchEnabled = false; }, false},
        {"beside the body", [](StageTest& t) { t.m->setPositionX(t.m->getPositionX() + 900); }, false},
        {"not idle", [](StageTest& t) { t.m->wow(); }, false},
        {"touched already", [](StageTest& t) { t.tap(t.onBody()); }, false},
        {"the wake-up activity is active",
         [](StageTest& t) { t.stage->activityOfType(Activity::WakeUp)->activate(); }, false},
        {"the going-to-sleep activity is active",
         [](StageTest& t) { t.stage->activityOfType(Activity::GoToSleep)->activate(); }, false},
        {"another activity is active", [](StageTest& t) { t.breakfast->activate(); }, true},
    };
    const Vec2 place = m->getPosition();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        // Undoes whatever the previous row arranged: active activities, a running reaction,
        // disabled touch and a shifted monster.
        for (Activity* activity : stage->activities) activity->deactivate();
        m->reset();
        m->touchEnabled = true;
        m->setPosition(place);
        stepFrames(1);
        // Worked out before arrange(), so in the row that shifts the monster by 900 the tap still
        // lands on the old spot, now beside the body.
        const Vec2 where = onBody();
        row.arrange(*this);
        // Read after arrange(), since a refused tap must leave the state as it found it: Reacting
        // after wow(), or Touched when a first tap was already claimed.
        const MonsterState before = m->state;
        clearSounds();
        tap(where);
        if (row.claimed) {
            EXPECT_EQ(m->state, MonsterState::Touched);
            EXPECT_TRUE(shows(m->leftEye->bulb, "eyesqueeze.png"));
            EXPECT_TRUE(m->rightEye->bulb->isFlippedX()) << "mirrored on the right-hand eye";
            stepSeconds(0.55);
            EXPECT_EQ(m->state, MonsterState::Idle);
            EXPECT_TRUE(shows(m->leftEye->bulb, m->leftEye->normalFrameName()));
        } else {
            EXPECT_EQ(m->state, before);
        }
    }
}

TEST_F(StageTest, ATouchEndsAsleepWhenTheWakeUpActivityBecameActive) {
    tap(onBody());
    ASSERT_EQ(m->state, MonsterState::Touched);
    // Activated only after the tap was claimed; doing it earlier would have refused the touch. The
    // activity therefore matters a second time, when the touch ends and picks between Idle and
    // Asleep.
    stage->activityOfType(Activity::WakeUp)->activate();
    stepSeconds(0.55);
    EXPECT_EQ(m->state, MonsterState::Asleep);
    EXPECT_FALSE(m->leftEye->iris->isVisible());
}

TEST_F(StageTest, TheIdleLoopGlancesAtATaggedPropAndSmiles) {
    Sprite* plain = prop(breakfast, -1, {300, 300});
    Sprite* tagged = prop(breakfast, Monster::idleFollowTag, {1500, 400});
    (void)plain;
    breakfast->activate();
    m->idleAnimationsEnabled = true;
    stepFrames(1);
    ASSERT_NE(m->getActionByTag(Monster::idleActionTag), nullptr) << "a quiet monster starts its loop";

    // Times from the loop's start: nothing at 2.9 s, the glance seen at 3.1 s, gone by 6.1 s, the
    // iris centred by 6.4 s, still nothing at 12.9 s, and the next glance at 13.1 s. Steps thus
    // fall at 3 s and 13 s.
    stepSeconds(2.9);
    EXPECT_EQ(m->followTarget.get(), nullptr);
    clearSounds();
    stepSeconds(0.2);
    EXPECT_EQ(m->followTarget.get(), tagged) << "the first idle step, 3 s after the loop starts";
    ASSERT_EQ(soundsPlayed().size(), 1u) << "an idle smile";
    // rfind with position 0 can match only at the start, so this is a prefix test that accepts any
    // of the smile sounds.
    EXPECT_EQ(soundsPlayed()[0].rfind("mh", 0), 0u);
    stepSeconds(1);
    EXPECT_GT(m->leftEye->iris->getPositionX(), 5) << "looking at the prop";

    stepSeconds(2.0);
    EXPECT_EQ(m->followTarget.get(), nullptr) << "the glance lasts 3 s";
    stepSeconds(0.3);
    EXPECT_EQ(m->leftEye->iris->getPosition(), Vec2{});

    clearSounds();
    stepSeconds(6.5);
    EXPECT_EQ(m->followTarget.get(), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(m->followTarget.get(), tagged) << "the next idle step 10 s after the first";
}

TEST_F(StageTest, NoGlanceNorSmileWhileTheCurrentActivityIsInactive) {
    prop(breakfast, Monster::idleFollowTag, {1500, 400});
    m->idleAnimationsEnabled = true;
    // Covers the idle steps at 3, 13 and 23 s. The tagged prop is there each time, so only the
    // inactive activity holds the glance back.
    stepSeconds(25);
    EXPECT_NE(m->getActionByTag(Monster::idleActionTag), nullptr) << "the loop keeps running";
    EXPECT_EQ(m->followTarget.get(), nullptr);
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(StageTest, NoIdleLoopUnlessEnabledAndQuiet) {
    breakfast->activate();
    stepSeconds(1);
    EXPECT_EQ(m->getActionByTag(Monster::idleActionTag), nullptr) << "idle animations not enabled";
    m->idleAnimationsEnabled = true;
    // Called with no frame in between, so the loop gets no chance to start before the monster is
    // busy.
    m->wow();
    stepSeconds(1);
    EXPECT_EQ(m->getActionByTag(Monster::idleActionTag), nullptr) << "not while reacting";
    stepSeconds(0.5);
    EXPECT_NE(m->getActionByTag(Monster::idleActionTag), nullptr) << "once quiet again";
    m->reset();
    EXPECT_EQ(m->getActionByTag(Monster::idleActionTag), nullptr);
    stepFrames(1);
    EXPECT_NE(m->getActionByTag(Monster::idleActionTag), nullptr) << "starts again on a later frame";
}

TEST_F(StageTest, AGlanceEndingWhileBusyEndsOnceTheMonsterIsQuiet) {
    Sprite* tagged = prop(breakfast, Monster::idleFollowTag, {1500, 400});
    breakfast->activate();
    m->idleAnimationsEnabled = true;
    stepSeconds(3.1);
    ASSERT_EQ(m->followTarget.get(), tagged);
    stepSeconds(2.5);
    // Busy when the glance's 3 s are up.
    m->state = MonsterState::Eating;
    // The glance began at 3 s and is due to end at 6 s; this brings the clock to about 6.6 s, past
    // that moment, with the monster still eating.
    stepSeconds(1.0);
    EXPECT_EQ(m->followTarget.get(), tagged) << "left set while eating";
    m->state = MonsterState::Idle;
    stepSeconds(0.6);
    EXPECT_EQ(m->followTarget.get(), nullptr) << "and ended once quiet";
}

TEST_F(StageTest, TheGlancePicksAmongTheTaggedProps) {
    std::vector<Node*> tagged;
    for (int i = 0; i < 6; ++i) tagged.push_back(prop(breakfast, Monster::idleFollowTag, {200.0f + 250 * i, 400}));
    for (int i = 0; i < 6; ++i) prop(breakfast, -1, {200.0f + 250 * i, 800});
    breakfast->activate();
    m->idleAnimationsEnabled = true;
    std::set<Node*> glanced;
    for (int step = 0; step < 6; ++step) {
        // Samples at 3.1 s, 13.1 s and so on up to 53.1 s, each 0.1 s after an idle step and so
        // well inside the 3 s glance.
        stepSeconds(step == 0 ? 3.1 : 10);
        Node* g = m->followTarget.get();
        ASSERT_NE(std::find(tagged.begin(), tagged.end(), g), tagged.end()) << "only tagged props";
        glanced.insert(g);
    }
    // If the picks are even, six draws from six props all agree only once in 7776 runs.
    EXPECT_GT(glanced.size(), 1u) << "shuffled anew at every step";
}

TEST_F(StageTest, PutToSleepDuringAYawnAtBedtimeItStaysAsleep) {
    stage->activityOfType(Activity::GoToSleep)->activate();
    m->stopYawning = false;
    m->yawn();
    stepSeconds(0.5);
    m->sleep(true);
    // 1.5 s after the yawn began, late enough for its waking step to have run.
    stepSeconds(1.0);
    EXPECT_EQ(m->state, MonsterState::Asleep) << "the yawn's waking step leaves a monster put to bed asleep";
    EXPECT_FALSE(m->leftEye->iris->isVisible());
    stepSeconds(3.5);
    EXPECT_EQ(m->getActionByTag(Monster::yawnActionTag), nullptr) << "and the yawning stops";
    EXPECT_EQ(m->state, MonsterState::Asleep);
}

TEST_F(StageTest, AtBedtimeTheMonsterYawnsOnUntilPutToSleep) {
    stage->activityOfType(Activity::GoToSleep)->activate();
    // The scripted numbers choose the yawn sounds in turn: 0, 1 and 2 give yawn1, yawn2 and yawn3.
    scriptRandom({0, 1, 2});
    m->yawn();
    // Yawns start 6.3 s apart, at 0, 6.3 and 12.6 s, so at 12.7 s the third sound has just begun.
    stepSeconds(6.3 * 2 + 0.1);
    EXPECT_EQ(m->state, MonsterState::Idle);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"yawn1.mp3", "yawn2.mp3", "yawn3.mp3"}));
}
