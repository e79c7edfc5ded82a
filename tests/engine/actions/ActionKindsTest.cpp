// What each kind of action does to its node, read at chosen frames of the 60 Hz clock.

#include <functional>
#include <string>

#include "ActionsFixture.h"

namespace actionstest {
namespace {

using namespace engine;

// The node every case starts from.
constexpr Vec2 startPosition{100, 50};

// One row of the table test. The action is built by a function rather than stored, so nothing is
// created until the test body runs the row and each run gets a fresh action. The optional prepare
// step changes the node before the action is run, so rows that start from other than the defaults
// state that here.
struct FrameCase {
    const char* name;
    std::function<Action*()> make;
    int frame;
    // Returning float lets one comparison serve positions, angles, whole-number opacity and colour
    // channels alike.
    std::function<float(Node*)> read;
    float expected;
    std::function<void(Node*)> prepare = nullptr;
};

float x(Node* n) { return n->getPositionX(); }
float y(Node* n) { return n->getPositionY(); }
float scaleX(Node* n) { return n->getScaleX(); }
float scaleY(Node* n) { return n->getScaleY(); }
float rotation(Node* n) { return n->getRotation(); }
float skewX(Node* n) { return n->getSkewX(); }
float skewY(Node* n) { return n->getSkewY(); }
float opacity(Node* n) { return n->getOpacity(); }
float red(Node* n) { return n->getColor().r; }
float green(Node* n) { return n->getColor().g; }

// This is the relative curve below shifted by the start position: {0, 100} + {100, 50} gives {100,
// 150}, and the other two points follow the same way. The BezierTo and BezierBy rows therefore
// expect equal values. The third point is where the curve ends.
const BezierConfig absoluteCurve{{100, 150}, {200, 150}, {200, 50}};
const BezierConfig relativeCurve{{0, 100}, {100, 100}, {100, 0}};

// Expected values follow from frame / 60 over the duration. JumpBy with two 40-high hops in 1 s
// peaks at frame 15 (50 + 40 = 90) and is back at 50 on frame 30. FadeOut at a quarter is 255 x
// 0.75 = 191.25, rounded to 191. The middle of either Bezier curve is 3/8 of each control point
// plus 1/8 of the end, so y = 50 + 37.5 + 37.5 = 125. For the elastic rows frame 21 is t = 0.35,
// half the 0.7 period, where the sine factor is 1 and the overshoot is 2^-3.5.
const FrameCase frameCases[] = {
    {"MoveTo half way", [] { return MoveTo::create(1, {160, 110}); }, 30, x, 130},
    {"MoveTo half way y", [] { return MoveTo::create(1, {160, 110}); }, 30, y, 80},
    {"MoveTo at the end", [] { return MoveTo::create(1, {160, 110}); }, 60, y, 110},
    {"MoveBy a quarter", [] { return MoveBy::create(1, {60, -30}); }, 15, x, 115},
    {"MoveBy at the end", [] { return MoveBy::create(1, {60, -30}); }, 60, y, 20},
    {"MoveBy stays after the end", [] { return MoveBy::create(1, {60, -30}); }, 90, x, 160},
    {"JumpBy top of the first hop", [] { return JumpBy::create(1, {60, 0}, 40, 2); }, 15, y, 90},
    {"JumpBy x goes straight", [] { return JumpBy::create(1, {60, 0}, 40, 2); }, 15, x, 115},
    {"JumpBy between hops", [] { return JumpBy::create(1, {60, 0}, 40, 2); }, 30, y, 50},
    {"JumpTo top of its hop", [] { return JumpTo::create(1, {160, 50}, 30, 1); }, 30, y, 80},
    {"JumpTo lands on the point", [] { return JumpTo::create(1, {160, 70}, 30, 1); }, 60, y, 70},
    {"BezierTo middle x", [] { return BezierTo::create(1, absoluteCurve); }, 30, x, 150},
    {"BezierTo middle y", [] { return BezierTo::create(1, absoluteCurve); }, 30, y, 125},
    {"BezierTo end", [] { return BezierTo::create(1, absoluteCurve); }, 60, x, 200},
    {"BezierBy middle x", [] { return BezierBy::create(1, relativeCurve); }, 30, x, 150},
    {"BezierBy middle y", [] { return BezierBy::create(1, relativeCurve); }, 30, y, 125},
    {"BezierBy end", [] { return BezierBy::create(1, relativeCurve); }, 60, x, 200},
    {"ScaleTo uniform", [] { return ScaleTo::create(1, 3); }, 30, scaleY, 2},
    {"ScaleTo x/y, x", [] { return ScaleTo::create(1, 2, 0.5f); }, 30, scaleX, 1.5f},
    {"ScaleTo x/y, y at the end", [] { return ScaleTo::create(1, 2, 0.5f); }, 60, scaleY, 0.5f},
    {"ScaleTo from a prior scale", [] { return ScaleTo::create(1, 1); }, 30, scaleX, 1.5f,
     [](Node* n) { n->setScale(2); }},
    {"ScaleBy multiplies", [] { return ScaleBy::create(0.5f, 4); }, 15, scaleX, 2.5f},
    {"ScaleBy at the end", [] { return ScaleBy::create(0.5f, 4); }, 30, scaleX, 4},
    {"RotateBy a third", [] { return RotateBy::create(1, 90); }, 20, rotation, 30},
    {"RotateBy past a turn", [] { return RotateBy::create(1, 450); }, 60, rotation, 450},
    {"SkewTo x", [] { return SkewTo::create(1, 20, 10); }, 30, skewX, 10},
    {"SkewTo y", [] { return SkewTo::create(1, 20, 10); }, 60, skewY, 10},
    {"SkewBy adds", [] { return SkewBy::create(1, 10, 0); }, 30, skewX, 10, [](Node* n) { n->setSkewX(5); }},
    {"FadeOut a quarter (rounded)", [] { return FadeOut::create(1); }, 15, opacity, 191},
    {"FadeOut at the end", [] { return FadeOut::create(1); }, 60, opacity, 0},
    {"FadeIn from 0", [] { return FadeIn::create(1); }, 12, opacity, 51, [](Node* n) { n->setOpacity(0); }},
    {"FadeTo half way", [] { return FadeTo::create(1, 55); }, 30, opacity, 155},
    {"TintTo red half way", [] { return TintTo::create(1, 55, 155, 255); }, 30, red, 155},
    {"TintTo green half way", [] { return TintTo::create(1, 55, 155, 255); }, 30, green, 205},
    {"TintTo from the current colour", [] { return TintTo::create(1, Color3B{200, 0, 0}); }, 30, red, 150,
     [](Node* n) { n->setColor({100, 0, 0}); }},
    {"TintBy at the end", [] { return TintBy::create(1, -100, 0, 0); }, 60, red, 155},
    {"TintBy clamps", [] { return TintBy::create(1, 0, 300, 0); }, 60, green, 255},
    {"sine-out move", [] { return EaseSineOut::create(MoveBy::create(1, {100, 0})); }, 30, x,
     100 + 100 * std::sqrt(0.5f)},
    {"elastic-out scale ends exactly", [] { return EaseElasticOut::create(ScaleTo::create(1, 2), 0.7f); }, 60,
     scaleX, 2},
    {"elastic-out scale overshoots", [] { return EaseElasticOut::create(ScaleTo::create(1, 2), 0.7f); }, 21,
     scaleX, 1 + 1 + std::pow(2.0f, -3.5f)},
    {"elastic-in move pulls back", [] { return EaseElasticIn::create(MoveBy::create(1, {100, 0}), 0.7f); }, 39,
     x, 100 - 100 * std::pow(2.0f, -3.5f)},
    {"Place", [] { return Place::create({7, 8}); }, 1, x, 7},
    {"Place inside a sequence", [] { return Sequence::create(DelayTime::create(0.5f), Place::create({7, 8})); },
     29, x, 100},
};

// The tolerance of 2e-3 absorbs float error from many small steps, yet is far below one unit of
// opacity or colour, so a wrongly rounded channel still fails.
TEST_F(ActionsTest, EachKindGivesTheExpectedValueAtAChosenFrame) {
    for (const auto& c : frameCases) {
        Node* node = addNode(startPosition);
        // Must come before the action is run: with the scale set to 2, a ScaleTo 1 is at 1.5 half
        // way, where the default scale would give 1 throughout.
        if (c.prepare) c.prepare(node);
        node->runAction(c.make());
        stepFrames(c.frame);
        EXPECT_NEAR(c.read(node), c.expected, 2e-3f) << c.name << " at frame " << c.frame;
        // Takes the finished row's node out of the scene, so its action does not go on beside the
        // next row.
        node->removeFromParent();
    }
}

// The sequence hides on frame 1, shows at 0.5 s (frame 30) and toggles at 1 s (frame 60). The
// checks sit on both sides of the first two changes, so acting a frame early or late fails.
TEST_F(ActionsTest, VisibilityActionsActOnTheirFrame) {
    Node* node = addNode();
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create(), DelayTime::create(0.5f),
                                     ToggleVisibility::create()));
    EXPECT_TRUE(node->isVisible()) << "an instant action never acts when it is run";
    stepFrames(1);
    EXPECT_FALSE(node->isVisible());
    // Reaches frame 29, the last one before the wait is over.
    stepFrames(28);
    EXPECT_FALSE(node->isVisible());
    stepFrames(1);
    EXPECT_TRUE(node->isVisible());
    stepFrames(30);
    EXPECT_FALSE(node->isVisible());
}

struct RotateCase {
    float from;
    float to;
    // The raw angle on frame 30, not brought back into one turn: going from 350 to 10 passes 360,
    // not 0.
    float halfWay;
};

// The turn is the difference brought to within half a circle: 350 -> 10 is -340, so +20, which is
// 360 half way. Left alone that turn would finish on 370, but the test wants 10, so the last step
// has to set the requested angle itself. The same holds for 720 -> 0, where there is no turn at
// all and the angle stays at 720 until the end.
TEST_F(ActionsTest, RotateToTurnsTheShortestWayAndEndsOnTheAngle) {
    const RotateCase cases[] = {
        {0, 90, 45},      {0, 270, -45},    {350, 10, 360},    {10, 350, 0},
        {-170, 170, -180}, {720, 0, 720},   {0, -30, -15},     {180, 0, 90},
    };
    for (const auto& c : cases) {
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        stepFrames(30);
        EXPECT_NEAR(node->getRotation(), c.halfWay, 1e-3f) << c.from << " -> " << c.to;
        stepFrames(30);
        // Compares the number itself; an equivalent angle a full turn away fails.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to) << c.from << " -> " << c.to;
        node->removeFromParent();
    }
}

// The two moves have different lengths, so on frame 15 one is a quarter done (60 / 4 = 15) and the
// other half done (30 / 2 = 15). The shorter one ends on frame 30 and its 30 must survive the
// other move's remaining steps.
TEST_F(ActionsTest, TwoMoveBysAtOnceAddUp) {
    Node* node = addNode({0, 0});
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    stepFrames(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 15, 1e-3f);
    stepFrames(45);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30);
}

TEST_F(ActionsTest, DeltaMovesKeepChangesMadeByOthers) {
    // Endless sideways and up/down hovers on one node, as fireflies hover.
    Node* node = addNode({0, 0});
    // One cycle is 1 s out and 1 s back, with no net movement.
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {-10, 0}))));
    // The legs differ in length and are eased, but 0.8 s + 1.2 s also makes a 2 s cycle that nets
    // to zero.
    node->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveBy::create(0.8f, {0, 10})),
                         EaseSineInOut::create(MoveBy::create(1.2f, {0, -10})))));
    stepFrames(30);
    // Lands in the middle of a leg in both loops. A move that wrote start plus progress without
    // looking at the current position would wipe this out on its next step.
    node->setPosition(node->getPosition() + Vec2{500, 500});  // moved by code in between
    stepFrames(90);
    // 2 s: a full cycle of each loop, so only the change made by code remains.
    EXPECT_NEAR(node->getPositionX(), 500, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 500, 1e-3f);
    // Jump and Bezier "by" moves add up the same way.
    Node* other = addNode({0, 0});
    // The three hops add no height once the jump is over, and the curve ends at {100, 0}, so
    // together they give 100 + 100 = 200 in x and 0 in y.
    other->runAction(JumpBy::create(1, {100, 0}, 20, 3));
    other->runAction(BezierBy::create(1, relativeCurve));
    stepFrames(60);
    EXPECT_NEAR(other->getPositionX(), 200, 1e-3f);
    EXPECT_NEAR(other->getPositionY(), 0, 1e-3f);
}

// Unlike the relative moves, the end point is a promise: the last step must put the node there
// even though it was pushed from about {50, 50} to {-40, 7} half way.
TEST_F(ActionsTest, MoveToEndsOnItsPointWhateverMovedTheNodeMeanwhile) {
    Node* node = addNode({0, 0});
    node->runAction(MoveTo::create(1, {100, 100}));
    stepFrames(30);
    node->setPosition({-40, 7});
    stepFrames(30);
    EXPECT_EQ(node->getPosition(), (Vec2{100, 100}));
}

// Both actions last 12 frames and write the scale in each of them. Actions of a node step in the
// order they were started, so the second one writes last and its values are what remains.
TEST_F(ActionsTest, LaterStartedActionWinsOnTheSameProperty) {
    Node* node = addNode();
    node->runAction(ScaleTo::create(0.2f, 1, 1));
    node->runAction(ScaleTo::create(0.2f, 0.9f, 1.1f));
    stepFrames(12);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.1f);
}

}  // namespace
}  // namespace actionstest
