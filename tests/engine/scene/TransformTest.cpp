// Node transforms: anchor, scale, rotation (clockwise), skew, bounding boxes and space conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Sets properties on small nodes and checks the resulting matrices, boxes and converted points
// against values worked out by hand. Most comparisons go through the expectNear overloads with
// this tolerance, which absorbs the rounding of sines, cosines and tangents. The test of kept
// transform parts compares exactly instead, against a second node built from the same final
// values. Several tests read a result, change the node and read again, so a stale stored value
// would show up; the order of those reads and changes matters.
constexpr float Tolerance = 1e-3f;

// A mismatch is reported at the lines in here, not at the caller, so table-driven tests add a
// SCOPED_TRACE to name the failing case.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
}

// Compares origin and size, not corners, so a box with the right far corner but the wrong origin
// still fails.
void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, Tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, Tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, Tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, Tolerance);
}

// One row of the table: a local point and where it must land in the parent. The pair is also
// checked in reverse, so a setup must leave the transform invertible; a scale of 0 would not fit
// here.
struct TransformCase {
    const char* name;
    std::function<void(Node*)> setup;
    Vec2 local;
    Vec2 expectedInParent;
};

class TransformTest : public testsupport::EngineTest {};

TEST_F(TransformTest, LocalPointsLandWhereTheRulesSay) {
    // Rotation by 90 maps an offset (x, y) to (y, -x), so (10, 0) becomes (0, -10). The skews use
    // 45 degrees because its tangent is 1: a point 10 up moves 10 to the right.
    const TransformCase cases[] = {
        {"plain node: anchor (0,0), position is the bottom-left",
         [](Node* n) { n->setContentSize({100, 50}); n->setPosition(10, 20); }, {0, 0}, {10, 20}},
        {"anchor (0.5,0.5): the centre sits on the position",
         [](Node* n) { n->setContentSize({100, 50}); n->setAnchorPoint({0.5f, 0.5f}); n->setPosition(200, 100); },
         {50, 25}, {200, 100}},
        {"scale 2 acts about the anchor",
         [](Node* n) {
             // The anchor is at local (50, 25). The point (100, 50) lies (50, 25) from it, which
             // doubles to (100, 50) and, added to the position, gives (300, 150).
             n->setContentSize({100, 50});
             n->setAnchorPoint({0.5f, 0.5f});
             n->setPosition(200, 100);
             n->setScale(2);
         },
         {100, 50}, {300, 150}},
        {"separate x and y scale",
         [](Node* n) { n->setScale(2, 3); }, {1, 1}, {2, 3}},
        {"rotation 90 turns clockwise: +x points down",
         [](Node* n) { n->setRotation(90); }, {10, 0}, {0, -10}},
        {"rotation 90: +y points right",
         [](Node* n) { n->setRotation(90); }, {0, 10}, {10, 0}},
        {"rotation acts about the anchor",
         [](Node* n) {
             // The point (100, 50) is (50, 0) from the anchor; turned clockwise that is (0, -50),
             // which added to (50, 50) gives (50, 0).
             n->setContentSize({100, 100});
             n->setAnchorPoint({0.5f, 0.5f});
             n->setPosition(50, 50);
             n->setRotation(90);
         },
         {100, 50}, {50, 0}},
        {"positive x-skew moves the top to the right",
         [](Node* n) { n->setSkewX(45); }, {0, 10}, {10, 10}},
        {"x-skew leaves the bottom edge",
         [](Node* n) { n->setSkewX(45); }, {10, 0}, {10, 0}},
        {"positive y-skew raises the right side",
         [](Node* n) { n->setSkewY(45); }, {10, 0}, {10, 10}},
        {"ignoring the anchor: position is the bottom-left again",
         [](Node* n) {
             // If the anchor still counted, the local origin would land at 10 - 50 = -40 on both
             // axes instead of at (10, 10).
             n->setContentSize({100, 100});
             n->setAnchorPoint({0.5f, 0.5f});
             n->setIgnoreAnchorPointForPosition(true);
             n->setPosition(10, 10);
         },
         {0, 0}, {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        c.setup(node.get());
        expectNear(node->getNodeToParentTransform().apply(c.local), c.expectedInParent);
        // Runs the same pair backwards, which ties the inverse transform to the forward one.
        expectNear(node->getParentToNodeTransform().apply(c.expectedInParent), c.local);
    }
}

// The node stays at position (0, 0) with a centred anchor, so the expected boxes are centred on
// the origin. A quarter turn swaps the 100 and the 50, and scale 0 collapses the box onto the
// position.
TEST_F(TransformTest, BoundingBoxIsTheTransformedContentBoxInTheParent) {
    struct Case {
        const char* name;
        float rotation;
        Vec2 scale;
        Rect expected;
    };
    // At 45 degrees each side of the box adds its length times 1 / sqrt 2 to both extents, so the
    // bounds are a square of about 106.07, reaching about 53.03 either way.
    const float diagonal = 150.0f / std::sqrt(2.0f);  // (100 + 50) / sqrt 2
    const Case cases[] = {
        {"unrotated", 0, {1, 1}, {-50, -25, 100, 50}},
        {"rotated 90", 90, {1, 1}, {-25, -50, 50, 100}},
        {"rotated 45", 45, {1, 1}, {-diagonal / 2, -diagonal / 2, diagonal, diagonal}},
        {"scaled 2 x 0.5", 0, {2, 0.5f}, {-100, -12.5f, 200, 25}},
        {"scale 0 has a zero box", 0, {0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = Node::create();
        node->setContentSize({100, 50});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setRotation(c.rotation);
        node->setScale(c.scale.x, c.scale.y);
        expectNear(node->getBoundingBox(), c.expected);
    }
}

TEST_F(TransformTest, WorldAndNodeSpaceConversionsComposeThroughTheTree) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The root keeps its default transform, so world space here equals the space the parent is
    // placed in. Holding the root also holds the tree below it.
    RefPtr<Node> root = Node::create();
    root->addChild(parent);

    // The child's origin: 10 along the parent's x, which after a clockwise 90 points down, times 2.
    expectNear(child->convertToWorldSpace({0, 0}), {100, 80});
    expectNear(child->convertToNodeSpace({100, 80}), {0, 0});
    // Converting there and back must return the starting point, also for points far outside the
    // nodes, which have no content size yet.
    for (Vec2 p : {Vec2{0, 0}, Vec2{123, -45}, Vec2{960, 540}}) {
        expectNear(child->convertToWorldSpace(child->convertToNodeSpace(p)), p);
    }

    // Until now the child had no size, so an anchor could not shift it. From here its bottom-left
    // would convert to (80, 100), while the anchor stays at (100, 80); that difference separates
    // the AR calls from the plain ones.
    child->setContentSize({20, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    // AR: measured from the anchor, which now sits on the child's position.
    expectNear(child->convertToWorldSpaceAR({0, 0}), {100, 80});
    expectNear(child->convertToNodeSpaceAR({100, 80}), {0, 0});
}

TEST_F(TransformTest, TransformFollowsChangesAfterBeingRead) {
    RefPtr<Node> node = Node::create();
    node->setPosition(5, 5);
    // This read matters: it makes the node work out its transform before the next change, so a
    // result that was not refreshed would be caught below.
    expectNear(node->getNodeToParentTransform().apply({0, 0}), {5, 5});
    node->setPosition(7, 9);
    expectNear(node->getNodeToParentTransform().apply({0, 0}), {7, 9});
    node->setContentSize({10, 10});
    node->setAnchorPoint({1, 1});
    // The anchor is now the top right corner of a 10 by 10 box, so the local origin lies 10 left
    // of and below the position: 7 - 10 = -3 and 9 - 10 = -1.
    expectNear(node->getNodeToParentTransform().apply({0, 0}), {-3, -1});
}

// The transform keeps the parts that did not change (the rotation's sine and cosine, the skew's
// tangents, the rotation-scale-skew part): after any sequence of changes it must be, to the bit, the
// transform of a node given the final values at once.
TEST_F(TransformTest, KeptPartsOfTheTransformFollowEveryChange) {
    // The steps pile up on one node and their order is part of the test: the second rotation to
    // 30, for instance, comes after a return to 0, and later moves act on a node that is already
    // skewed.
    struct Step {
        const char* name;
        std::function<void(Node*)> change;
    };
    const Step steps[] = {
        {"rotate", [](Node* n) { n->setRotation(30); }},
        {"move only", [](Node* n) { n->setPosition(10, 20); }},
        {"scale a rotated node", [](Node* n) { n->setScale(2); }},
        {"rotate back to 0", [](Node* n) { n->setRotation(0); }},
        {"rotate to the earlier angle again", [](Node* n) { n->setRotation(30); }},
        {"skew x", [](Node* n) { n->setSkewX(20); }},
        {"skew y", [](Node* n) { n->setSkewY(-10); }},
        {"move a skewed node", [](Node* n) { n->setPosition(-5, 7); }},
        {"unskew x", [](Node* n) { n->setSkewX(0); }},
        {"content size and anchor", [](Node* n) { n->setContentSize({40, 30}); n->setAnchorPoint({0.5f, 0.25f}); }},
        {"content size alone", [](Node* n) { n->setContentSize({80, 10}); }},
        {"ignore the anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
        {"rotate and scale unevenly", [](Node* n) { n->setRotation(-90); n->setScale(0.5f, 3); }},
        {"unskew y and rotate", [](Node* n) { n->setSkewY(0); n->setRotation(45); }},
        {"scale x only", [](Node* n) { n->setScaleX(-1); }},
    };
    RefPtr<Node> node = Node::create();
    // Reads the transform once before any change, so even the first step acts on a node that
    // already has a computed result.
    node->getNodeToParentTransform();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(node.get());
        // The reference node receives the final values without any read in between, so it has no
        // earlier result to reuse.
        RefPtr<Node> fresh = Node::create();
        fresh->setContentSize(node->getContentSize());
        fresh->setAnchorPoint(node->getAnchorPoint());
        fresh->setIgnoreAnchorPointForPosition(node->isIgnoreAnchorPointForPosition());
        fresh->setPosition(node->getPosition());
        fresh->setScale(node->getScaleX(), node->getScaleY());
        fresh->setSkewX(node->getSkewX());
        fresh->setSkewY(node->getSkewY());
        fresh->setRotation(node->getRotation());
        const AffineTransform& kept = node->getNodeToParentTransform();
        const AffineTransform& made = fresh->getNodeToParentTransform();
        // Exact equality is intended: equal inputs must give equal bits, and a tolerance could
        // hide a part that was not recomputed. The first four members are the linear part, tx and
        // ty the translation.
        EXPECT_EQ(kept.a, made.a);
        EXPECT_EQ(kept.b, made.b);
        EXPECT_EQ(kept.c, made.c);
        EXPECT_EQ(kept.d, made.d);
        EXPECT_EQ(kept.tx, made.tx);
        EXPECT_EQ(kept.ty, made.ty);
    }
}

TEST_F(TransformTest, NormalizedPositionIsAFractionOfTheParentSize) {
    RefPtr<Node> parent = Node::create();
    parent->setContentSize({200, 100});
    Node* early = Node::create();
    early->setNormalizedPosition({0.5f, 0.25f});  // no parent yet: applied when added
    parent->addChild(early);
    expectNear(early->getPosition(), {100, 25});

    Node* late = Node::create();
    parent->addChild(late);
    // Here the parent is already known, so the fraction takes effect at once: 1 x 200 and 0.5 x
    // 100.
    late->setNormalizedPosition({1, 0.5f});
    expectNear(late->getPosition(), {200, 50});

    parent->setContentSize({400, 200});
    // The fraction is kept and applied again on resize, without a frame having to run: 1 x 400 and
    // 0.5 x 200.
    expectNear(late->getPosition(), {400, 100});
    late->setPosition(1, 1);  // a plain position ends the fraction
    parent->setContentSize({10, 10});
    // Had the fraction survived, the resize would have moved the node to (10, 5).
    expectNear(late->getPosition(), {1, 1});
}

TEST_F(TransformTest, LayersFillTheCanvasAndColourLayersHonourAnAnchorSetOnThem) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), (Size{1920, 1080}));
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(10, 20);
    // A plain layer ignores its anchor for positioning; otherwise the origin would land at (10 -
    // 960, 20 - 540) = (-950, -520).
    expectNear(layer->getNodeToParentTransform().apply({0, 0}), {10, 20});

    LayerColor* colour = LayerColor::create(Color4B{255, 0, 0, 128}, 100, 50);
    EXPECT_EQ(colour->getContentSize(), (Size{100, 50}));
    // The alpha of the creation colour becomes the opacity, while red, green and blue become the
    // node's colour.
    EXPECT_EQ(colour->getOpacity(), 128);
    EXPECT_EQ(colour->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(colour->getAnchorPoint(), (Vec2{0, 0}));
    colour->setPosition(10, 20);
    expectNear(colour->getNodeToParentTransform().apply({0, 0}), {10, 20});
    colour->setAnchorPoint({0.5f, 0});
    // Setting an anchor makes it count on a colour layer: 10 - 0.5 x 100 = -40, while the y anchor
    // of 0 leaves 20 as it was.
    expectNear(colour->getNodeToParentTransform().apply({0, 0}), {-40, 20});
}

}  // namespace
