// The per-frame motion: the gaze and lean toward a followed prop, the return to rest, a target
// that goes away, the pause while eating.

#include "MonsterFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterMouth.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::ordinary;

// Gives the monster a prop to follow and reads iris, pupil and body after stepped frames. Each
// frame moves the eyes half of the remaining way to their goal and the body a fifth, so tests step
// long enough to settle before they compare. The follow ends through stopFollow, or when the prop
// is freed or leaves the scene; the face then eases back to rest and idle placement takes over.
// The Eating state pauses the follow without ending it.
class GazeTest : public MonsterTest {
public:
    void SetUp() override {
        MonsterTest::SetUp();
        m = addMonster(ordinary(1, 4, false));
        stepFrames(1);
    }
    Monster* m = nullptr;
};

TEST_F(GazeTest, TheEyesFollowAMovingTargetAndTheBodyLeans) {
    Sprite* target = prop({1800, 1000});
    m->followTarget = target;
    stepSeconds(1);
    // Far right and high: iris at +20 points, pupil at +30 (dsf 1), both up.
    EXPECT_NEAR(m->leftEye->iris->getPositionX(), 20, 0.01f);
    EXPECT_NEAR(m->leftEye->pupil->getPositionX(), 30, 0.01f);
    EXPECT_GT(m->leftEye->iris->getPositionY(), 0);
    // Lean goal (1800 / 1920 - 0.5) x 10 = 4.375 degrees, reached a fifth at a time.
    EXPECT_NEAR(m->body->getSkewX(), 4.375f, 0.01f) << "leans toward a prop on the right";
    // The goal 1000 / 1080 + 0.5 = 1.43 is cut to the upper bound 1.05. The width gives up what
    // the height gains: 1 - 0.05 = 0.95.
    EXPECT_NEAR(m->body->getScaleY(), 1.05f, 0.002f) << "stretches toward a high prop";
    EXPECT_NEAR(m->body->getScaleX(), 0.95f, 0.002f);

    target->setPosition(100, 0);
    stepFrames(1);
    const float afterOneFrame = m->leftEye->iris->getPositionX();
    // 20 + (-40) x 0.5 = 0, so the iris passes the centre in this frame.
    EXPECT_NEAR(afterOneFrame, 20 + (-20 - 20) * 0.5f, 0.01f) << "half-way to the new goal in a frame";
    stepSeconds(1);
    EXPECT_NEAR(m->leftEye->iris->getPositionX(), -20, 0.01f);
    EXPECT_NEAR(m->leftEye->pupil->getPositionX(), -30, 0.01f);
    EXPECT_NEAR(m->leftEye->pupil->getPositionY(), -22, 0.01f) << "down by 22 points at most";
    // The lean has no cut at this distance: (0.052 - 0.5) x 10 is about -4.48 degrees.
    EXPECT_NEAR(m->body->getSkewX(), (100.0f / 1920 - 0.5f) * 10, 0.01f);
    EXPECT_NEAR(m->body->getScaleY(), 0.95f, 0.002f) << "squats for a low prop";
}

TEST_F(GazeTest, TheIrisMovesProportionallyInTheMiddle) {
    // Target at 0.45 W (and at the height that puts y' in the middle): iris goal -0.05 x 200.
    Sprite* target = prop({0.45f * 1920, 0.6f * 1080});
    m->followTarget = target;
    stepSeconds(1);
    // Iris and pupil share one goal and differ in their limits, 20 and 30 points. At -10 neither
    // limit applies, so they agree.
    EXPECT_NEAR(m->leftEye->iris->getPositionX(), -10, 0.01f);
    EXPECT_NEAR(m->leftEye->pupil->getPositionX(), -10, 0.01f);
}

TEST_F(GazeTest, TheLeanAimsAboveAnOpenMouthsFoodButTheEyesAtTheFood) {
    Sprite* target = prop({960, 0});
    m->followTarget = target;
    // The offset moves the body's aim and not that of the eyes. Without it the body's goal would
    // be 0 / 1080 + 0.5, cut to 0.95, which the tolerance below tells apart from 0.963.
    m->followOffset = {0, 500};
    stepSeconds(2);
    // The body aims at y = 500: 500/1080 + 0.5 = 0.963.
    EXPECT_NEAR(m->body->getScaleY(), 500.0f / 1080 + 0.5f, 0.003f);
    EXPECT_LT(m->leftEye->iris->getPositionY(), -19.9f) << "the eyes look at the food itself";
}

TEST_F(GazeTest, StopFollowEasesEverythingBackToRestIn0_2Seconds) {
    Sprite* target = prop({1800, 1000});
    m->followTarget = target;
    stepSeconds(1);
    m->stopFollow();
    // stopFollow needs a frame before the per-frame update starts the return actions.
    stepFrames(1);
    EXPECT_GT(m->nose->getNumberOfRunningActions(), 0u) << "the return has started";
    stepSeconds(0.2);
    EXPECT_EQ(m->leftEye->iris->getPosition(), Vec2{});
    EXPECT_EQ(m->leftEye->pupil->getPosition(), Vec2{});
    EXPECT_NEAR(m->body->getSkewX(), 0, 1e-4);
    EXPECT_NEAR(m->body->getScaleX(), 1, 1e-4);
    EXPECT_NEAR(m->body->getScaleY(), 1, 1e-4);
    stepFrames(1);
    // Idle placement again: the parts ride the breathing.
    const float v = 1 - m->bodyHolder()->getScaleX();
    // At a holder scale of 0.99, v is 0.01 and an eye resting at -211.2 sits at about -209.1.
    EXPECT_NEAR(m->leftEye->getPositionX(), m->leftEyeRest.x * (1 - v), 0.01f);
}

TEST_F(GazeTest, ATargetRemovedWhileFollowedIsNoTarget) {
    Sprite* target = prop({1800, 1000});
    m->followTarget = target;
    stepSeconds(1);
    // Proves that the body leans now, so that the zero further down means a real return.
    ASSERT_GT(m->body->getSkewX(), 4);

    // Removed (it frees itself at the end of the frame): no use of the freed prop, and the
    // monster eases back to rest.
    target->removeFromParent();
    stepFrames(2);
    // The monster holds the prop weakly, so the reference reads null once the prop is freed.
    EXPECT_EQ(m->followTarget.get(), nullptr);
    stepSeconds(0.3);
    EXPECT_NEAR(m->body->getSkewX(), 0, 1e-4);
    EXPECT_EQ(m->leftEye->iris->getPosition(), Vec2{});
}

TEST_F(GazeTest, ATargetStillAliveButOutOfTheSceneIsNoTarget) {
    // This reference keeps the prop alive after its removal, so the monster cannot rely on a null
    // target and has to notice that the prop has left the scene.
    RefPtr<Sprite> kept = prop({1800, 1000});
    m->followTarget = kept.get();
    stepSeconds(0.5);
    kept->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(m->currentFollowTarget(), nullptr);
    stepSeconds(0.3);
    EXPECT_NEAR(m->body->getSkewX(), 0, 1e-4);
}

TEST_F(GazeTest, EatingPausesTheFollowAndTheBodyKeepsItsLean) {
    // A height of 540 gives the stretch goal 540 / 1080 + 0.5 = 1, so the body leans without
    // stretching.
    Sprite* target = prop({1800, 540});
    m->followTarget = target;
    stepSeconds(1);
    const float lean = m->body->getSkewX();
    m->state = MonsterState::Eating;
    const Vec2 iris = m->leftEye->iris->getPosition();
    // The prop jumps to the other side, where a follow that still ran would turn both gaze and
    // lean.
    target->setPosition(100, 540);
    stepSeconds(0.5);
    EXPECT_EQ(m->leftEye->iris->getPosition(), iris) << "the gaze pauses";
    EXPECT_FLOAT_EQ(m->body->getSkewX(), lean);
    // Idle placement of the eye meanwhile.
    const float u = 1 - m->body->getScaleX(), v = 1 - m->bodyHolder()->getScaleX();
    // The lean carries the eye sideways by 10 points per degree. With a lean of 4.375 that is
    // 43.75 to the right of its idle place.
    EXPECT_NEAR(m->leftEye->getPositionX(), m->leftEyeRest.x * (1 - u - v) + lean * 10, 0.05f);
}

TEST_F(GazeTest, TheBodyStretchStaysWithinItsBounds) {
    struct Row {
        float y;
        float scaleY;
    };
    for (const Row& row : {Row{100000, 1.05f}, Row{-100000, 0.95f}}) {
        // Starts each row from rest, so the second does not begin from the stretch of the first.
        m->reset();
        Sprite* target = prop({960, row.y});
        m->followTarget = target;
        float highest = 0, lowest = 2;
        for (int i = 0; i < 600; ++i) {
            stepFrames(1);
            // The extremes are taken on every frame, because an overshoot on the way would not
            // show in the final scale. The 1e-5 leaves room for float rounding.
            highest = std::max(highest, m->body->getScaleY());
            lowest = std::min(lowest, m->body->getScaleY());
        }
        EXPECT_NEAR(m->body->getScaleY(), row.scaleY, 0.001f);
        EXPECT_LE(highest, 1.05f + 1e-5f);
        EXPECT_GE(lowest, 0.95f - 1e-5f);
        target->removeFromParent();
    }
}

TEST_F(GazeTest, DisgustAddsFourDegreesToTheLean) {
    Sprite* target = prop({1800, 540});
    m->followTarget = target;
    stepSeconds(2);
    const float lean = m->body->getSkewX();
    m->body->disgust(false, 1);
    stepSeconds(2);
    EXPECT_NEAR(m->body->getSkewX(), lean + 4, 0.01f);
    // False as the first argument puts the four degrees on and true takes them off, while the
    // follow goes on: 4.375 to 8.375 and back.
    m->body->disgust(true, 1);
    stepSeconds(2);
    EXPECT_NEAR(m->body->getSkewX(), lean, 0.01f);
}

TEST_F(GazeTest, APropThatFollowsTheProtocolKeepsTheGazeAcrossAQuickRegrab) {
    Sprite* target = prop({1500, 600});
    m->followTarget = target;
    stepSeconds(0.5);
    // Released: the follow ends 2 s later unless grabbed again.
    auto* end = Sequence::create(DelayTime::create(2), CallFunc::create([this] { m->stopFollow(); }));
    // The tag is how a new grab finds and cancels this pending end.
    end->setTag(Monster::stopFollowActionTag);
    m->runAction(end);
    stepSeconds(1);
    m->stopActionByTag(Monster::stopFollowActionTag);
    m->followTarget = target;
    // Together with the second before the grab this makes 3 s, past the 2 s delay, so an end that
    // was not cancelled would have cleared the target by now.
    stepSeconds(2);
    EXPECT_EQ(m->followTarget.get(), target);
    EXPECT_GT(m->leftEye->iris->getPositionX(), 5);
}
