// The bath's soap on the props' stage: foam only inside the rubbing area and never on the face, the
// rubbing sound's tail, the spring home, and the drag lock shared with the other props.

#include "ObjectsFixture.h"

#include <set>

#include "game/monster/MonsterBody.h"
#include "game/objects/Soap.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Rubs the soap over the monster with real touches and inspects the foam left on the body, the
// looping sound and the drag lock. The soap gets its home position in SetUp, and the tests of its
// return compare against that. Foam is found by name among the body's children, as the soap puts
// its blobs there and not on the activity. One test calls addFoam directly to aim at the face
// without dragging.
class SoapTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("evening2.plist");
        soap = Soap::create();
        soap->homePosition = {0.87f * W, 0.68f * H};
        soap->setPosition(soap->homePosition);
        activity->addChild(soap);
        stepFrames(1);
    }

    std::vector<engine::Node*> foam() const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : monster->body->getChildren())
            if (child->getName() == Soap::foamName) found.push_back(child);
        return found;
    }

    Soap* soap = nullptr;
};

TEST_F(SoapTest, RubbingOutsideTheAreaMakesNoFoamAndNoSound) {
    touchBegan(worldOf(soap));
    for (int k = 0; k < 10; ++k) {
        // The finger goes from x 200 to 290 near the top of the screen, and frames run between
        // moves so that the soap can follow.
        touchMoved({200.0f + 10.0f * static_cast<float>(k), 950});
        stepFrames(2);
    }
    touchEnded({300, 950});
    EXPECT_TRUE(foam().empty());
    EXPECT_FALSE(playedSound("soap.mp3"));
}

TEST_F(SoapTest, FoamInsideTheFaceIsPushedToOneOfItsFourEdges) {
    const engine::Size body = monster->body->getContentSize();
    std::set<int> edges;
    // The same point is used each time, yet the edge varies, so one blob proves little. If the
    // four edges are equally likely, the chance that 60 blobs miss one of them is about 4 *
    // 0.75^60, roughly one in eight million.
    for (int k = 0; k < 60; ++k) {
        // The middle of the face, in the soap's parent's space.
        const Vec2 face = monster->body->convertToWorldSpace({0.45f * body.width, 0.75f * body.height});
        // addFoam takes a point in the space of the soap's parent, while the blob it returns is
        // positioned in the body's space; hence the two conversions.
        engine::Node* blob = soap->addFoam(activity->convertToNodeSpace(face));
        ASSERT_NE(blob, nullptr);
        const Vec2 p = blob->getPosition();
        const float fx = p.x / body.width;
        const float fy = p.y / body.height;
        // The comparisons are strict, so a blob exactly on an edge counts as outside the face.
        const bool inside = fy > 0.65f && fy < 0.95f && fx > 0.05f && fx < 0.95f;
        EXPECT_FALSE(inside) << fx << ", " << fy;
        if (std::abs(fy - 0.95f) < 1e-3f) edges.insert(0);
        if (std::abs(fx - 0.05f) < 1e-3f) edges.insert(1);
        if (std::abs(fx - 0.95f) < 1e-3f) edges.insert(2);
        if (std::abs(fy - 0.65f) < 1e-3f) edges.insert(3);
        EXPECT_GE(blob->getScale(), 0.3f - 1e-4f);
        EXPECT_LE(blob->getScale(), 1.0f + 1e-4f);
        EXPECT_GE(blob->getOpacity(), 153);
        EXPECT_LE(blob->getOpacity(), 252);
    }
    EXPECT_EQ(edges.size(), 4u);
}

TEST_F(SoapTest, TheRubbingSoundEndsAFifthOfASecondAfterTheLastFoamingMove) {
    touchBegan(worldOf(soap));
    const Vec2 belly = worldOf(monster) + Vec2{0, -150};
    for (int k = 0; k < 6; ++k) {
        touchMoved(belly + Vec2{12.0f * static_cast<float>(k), 0});
        stepFrames(2);
    }
    EXPECT_FALSE(foam().empty());
    EXPECT_EQ(playCount("soap.mp3"), 1) << "one looping sound for the whole rub";
    // Still held, but not moving.
    stepSeconds(0.1);
    EXPECT_NE(soap->soapAudioId, engine::AudioEngine::InvalidId);
    // Together with the 0.1 s above this makes 0.25 s without a move, past the 0.2 s tail; at 0.1
    // s the sound still had to be running.
    stepSeconds(0.15);
    EXPECT_EQ(soap->soapAudioId, engine::AudioEngine::InvalidId);
    touchEnded(belly);
    stepSeconds(0.5);
    EXPECT_NEAR(soap->getPositionX(), soap->homePosition.x, 1);
    EXPECT_NEAR(soap->getPositionY(), soap->homePosition.y, 1);
    EXPECT_EQ(soap->getGlobalZOrder(), Soap::restZOrder);
}

TEST_F(SoapTest, TheSoapChasesTheFingerAndIsRefusedWhileAnotherPropIsDragged) {
    touchBegan(worldOf(soap));
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(soap));
    touchMoved({400, 400});
    stepFrames(10);
    EXPECT_NEAR(soap->getPositionX(), 400, 1);
    touchEnded({400, 400});
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
    // Lets the soap get back home, because the check below tells a refused drag by the soap still
    // being there.
    stepSeconds(0.5);

    Food* fruit = addFruit({1450, 500});
    settle();
    // Finger 1 keeps the fruit, and with it the lock, while finger 2 tries the soap. Distinct ids
    // keep both touches open at once.
    touchBegan(worldOf(fruit), 1);
    ASSERT_TRUE(fruit->isDragging);
    touchBegan(worldOf(soap), 2);
    touchMoved({400, 400}, 2);
    stepFrames(10);
    EXPECT_NEAR(soap->getPositionX(), soap->homePosition.x, 1);
    touchEnded({400, 400}, 2);
    // Ending the refused touch must not clear a lock that belongs to another prop, or a third prop
    // could be picked up while the fruit is still held.
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(fruit)) << "the soap leaves the fruit's lock alone";
    touchEnded(worldOf(fruit), 1);
}

TEST_F(SoapTest, ASoapTakenAwayWhileRubbingStopsItsSound) {
    touchBegan(worldOf(soap));
    const Vec2 belly = worldOf(monster) + Vec2{0, -150};
    touchMoved(belly);
    stepFrames(1);
    touchMoved(belly + Vec2{20, 0});
    ASSERT_NE(soap->soapAudioId, engine::AudioEngine::InvalidId);
    // Copied first, because removing the soap may drop the last reference to it, after which its
    // fields must not be read.
    const int id = soap->soapAudioId;
    soap->removeFromParent();
    EXPECT_NE(app->getAudio().getState(id), engine::AudioState::Playing);
    // No touchEnded was sent, so the removal itself has to release the lock; a lock left behind
    // would block the other props.
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

}  // namespace
