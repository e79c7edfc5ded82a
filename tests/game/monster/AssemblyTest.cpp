// Building a monster: the part tree in its drawing order, the rest positions, the pictures and
// tints, rebuilding with and without the worn dresses, the hit box.

#include "MonsterFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterCheek.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterHorn.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/Dress.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::shows;
using monstertest::ordinary;

namespace {

// Builds monsters from definitions and checks the node tree that comes out: child order,
// positions, pictures, tints and the hit box. Most tests get a built monster from addMonster and
// read its part pointers; positions are compared within 0.01 because they are float products of
// the canvas size. The rebuilding tests call init again on the same monster, where a second
// argument of false keeps the worn dresses and true drops them. Time-driven checks step the frame
// loop before they read.
void expectAt(const Node* node, Vec2 where, const char* what) {
    EXPECT_NEAR(node->getPositionX(), where.x, 0.01f) << what;
    EXPECT_NEAR(node->getPositionY(), where.y, 0.01f) << what;
}

}  // namespace

class AssemblyTest : public MonsterTest {};

TEST_F(AssemblyTest, PartTreeAndRestPositionsForTwoAndFourEyes) {
    for (bool four : {false, true}) {
        SCOPED_TRACE(four ? "four eyes" : "two eyes");
        Monster* m = addMonster(ordinary(3, 4, four));
        // Siblings with the same z-order are drawn in the order they were added, so this list is
        // also the back-to-front order: horns behind the body, cheeks over everything else. Adding
        // a part at another place in the build changes what covers what.
        std::vector<Node*> expected = {m->leftHorn, m->rightHorn, m->bodyHolder(), m->nose, m->mouth, m->leftEye,
                                       m->rightEye};
        if (four) {
            expected.push_back(m->leftInnerEye);
            expected.push_back(m->rightInnerEye);
        } else {
            EXPECT_EQ(m->leftInnerEye, nullptr);
            EXPECT_EQ(m->rightInnerEye, nullptr);
        }
        expected.push_back(m->leftCheek);
        expected.push_back(m->rightCheek);
        EXPECT_EQ(m->getChildren(), expected);
        for (Node* child : m->getChildren()) EXPECT_EQ(child->getLocalZOrder(), 0);
        ASSERT_EQ(m->bodyHolder()->getChildren().size(), 1u);
        EXPECT_EQ(m->bodyHolder()->getChildren()[0], m->body);

        // W = 1920, H = 1080.
        expectAt(m->leftEye, {-211.2f, 75.6f}, "left eye");
        // The offsets are fractions of the canvas, measured from the monster's origin: 211.2 =
        // 0.11 x 1920 and 75.6 = 0.07 x 1080. Left and right parts differ in the sign of x.
        expectAt(m->rightEye, {211.2f, 75.6f}, "right eye");
        if (four) {
            expectAt(m->leftInnerEye, {-115.2f, 75.6f}, "left inner eye");
            expectAt(m->rightInnerEye, {115.2f, 75.6f}, "right inner eye");
        }
        expectAt(m->nose, {0, 97.2f}, "nose");
        expectAt(m->mouth, {0, -108}, "mouth");
        expectAt(m->leftHorn, {-336, 43.2f}, "left horn");
        expectAt(m->rightHorn, {336, 43.2f}, "right horn");
        expectAt(m->leftCheek, {-211.2f, -10.8f}, "left cheek");
        expectAt(m->rightCheek, {211.2f, -10.8f}, "right cheek");
        EXPECT_NEAR(m->hatAnchor.y, 162, 0.01f);
        EXPECT_NEAR(m->scarfAnchor.y, -421.2f, 0.01f);
        EXPECT_NEAR(m->glassAnchor.y, 64.8f, 0.01f);

        // The body stands on the holder's origin by its bottom centre, so scaling either one
        // squashes the monster toward its base. Lowering the holder by 0.7 of the picture's height
        // puts the monster's own origin 70 percent of the way up the body.
        expectAt(m->bodyHolder(), {0, -0.7f * m->body->getContentSize().height}, "body holder");
        EXPECT_EQ(m->body->getAnchorPoint(), (Vec2{0.5f, 0}));
        EXPECT_TRUE(m->leftHorn->isFlippedX());
        EXPECT_FALSE(m->rightHorn->isFlippedX());
        // The cheeks are built with the other parts but start fully transparent.
        EXPECT_EQ(m->leftCheek->getOpacity(), 0);
        EXPECT_EQ(m->rightCheek->getOpacity(), 0);
        m->removeFromParent();
    }
}

TEST_F(AssemblyTest, PicturesAndTintsFollowTheDefinition) {
    // The arguments come back below as body 2, eye type 3, two eyes and mouth 3. Nose 5 and horn 4
    // differ from those, so a mixed-up field would name the wrong picture.
    MonsterDefinition d = ordinary(2, 3, false, 3);
    d.nose = 5;
    d.horn = 4;
    Monster* m = addMonster(d);
    EXPECT_TRUE(shows(m->body, "body2.png"));
    EXPECT_EQ(m->body->getColor(), d.bodyColor);
    EXPECT_TRUE(shows(m->nose, "nose5.png"));
    EXPECT_TRUE(shows(m->leftHorn, "ant4_1.png"));
    EXPECT_EQ(m->leftHorn->getColor(), d.hornColor);
    EXPECT_TRUE(shows(m->mouth, "3idle1.png"));
    EXPECT_TRUE(shows(m->leftEye->bulb, "eyebulb3_1.png"));
    EXPECT_TRUE(shows(m->leftEye->iris, "eyeiris1_1.png"));
    EXPECT_EQ(m->leftEye->iris->getColor(), d.irisColor);
    EXPECT_TRUE(shows(m->leftEye->pupil, "eyepupil1.png"));
    EXPECT_EQ(m->leftEye->lowerLid->getColor(), d.bodyColor);
    EXPECT_EQ(m->leftEye->upperLid->getColor(), d.bodyColor);
    EXPECT_TRUE(shows(m->leftCheek, "cheek1.png"));
    EXPECT_FALSE(log_.contains("placeholder")) << "every part's frame is in the pack";
}

TEST_F(AssemblyTest, KingAndTwinBodiesKeepTheirArtColours) {
    for (const MonsterDefinition& d : {Monster::generateMonsterKingDefinition(), Monster::generateTwinDefinition(0),
                                       Monster::generateTwinDefinition(1)}) {
        Monster* m = addMonster(d);
        EXPECT_TRUE(shows(m->body, "body" + std::to_string(d.body) + ".png"));
        // White leaves a picture's colours as they are. The king and twin definitions do carry a
        // body colour that is not white, so this shows that it is not applied to their bodies.
        EXPECT_EQ(m->body->getColor(), (Color3B{255, 255, 255})) << "body " << d.body;
        m->removeFromParent();
    }
    EXPECT_FALSE(log_.contains("placeholder"));
}

TEST_F(AssemblyTest, TheKingsHornsCycleThroughTheRainbow) {
    Monster* m = addMonster(Monster::generateMonsterKingDefinition());
    const Color3B tints[] = {{126, 181, 70}, {242, 187, 10}, {242, 76, 54}, {216, 57, 114}, {136, 45, 170}, {28, 168, 211}};
    for (const Color3B& tint : tints) {
        // One tint per 0.6 s: the first is reached after 0.6 s, the sixth after 3.6 s.
        stepSeconds(0.6);
        EXPECT_EQ(m->leftHorn->getColor(), tint);
        EXPECT_EQ(m->rightHorn->getColor(), tint);
    }
}

TEST_F(AssemblyTest, TheBodyHolderBreathes) {
    Monster* m = addMonster(ordinary(1, 3, false));
    // Half a breath takes 1.2 s, and width and height move in opposite directions by 0.01. The
    // holder carries this scale because the gaze code stretches the body itself; on one node the
    // two would overwrite each other.
    stepSeconds(1.2);
    EXPECT_NEAR(m->bodyHolder()->getScaleX(), 1.01f, 1e-4);
    EXPECT_NEAR(m->bodyHolder()->getScaleY(), 0.99f, 1e-4);
    stepSeconds(1.2);
    EXPECT_NEAR(m->bodyHolder()->getScaleX(), 0.99f, 1e-4);
    EXPECT_NEAR(m->bodyHolder()->getScaleY(), 1.01f, 1e-4);
    EXPECT_EQ(m->body->getScaleX(), 1.0f) << "the body's own scale stays free";
}

TEST_F(AssemblyTest, BoundingBoxIsTheBodysBoxInTheHolder) {
    // create() alone builds no parts; they come with init, so the box has to cope with a missing
    // body.
    Monster* empty = Monster::create();
    EXPECT_EQ(empty->getBoundingBox(), Rect{}) << "no body yet";
    EXPECT_TRUE(empty->getChildren().empty());

    Monster* m = addMonster(ordinary(4, 3, false));
    const Size size = m->body->getContentSize();
    // The box is in the holder's coordinates: x starts at minus half the width because of the
    // bottom centre anchor, and the holder's own drop of 0.7 heights is not included.
    EXPECT_EQ(m->getBoundingBox(), (Rect{-0.5f * size.width, 0, size.width, size.height}));
}

TEST_F(AssemblyTest, RebuildingKeepsOrDropsTheDresses) {
    Monster* m = addMonster(ordinary(1, 3, false));
    Dress* hat = Dress::create(DressType::Hat, 2);
    m->addDress(hat);
    // A weak reference does not keep the dress alive, so it can show below whether the monster
    // still holds it.
    const WeakRef<Node> kept(hat);

    m->init(ordinary(5, 4, true), false);
    ASSERT_TRUE(kept.get());
    EXPECT_EQ(m->dresses, (std::vector<Dress*>{hat}));
    EXPECT_EQ(hat->getParent(), m);
    // The new parts are added after the hat. At an equal z-order they would be drawn over it.
    EXPECT_EQ(hat->getLocalZOrder(), 10) << "drawn in front of the new parts";
    EXPECT_EQ(m->getSortedChildren().back(), hat);
    EXPECT_NE(m->leftInnerEye, nullptr) << "the new definition's parts";
    EXPECT_TRUE(shows(m->body, "body5.png"));

    m->init(ordinary(2, 3, false), true);
    EXPECT_TRUE(m->dresses.empty());
    EXPECT_EQ(m->leftInnerEye, nullptr);
    // Two horns, holder, nose, mouth, two eyes and two cheeks make nine; a tenth would be a
    // leftover of the earlier build or the hat.
    EXPECT_EQ(m->getChildrenCount(), 9u);
    // The dropped dress may live until the end of the frame, so one frame passes before the check.
    stepFrames(1);
    EXPECT_FALSE(kept.get()) << "the dropped dress is gone";
    EXPECT_EQ(m->savedDresses.size(), 3u);
}

TEST_F(AssemblyTest, OneTouchGivesOneClaimWhateverTheRebuilds) {
    Monster* m = addMonster(ordinary(1, 3, false));
    // Each rebuild has to leave the monster with one working touch listener, neither a pile of
    // them nor none.
    for (int i = 0; i < 3; ++i) m->init(ordinary(1 + i, 3, false), true);
    stepFrames(1);
    // A second, lower listener counts the touches that get past the monster.
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](Touch*) {
        ++below;
        return false;
    };
    director()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    // The holder's position is in the monster's space, hence the conversion through m. 100 points
    // above the body's base lies inside the picture.
    const Vec2 onBody = m->convertToWorldSpace(m->bodyHolder()->getPosition() + Vec2{0, 100});
    touchBegan(onBody);
    EXPECT_EQ(m->state, MonsterState::Touched);
    touchEnded(onBody);
    EXPECT_EQ(below, 0) << "claimed and swallowed once";
    EXPECT_EQ(director()->getEventDispatcher().hasEventListenersForTarget(m), true);
}
