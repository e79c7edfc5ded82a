// The bath's shower on the props' stage: held, it sprays and sounds; its washing counts only the
// horizontal distance to the foam, and foam right under it goes at once.

#include "ObjectsFixture.h"

#include "engine/render/ParticleSystem.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Shower.h"
#include "game/objects/Soap.h"

using namespace objectstest;
using engine::Vec2;

namespace {

// Holds the shower by its head through real touches, or calls wash directly, and watches foam
// blobs placed on the monster's body. Foam is recognised by Soap::foamName among the body's
// children, so foamAt and foamCount must use the same name and parent. The touch tests cover
// spray, sound and gaze; the direct call gives exactly one washing step to measure.
class ShowerTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("evening2.plist");
        shower = Shower::create();
        shower->setPosition(0.5f * W, 0.8f * H);
        // Without this the shower would fall between frames, and the distances measured from its
        // position would drift.
        shower->getPhysicsBody()->setGravityEnable(false);
        activity->addChild(shower);
        stepFrames(1);
    }

    // A foam blob on the monster's body at a world point.
    engine::Sprite* foamAt(Vec2 world, float scale = 1.0f) {
        engine::Sprite* blob = engine::Sprite::createWithSpriteFrameName("bathtub_foam.png");
        blob->setName(Soap::foamName);
        // Callers think in world points, but a child's position is in its parent's space, hence
        // the conversion to the body's.
        blob->setPosition(monster->body->convertToNodeSpace(world));
        blob->setScale(scale);
        monster->body->addChild(blob);
        return blob;
    }
    int foamCount() const {
        int n = 0;
        for (const engine::Node* child : monster->body->getChildren()) n += child->getName() == Soap::foamName;
        return n;
    }

    Shower* shower = nullptr;
};

TEST_F(ShowerTest, HeldItSpraysAndSoundsAndLetGoItStops) {
    const Vec2 head = worldOf(shower->head);
    touchBegan(head);
    ASSERT_TRUE(shower->isDragging);
    EXPECT_TRUE(shower->sprayParticles->isActive());
    EXPECT_EQ(playCount("shower.mp3"), 1);
    EXPECT_EQ(monster->followTarget.get(), shower);
    touchEnded(head);
    EXPECT_FALSE(shower->sprayParticles->isActive());
    EXPECT_EQ(shower->showerAudioId, engine::AudioEngine::InvalidId);
    EXPECT_EQ(monster->followTarget.get(), nullptr) << "the monster stops looking at once";
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(ShowerTest, WashingCountsOnlyTheHorizontalDistance) {
    const float c = worldOf(shower).x;
    struct Case {
        float dx;
        float dy;
        bool washed;
    };
    // The dy values vary to show that height has no effect: at dx 0, foam 300 below and 250 above
    // both go. The pair -199 and 201 brackets the limit of 200 on either side.
    const Case cases[] = {{0, 0, true},    {0, -300, true}, {0, 250, true},     {150, -200, true},
                          {-199, 0, true}, {201, 0, false}, {-400, -100, false}};
    // The RefPtr keeps a blob alive after wash takes it off the body, so its parent and scale can
    // still be read below.
    std::vector<std::pair<engine::RefPtr<engine::Sprite>, Case>> blobs;
    const Vec2 centre = worldOf(monster);
    for (const Case& c0 : cases) blobs.emplace_back(foamAt({c + c0.dx, centre.y + c0.dy}), c0);
    // Entry 4 is the blob at dx -199, the farthest one still washed and so the one that shrinks
    // least: 0.7 / 199 is about 0.0035.
    const float before = blobs[4].first->getScale();
    shower->wash();
    for (const auto& [blob, c0] : blobs) {
        if (c0.dx == 0) {
            EXPECT_EQ(blob->getParent(), nullptr) << "foam right under the shower goes at once (dy " << c0.dy << ")";
        } else if (c0.washed) {
            EXPECT_LT(blob->getScale(), 1.0f) << c0.dx;
            EXPECT_NE(blob->getParent(), nullptr);
        } else {
            EXPECT_EQ(blob->getScale(), 1.0f) << c0.dx;
        }
    }
    // At the band's edge the foam shrinks by about 0.7 / 200 a frame, and slides 5 points down.
    EXPECT_NEAR(before - blobs[4].first->getScale(), 0.7f / 199.0f, 1e-4f);
}

TEST_F(ShowerTest, WashedFoamShrinksAwayWhileTheShowerIsHeld) {
    const Vec2 centre = worldOf(monster);
    // At 0.7 / distance a frame, the blob 40 away loses 0.0175 and needs about 35 frames to use up
    // its scale of 0.6. The one 90 away loses about 0.0078 and needs about 116 frames for 0.9, so
    // it sets the length of the wait.
    foamAt({worldOf(shower).x + 40, centre.y}, 0.6f);
    foamAt({worldOf(shower).x - 90, centre.y - 100}, 0.9f);
    ASSERT_EQ(foamCount(), 2);
    touchBegan(worldOf(shower->head));
    ASSERT_TRUE(shower->isDragging);
    stepSeconds(0.3);
    EXPECT_EQ(foamCount(), 2) << "foam shrinks by 0.7 / distance a frame";
    stepSeconds(2.5);
    EXPECT_EQ(foamCount(), 0);
    touchEnded(worldOf(shower->head));
}

}  // namespace
