// The bath on the real stage: the monster soaped and showered, the foam leaving with the bath, the
// floating toy, the shower's hose and the pictures of the bath.

#include "EveningFixture.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/day/activities/ActivityBathtub.h"
#include "game/foundation/effects/WaterNode.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Bubble.h"
#include "game/objects/Shower.h"
#include "game/objects/Soap.h"
#include "game/objects/WaterToy.h"

using namespace eveningtest;
using engine::Vec2;

namespace {

// The fixture opens a school day's evening and enters the bath before each test, so a test body
// starts with the activity already active. The tests then act through screen touches and stepped
// time, and read the result back from the props, the monster's body and the log of played sounds.
class ActivityBathtubTest : public EveningTest {
protected:
    void SetUp() override {
        startEvening(static_cast<int>(DayType::School), withView());
        bath = stage->bathtubActivity;
        ASSERT_NE(bath, nullptr);
        if (withView()) addSky(bath->skyColor);
        ASSERT_EQ(enter(Activity::Bathtub), bath);
        ASSERT_TRUE(bath->isActive());
    }
    // SetUp() asks this before it starts the evening. GoogleTest runs SetUp() after construction,
    // so a derived fixture's override is already in force there.
    virtual bool withView() const { return false; }

    int foamCount() const {
        int n = 0;
        // The comparison adds 0 or 1. Only direct children of the monster's body count, which is
        // where addFoam() puts its foam.
        for (const engine::Node* child : monster->body->getChildren()) n += child->getName() == Soap::foamName;
        return n;
    }

    // The soap rubbed over the monster's body, a frame between moves.
    void soapTheMonster() {
        const Vec2 soapAt = worldOf(bath->soap);
        touchBegan(soapAt);
        const Vec2 centre = worldOf(monster);
        // Three rows climb the body from 250 to 20 points below its centre, the first left to
        // right, the second back, the third left to right again.
        const std::vector<Vec2> path{{centre.x - 150, centre.y - 250}, {centre.x + 150, centre.y - 250},
                                     {centre.x + 180, centre.y - 120}, {centre.x - 180, centre.y - 120},
                                     {centre.x - 120, centre.y - 20},  {centre.x + 120, centre.y - 20}};
        for (const Vec2& p : path) {
            for (int k = 0; k < 4; ++k) {
                // Each corner gets four moves drifting by (10, 6), the last one at (30, 18) from
                // it. That makes 24 moves and 48 frames of rubbing in all.
                touchMoved(p + Vec2{static_cast<float>(k) * 10, static_cast<float>(k) * 6});
                stepFrames(2);
            }
        }
        touchEnded(path.back());
        stepFrames(1);
    }

    // Points on screen where the visible shower head is.
    Vec2 showerHead() const { return worldOf(bath->shower->head) + Vec2{0, -20}; }

    ActivityBathtub* bath = nullptr;
};

TEST_F(ActivityBathtubTest, TheSoapFoamsTheMonsterAndTheShowerWashesItOff) {
    soapTheMonster();
    const int foamed = foamCount();
    EXPECT_GE(foamed, 10);
    EXPECT_GE(playCount("soap.mp3"), 1);
    // The sound has to end by itself shortly after the release; by 0.8 s the soap must also be
    // back within 2 points of its home.
    stepSeconds(0.3);
    EXPECT_FALSE(isPlaying("soap.mp3"));
    stepSeconds(0.5);
    EXPECT_NEAR(bath->soap->getPositionX(), bath->soap->homePosition.x, 2);

    // The shower held and swung over the monster, left and right.
    const Vec2 head = showerHead();
    touchBegan(head);
    EXPECT_TRUE(bath->shower->isDragging);
    EXPECT_EQ(playCount("shower.mp3"), 1);
    const float x = worldOf(monster).x;
    // A sweep stops at five places for half a second each, so four sweeps last 10 s at most. The
    // loop ends early once no foam is left, and the check after it fails if some survives.
    for (int sweep = 0; sweep < 4 && foamCount() > 0; ++sweep) {
        for (float dx : {-250.0f, -120.0f, 0.0f, 120.0f, 250.0f}) {
            touchMoved({x + dx, head.y});
            stepSeconds(0.5);
        }
    }
    EXPECT_EQ(foamCount(), 0);
    touchEnded({x, head.y});
    stepFrames(1);
    EXPECT_FALSE(isPlaying("shower.mp3"));
    EXPECT_FALSE(bath->shower->isDragging);
}

TEST_F(ActivityBathtubTest, FoamRightUnderTheShowerIsWashedAtOnce) {
    // addFoam() is handed a point in the space of the soap's parent, so the monster's world
    // position is converted first.
    bath->soap->addFoam(bath->soap->getParent()->convertToNodeSpace(worldOf(monster)));
    ASSERT_EQ(foamCount(), 1);
    engine::Node* foam = monster->body->getChildByName(Soap::foamName);
    // The foam exactly under the shower: its distance is zero.
    const Vec2 under = monster->body->convertToWorldSpace(foam->getPosition());
    // Only x is set and the shower keeps its height, so the distance that becomes zero is the
    // horizontal one.
    bath->shower->setPositionX(bath->shower->getParent()->convertToNodeSpace(under).x);
    // Called directly, with no drag and no time stepped: a single call has to remove the foam.
    bath->shower->wash();
    EXPECT_EQ(foamCount(), 0);
}

TEST_F(ActivityBathtubTest, TheSoapWaitsForAnotherPropsDrag) {
    // Touch ids 1 and 2 stand for two fingers. The first holds the shower and with it the dragging
    // lock, so the second finger's press on the soap must start no drag and rub no foam.
    touchBegan(showerHead(), 1);
    ASSERT_TRUE(bath->shower->isDragging);
    const Vec2 soapAt = worldOf(bath->soap);
    touchBegan(soapAt, 2);
    touchMoved(worldOf(monster), 2);
    stepFrames(2);
    EXPECT_EQ(foamCount(), 0);
    EXPECT_FALSE(bath->soap->isDragging);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(bath->shower));
    touchEnded(worldOf(monster), 2);
    touchEnded(showerHead(), 1);
    // Checked after both fingers are up: the refused soap must not leave the lock set either.
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(ActivityBathtubTest, FoamLeavesWithTheBathAndLeftoversGoAtPrepare) {
    soapTheMonster();
    ASSERT_GT(foamCount(), 0);
    stage->moveToNextActivity();
    // The two waits bracket the delay: at 0.7 s the foam is still whole, and by 1.9 s it must be
    // gone.
    stepSeconds(0.7);
    EXPECT_GT(foamCount(), 0) << "the foam waits 0.8 s before it leaves";
    stepSeconds(1.2);
    EXPECT_EQ(foamCount(), 0);

    // Foam added after the bath was left is not covered by the leaving just tested, so only
    // prepare() can clear it.
    bath->soap->addFoam(bath->soap->getPosition());
    ASSERT_EQ(foamCount(), 1);
    bath->prepare();
    EXPECT_EQ(foamCount(), 0);
}

TEST_F(ActivityBathtubTest, TheToyFloatsAtTheWaterLineAndSplashesOncePerEntry) {
    WaterToy* toy = bath->waterToy.get();
    ASSERT_NE(toy, nullptr);
    stepSeconds(4);
    EXPECT_NEAR(toy->getPositionY(), 0.245f * H, 45) << "floating at the line";
    EXPECT_EQ(playCount("splash.mp3"), 0) << "a new toy stays silent until it has been above the line";

    // Dropped from high above: it enters the water no faster than 200 points a second.
    toy->setPosition(0.25f * W, 0.8f * H);
    // The drop starts from rest, so the speed at the water comes from the fall alone.
    toy->getPhysicsBody()->setVelocity({});
    float slowest = 0;
    bool entered = false;
    for (int frame = 0; frame < 240; ++frame) {
        stepFrames(1);
        if (toy->getPositionY() < toy->waterLevel * H) {
            // Falling is negative y, so the minimum keeps the fastest descent. `entered` is set
            // after this test, which leaves out the first frame below the line and samples from
            // the second one on.
            if (entered) slowest = std::min(slowest, toy->getPhysicsBody()->getVelocity().y);
            entered = true;
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_GE(slowest, -200.5f);
    EXPECT_EQ(playCount("splash.mp3"), 1);
    EXPECT_NEAR(toy->getPositionY(), 0.245f * H, 45);
}

TEST_F(ActivityBathtubTest, AToyThrownOffTheScreenIsReplacedAndTheResetPutsTheNewOneBack) {
    WaterToy* first = bath->waterToy.get();
    ASSERT_NE(first, nullptr);
    // Copied now because the old toy is expected to be destroyed before the index is compared.
    const int index = first->toyIndex;
    first->setPosition(-400, 0.3f * H);
    stepFrames(2);
    stepSeconds(1.2);
    WaterToy* next = nullptr;
    // The replacement is looked up among the children, as bath->waterToy does not point to it
    // until reset() takes it over.
    for (engine::Node* child : bath->getChildren()) {
        if (auto* toy = dynamic_cast<WaterToy*>(child)) next = toy;
    }
    ASSERT_NE(next, nullptr);
    // The index runs from 1 to 3 and wraps: 1 gives 2, 2 gives 3, 3 gives 1.
    EXPECT_EQ(next->toyIndex, index % 3 + 1);
    EXPECT_EQ(bath->waterToy.get(), nullptr) << "the old toy is gone";

    // Moved and turned so that reset() has both a position and a rotation to restore.
    next->setPosition(1500, 600);
    next->setRotation(30);
    bath->reset();
    EXPECT_EQ(bath->waterToy.get(), next);
    EXPECT_EQ(next->getPosition(), (Vec2{0.25f * W, 0.25f * H}));
    EXPECT_EQ(next->getRotation(), 0);
}

TEST_F(ActivityBathtubTest, AResetWithNoToyLeftGivesTheBathANewOne) {
    WaterToy* toy = bath->waterToy.get();
    ASSERT_NE(toy, nullptr);
    // `toy` may be destroyed by this call and is not used again below.
    toy->removeFromParent();
    bath->reset();
    ASSERT_NE(bath->waterToy.get(), nullptr);
    EXPECT_EQ(bath->waterToy->getParent(), bath);
    EXPECT_TRUE(log.contains("no water toy"));
}

TEST_F(ActivityBathtubTest, TheShowerComesDownOnItsJointAndItsRopeDrawsNothing) {
    // The anchor rests half a screen height above the top edge, so only the hanging head comes
    // into view, between 0.6 and 1 screen heights.
    EXPECT_NEAR(worldOf(bath->showerAnchor).y, 1.5f * H, 1) << "the anchor has come down";
    const Vec2 head = worldOf(bath->shower->head);
    EXPECT_LT(head.y, H) << "the shower head hangs in view";
    EXPECT_GT(head.y, 0.6f * H);
    stepSeconds(2);
    ASSERT_NE(bath->ropeBatch, nullptr);
    EXPECT_EQ(bath->ropeBatch->getChildrenCount(), 0u);

    // Off with the next step: the shower goes back up out of view.
    stage->moveToNextActivity();
    stepSeconds(0.6);
    EXPECT_GT(worldOf(bath->shower->head).y, H);
}

TEST_F(ActivityBathtubTest, BubblesRiseAndPopWhenTapped) {
    Bubble* bubble = bath->bubbles[0];
    const Vec2 at = worldOf(bubble);
    tap(at);
    EXPECT_EQ(bubble->getOpacity(), 0);
    // rfind with position 0 is a prefix test, so whichever numbered variant of the pop sound was
    // played is accepted.
    EXPECT_TRUE(
        std::any_of(played.begin(), played.end(), [](const std::string& f) { return f.rfind("bubble_0", 0) == 0; }));
    stepSeconds(1.1);
    EXPECT_EQ(bubble->getOpacity(), Bubble::risingOpacity);
    EXPECT_LT(bubble->getPositionY(), 0.3f * H) << "it starts again near the bottom";
}

TEST_F(ActivityBathtubTest, DrawsOnlyFramesOfTheEveningSheets) {
    stepSeconds(1);
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // names of the missing frames.
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

class ActivityBathtubProfileTest : public EveningProfileTest {};

TEST_P(ActivityBathtubProfileTest, TheBathHasItsPicturesAndFoams) {
    ActivityBathtub* bath = stage->bathtubActivity;
    ASSERT_EQ(enter(Activity::Bathtub), bath);
    // The offset is a tenth of the canvas height, so it fits the smaller canvas too, where the
    // fixed distances of soapTheMonster() would not scale.
    const Vec2 belly = worldOf(monster) + Vec2{0, -0.1f * CustomGlobals::canvasSize.height};
    touchBegan(worldOf(bath->soap));
    for (int k = 0; k < 6; ++k) {
        touchMoved(belly + Vec2{8.0f * static_cast<float>(k), 0});
        stepFrames(2);
    }
    touchEnded(belly);
    EXPECT_NE(monster->body->getChildByName(Soap::foamName), nullptr);
    stepSeconds(2);
    WaterToy* toy = bath->waterToy.get();
    ASSERT_NE(toy, nullptr);
    // Afloat: just under the water line (its buoyancy is reckoned in points, so on the small
    // canvas it floats a little deeper).
    EXPECT_GT(toy->getPositionY(), 0.15f * CustomGlobals::canvasSize.height);
    EXPECT_LT(toy->getPositionY(), 0.27f * CustomGlobals::canvasSize.height);
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryDay, ActivityBathtubProfileTest, everyDayAndProfile(), dayAndProfileName);

// The same set-up and helpers with the view switched on, which the screenshots need.
class ActivityBathtubShotsTest : public ActivityBathtubTest {
protected:
    bool withView() const override { return true; }
};

TEST_F(ActivityBathtubShotsTest, TheMonsterSoapedAndShowered) {
    ASSERT_NE(app->getRenderer(), nullptr);
    soapTheMonster();
    ASSERT_GT(foamCount(), 5);
    EXPECT_TRUE(shoot("bath_soaped"));
    const Vec2 head = showerHead();
    touchBegan(head);
    const float x = worldOf(monster).x;
    touchMoved({x - 120, head.y});
    stepSeconds(0.6);
    EXPECT_TRUE(shoot("bath_shower"));
    touchEnded({x - 120, head.y});
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

}  // namespace
