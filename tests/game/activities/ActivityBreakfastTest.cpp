// The breakfast on the real stage: its life cycle, the foods dropped one at a time and fed to the
// monster with its teeth darkening, and the toaster's bagels toasted, popped and eaten.

#include "StageFixture.h"

#include <algorithm>
#include <functional>

#include "engine/base/Clock.h"
#include "engine/physics/PhysicsBody.h"
#include "game/day/activities/ActivityBreakfast.h"
#include "game/objects/Food.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Toaster.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// The fixture starts the morning at activity 1 and checks that this is the breakfast, still not
// turned on. Tests that need it running call play() first; the life cycle test turns it on by
// itself to look at the moments in between.
class ActivityBreakfastTest : public StageTest {
protected:
    void SetUp() override {
        startMorning(1);
        breakfast = activityOf<ActivityBreakfast>(Kind::Breakfast);
        ASSERT_EQ(current(), breakfast);
        // A plain copy of the pointer. Unloading clears breakfast->toaster but not this copy, so
        // after an unload only the activity's own member may be asked.
        toaster = breakfast->toaster;
    }

    // One second covers the 0.9 s in which touches do nothing. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void play() {
        turnOnCurrent();
        stepSeconds(1.0);
        ASSERT_TRUE(breakfast->isActive());
    }

    // The one fruit or cupcake out, or null.
    Food* foodOut() const {
        const std::vector<engine::Node*> foods = childrenNamed(breakfast, "food");
        // Two or more foods give null as well as none, so a test using this also notices a food
        // dropped too early.
        return foods.size() == 1 ? static_cast<Food*>(foods.front()) : nullptr;
    }
    // Contains the bagel still waiting in the slot as well as the popped ones.
    std::vector<engine::Node*> bagels() const { return childrenNamed(breakfast, "bagle"); }
    Vec2 toasterCentre() const { return centreOf(toaster->toasterSprite); }
    // A point of the toaster that no popped bagel lying in front of it covers.
    Vec2 toasterTop() const {
        const engine::Size size = toaster->toasterSprite->getContentSize();
        for (float fy : {0.42f, 0.3f, 0.1f, -0.1f, -0.3f}) {
            for (float fx : {0.0f, -0.4f, 0.4f}) {
                const Vec2 p = toasterCentre() + Vec2{fx * size.width, fy * size.height};
                bool covered = false;
                for (engine::Node* b : bagels()) {
                    const auto* bagel = static_cast<Food*>(b);
                    // A bagel counts as covering only while it can be touched, since the waiting
                    // one takes no touch from the toaster. Its reach is taken as a circle of half
                    // the picture's width.
                    covered = covered || (bagel->canTouch && p.distance(worldOf(b)) < 0.5f * b->getContentSize().width);
                }
                if (!covered) return p;
            }
        }
        return toasterCentre();
    }
    // Steps until the monster is idle again (at most 6 s).
    void untilIdle() {
        // 360 frames at 60 a second make the 6 s. Reaching the limit is not reported here; the
        // caller's next check on the monster or the food has to show it.
        for (int i = 0; i < 360 && monster->state != MonsterState::Idle; ++i) stepFrames(1);
    }

    // One toast cycle from a tap: the popped bagel, 2.3 s later (the lever back).
    Food* toast() {
        // Read before the tap, because when this bagel pops the slot is given the next one. With
        // an empty slot the result is null.
        Food* bagel = toaster->waitingBagel.get();
        tap(toasterCentre());
        stepSeconds(2.35);
        return bagel;
    }

    ActivityBreakfast* breakfast = nullptr;
    Toaster* toaster = nullptr;
};

// The steps share one stage and build on each other, so their order and their waits matter: each
// act() moves time on from where the previous step left it. The trace names the step in a failure,
// and a failed ASSERT inside a check ends that check only.
TEST_F(ActivityBreakfastTest, LifeCycle) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Step steps[] = {
        {"load: the table and the toaster below the screen, the fruits shuffled", [] {},
         [&] {
             ASSERT_NE(breakfast->table, nullptr);
             ASSERT_NE(toaster, nullptr);
             EXPECT_EQ(breakfast->table->getPosition(), (Vec2{0.5f * W, -0.8f * H}));
             EXPECT_EQ(PhysicsCategories::of(breakfast->table->getPhysicsBody()), PhysicsCategories::tableEdges);
             EXPECT_EQ(toaster->getName(), "toaster");
             EXPECT_EQ(toaster->getPosition(), (Vec2{0.18f * W, -0.375f * H}));
             EXPECT_EQ(toaster->getLocalZOrder(), 2);
             EXPECT_FALSE(toaster->getPhysicsBody()->isEnabled());
             // A sorted copy shows that each of the eight fruits occurs exactly once, whatever
             // order the shuffle gave.
             std::vector<int> sorted = breakfast->fruitOrder;
             std::sort(sorted.begin(), sorted.end());
             EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
             EXPECT_EQ(breakfast->nextFruit, 0);
             EXPECT_TRUE(childrenNamed(breakfast, "food").empty());
         }},
        {"prepare: the morning sky, no bagel out", [] {},
         [&] {
             EXPECT_EQ(breakfast->skyColor, (engine::Color3B{167, 219, 224}));
             EXPECT_EQ(toaster->bagelsOut, 0);
         }},
        {"turn-on, 0.45 s: the table and the toaster rise, nothing out yet", [&] {
             turnOnCurrent();
             stepSeconds(0.45);
         },
         [&] {
             EXPECT_FALSE(breakfast->isActive());
             EXPECT_TRUE(childrenNamed(breakfast, "food").empty());
             EXPECT_FALSE(toaster->getPhysicsBody()->isEnabled());
         }},
        {"turn-on, 0.55 s: the first food drops, the toaster stands on its body", [&] { stepSeconds(0.1); },
         [&] {
             ASSERT_NE(foodOut(), nullptr);
             EXPECT_TRUE(foodOut()->getPhysicsBody()->isEnabled());
             EXPECT_EQ(foodOut()->getLocalZOrder(), 3);
             EXPECT_EQ(PhysicsCategories::of(foodOut()->getPhysicsBody()), PhysicsCategories::breakfastFood);
             EXPECT_TRUE(toaster->getPhysicsBody()->isEnabled());
             EXPECT_FALSE(breakfast->isActive());
             // At this moment the toaster stands but the activity is not active yet, so the tap
             // must have no effect.
             tap(toasterCentre());
             stepFrames(1);
             EXPECT_FALSE(playedSound("toaster1.mp3")) << "touches in the first 0.9 s do nothing";
         }},
        {"turn-on, 0.95 s: active with a bagel in the slot", [&] { stepSeconds(0.4); },
         [&] {
             EXPECT_TRUE(breakfast->isActive());
             ASSERT_EQ(bagels().size(), 1u);
             Food* bagel = toaster->waitingBagel.get();
             ASSERT_EQ(bagel, bagels().front());
             EXPECT_FALSE(bagel->canTouch);
             EXPECT_FALSE(bagel->getPhysicsBody()->isEnabled());
             EXPECT_EQ(PhysicsCategories::of(bagel->getPhysicsBody()), PhysicsCategories::bagel);
             EXPECT_FALSE(bar->isActive());
         }},
        {"turn-on: the bar 1 s later; the food rests on the table", [&] { stepSeconds(1.0); },
         [&] {
             EXPECT_TRUE(bar->isActive());
             ASSERT_NE(foodOut(), nullptr);
             const float y = worldOf(foodOut()).y;
             // The food's centre has to lie above this height, yet by less than one food height,
             // so it neither sinks into the table nor still hangs in the air.
             const float tableTop = 0.7f * breakfast->table->getContentSize().height;
             EXPECT_GT(y, tableTop) << "the edge box lies centred on the table's picture";
             EXPECT_LT(y, tableTop + foodOut()->getContentSize().height);
         }},
        {"play: the food is eaten and the next one drops", [&] {
             feed(foodOut());
             stepSeconds(2.0);
         },
         [&] {
             // The counter moves on when a food drops, not when it is eaten: the first drop made
             // it 1 and the one after the meal makes it 2.
             EXPECT_EQ(breakfast->nextFruit, 2);
             EXPECT_EQ(childrenNamed(breakfast, "food").size(), 1u);
             // One bite takes 5, 10 and 20 off red, green and blue: 255, 255, 255 becomes 250,
             // 245, 235.
             EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{250, 245, 235}));
         }},
        {"play: a bagel toasted", [&] { toast(); }, [&] { EXPECT_EQ(toaster->bagelsOut, 1); }},
        {"turn-off: next to the brushing", [&] { next(); }, [&] { EXPECT_EQ(stage->currentActivity, 2); }},
        {"reset: foods and bagels gone, the props back below the screen", [&] { stepSeconds(1.05); },
         [&] {
             EXPECT_EQ(breakfast->getPositionY(), Activity::parkedY);
             EXPECT_TRUE(childrenNamed(breakfast, "food").empty());
             EXPECT_TRUE(bagels().empty());
             EXPECT_EQ(breakfast->table->getPosition(), (Vec2{0.5f * W, -0.8f * H}));
             EXPECT_EQ(toaster->getPosition(), (Vec2{0.18f * W, -0.375f * H}));
             EXPECT_FALSE(toaster->getPhysicsBody()->isEnabled());
             EXPECT_EQ(toaster->waitingBagel.get(), nullptr);
             EXPECT_FALSE(toaster->isToasting);
             EXPECT_EQ(breakfast->nextFruit, 0);
         }},
        {"unload: empty", [&] { stage->unloadActivities(); },
         [&] {
             // The activity object can still be read after the unload; its children and its
             // pointer to the toaster are what went.
             EXPECT_TRUE(breakfast->getChildren().empty());
             EXPECT_EQ(breakfast->toaster, nullptr);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        step.check();
    }
}

TEST_F(ActivityBreakfastTest, ABagelIsToastedPoppedAndEaten) {
    play();
    Food* bagel = toaster->waitingBagel.get();
    ASSERT_NE(bagel, nullptr);
    // Kept to check that the lever returns to exactly the place it left.
    const engine::Vec2 lever = toaster->lever->getPosition();

    tap(toasterCentre());
    stepFrames(1);
    EXPECT_EQ(playCount("toaster1.mp3"), 1);
    EXPECT_EQ(monster->followTarget.get(), bagel) << "the monster looks at the bagel from the tap";
    EXPECT_TRUE(toaster->isToasting);
    tap(toasterCentre());
    EXPECT_EQ(playCount("toaster1.mp3"), 1) << "a second tap is claimed and ignored";
    stepSeconds(0.3);
    EXPECT_LT(toaster->lever->getPositionY(), lever.y) << "the lever is down";

    stepSeconds(1.95);  // 2.25 s from the tap: popped
    EXPECT_TRUE(playedSound("toaster2.mp3"));
    EXPECT_TRUE(bagel->getPhysicsBody()->isEnabled());
    // Read just after the pop, before gravity has turned the upward flight round.
    const Vec2 v = bagel->getPhysicsBody()->getVelocity();
    EXPECT_GT(v.x, 0) << "up and to the right";
    EXPECT_GT(v.y, 0);
    EXPECT_EQ(toaster->bagelsOut, 1);
    ASSERT_NE(toaster->waitingBagel.get(), nullptr);
    EXPECT_NE(toaster->waitingBagel.get(), bagel) << "the next bagel waits in the slot";
    EXPECT_FALSE(bagel->canTouch) << "not grabbed in the first 0.5 s";
    // This brings the time since the tap to about 2.35 s, when the lever is back and a new tap
    // would count.
    stepSeconds(0.1);
    EXPECT_FALSE(toaster->isToasting);
    EXPECT_EQ(toaster->lever->getPosition(), lever);

    // About 0.6 s after the pop, just past the half second in which the bagel cannot be grabbed.
    stepSeconds(0.5);
    EXPECT_TRUE(bagel->canTouch);
    EXPECT_EQ(bagel->getLocalZOrder(), 3);
    stepSeconds(2.0);  // it lands

    // An eaten bagel may be destroyed, and a plain pointer could not tell. The weak reference
    // becomes null in that case, and the check below asks for the parent only while the bagel
    // still lives.
    const engine::WeakRef<Food> watched(bagel);
    feed(bagel);
    EXPECT_EQ(monster->state, MonsterState::Eating);
    stepSeconds(0.6);
    EXPECT_TRUE(!watched.get() || !watched->getParent()) << "eaten";
    EXPECT_EQ(toaster->bagelsOut, 0);
    EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{250, 245, 235}));
    EXPECT_EQ(bagels().size(), 1u) << "only the waiting one";
}

TEST_F(ActivityBreakfastTest, FourBagelsOutAndTheFifthTapWaitsForOneToBeEaten) {
    play();
    std::vector<Food*> popped;
    for (int i = 0; i < 4; ++i) {
        Food* bagel = toaster->waitingBagel.get();
        ASSERT_NE(bagel, nullptr) << i;
        // Popped bagels can come to rest in front of the toaster and would take the tap, so the
        // point is chosen afresh on every round.
        tap(toasterTop());
        stepSeconds(2.25);
        const Vec2 v = bagel->getPhysicsBody()->getVelocity();
        EXPECT_TRUE(v.x > 0 && v.y > 0) << "bagel " << i << " flies up and to the right";
        // Completes the 2.35 s of a cycle; a tap before that would meet a toaster still toasting
        // and be ignored.
        stepSeconds(0.1);
        popped.push_back(bagel);
    }
    EXPECT_EQ(toaster->bagelsOut, 4);
    // With four bagels out no fifth is prepared, so the slot stays empty until one is eaten.
    EXPECT_EQ(toaster->waitingBagel.get(), nullptr);
    // Forgets the four earlier cycles; otherwise the toaster's sound would count as already
    // played.
    audio.clear();
    tap(toasterTop());
    stepSeconds(2.5);
    EXPECT_FALSE(playedSound("toaster1.mp3")) << "the fifth tap does nothing";

    stepSeconds(2.0);
    feed(popped.front());
    stepSeconds(0.6);
    EXPECT_EQ(toaster->bagelsOut, 3);
    ASSERT_NE(toaster->waitingBagel.get(), nullptr) << "eating one lets the toaster prepare the next";
    stepSeconds(2.0);
    tap(toasterTop());
    stepFrames(1);
    EXPECT_TRUE(playedSound("toaster1.mp3"));
}

TEST_F(ActivityBreakfastTest, TheMonsterLooksAtTheBagelForFiveSecondsFromTheTap) {
    play();
    Food* bagel = toaster->waitingBagel.get();
    tap(toasterTop());
    // The waits bracket the five seconds: still looking at 4.9 s, no longer at 5.1 s. They count
    // from the tap, so the pop in between must not start them again.
    stepSeconds(4.9);
    EXPECT_EQ(monster->followTarget.get(), bagel);
    stepSeconds(0.2);
    EXPECT_EQ(monster->followTarget.get(), nullptr);
}

TEST_F(ActivityBreakfastTest, ATapWithNoBagelInTheSlotIsIgnored) {
    play();
    // Resetting the toaster and removing the bagels empties the slot while the activity itself
    // stays active. bagels() returns a list of its own, so removing children does not disturb the
    // loop.
    toaster->reset();
    for (engine::Node* bagel : bagels()) bagel->removeFromParent();
    tap(toasterCentre());
    stepSeconds(2.5);
    EXPECT_FALSE(playedSound("toaster1.mp3"));
    EXPECT_FALSE(toaster->isToasting);
    EXPECT_EQ(toaster->bagelsOut, 0);
}

TEST_F(ActivityBreakfastTest, EightFruitsThenTheCupcakeEatenWithTheTeethDarkening) {
    play();
    stepSeconds(1.0);
    // Remembered by pointer: the tenth food must use the very same frame object as the first.
    engine::SpriteFrame* firstFrame = foodOut()->getSpriteFrame();
    engine::Color3B teeth{255, 255, 255};
    for (int bite = 1; bite <= 9; ++bite) {
        SCOPED_TRACE(bite);
        // The bite before may still be playing, and the mouth is expected to open for a touch only
        // from the idle state.
        untilIdle();
        Food* food = foodOut();
        ASSERT_NE(food, nullptr);
        EXPECT_EQ(food->isTreat, bite == 9) << "the ninth food is the cupcake";
        touchBegan(worldOf(food));
        stepFrames(1);
        EXPECT_EQ(monster->state, MonsterState::MouthOpen);
        // Cancelled so that this first grab only shows the mouth opening; the food stays and
        // feed() then does the real bite.
        touchCancelled(worldOf(food));
        untilIdle();
        feed(food);
        EXPECT_EQ(monster->state, MonsterState::Eating);
        stepSeconds(0.6);
        // The same step for each bite, held at a lowest value per channel. Blue reaches its limit
        // first: seven bites leave 115, and the eighth would give 95 but stops at 108. After nine,
        // red is 210 and green 165, both still above theirs.
        teeth = engine::Color3B{static_cast<uint8_t>(std::max(teeth.r - 5, 162)),
                                static_cast<uint8_t>(std::max(teeth.g - 10, 155)),
                                static_cast<uint8_t>(std::max(teeth.b - 20, 108))};
        EXPECT_EQ(monster->mouth->teethColor, teeth);
        untilIdle();
        stepSeconds(1.0);
    }
    ASSERT_NE(foodOut(), nullptr);
    EXPECT_FALSE(foodOut()->isTreat);
    EXPECT_EQ(foodOut()->getSpriteFrame(), firstFrame) << "the tenth is the first fruit of the same order";
    EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{210, 165, 108}));
}

TEST_F(ActivityBreakfastTest, AFoodLetGoAwayFromTheMouthStaysAndDisappointsTheMonster) {
    play();
    stepSeconds(1.0);
    Food* food = foodOut();
    carry(food, Vec2{0.7f * W, 0.5f * H});
    stepSeconds(2.0);
    EXPECT_EQ(food->getParent(), breakfast);
    // Still 1 from the first drop: only eating brings the next food, not letting one go.
    EXPECT_EQ(breakfast->nextFruit, 1) << "no new food";
    EXPECT_EQ(childrenNamed(breakfast, "food").size(), 1u);
}

TEST_F(ActivityBreakfastTest, ComingBackRestartsTheSameOrderAndANewMorningShufflesAgain) {
    // A copy, since loading a new morning replaces the activity's own list.
    const std::vector<int> order = breakfast->fruitOrder;
    play();
    stepSeconds(1.5);
    feed(foodOut());
    stepSeconds(3.0);
    next();
    stepSeconds(2.1);
    back();
    stepSeconds(1.1);
    ASSERT_EQ(current(), breakfast);
    stepSeconds(1.0);
    EXPECT_EQ(breakfast->fruitOrder, order);
    // Without the reset in between it would have gone on from 2. It starts at 0 again, and the
    // drop on coming back makes it 1.
    EXPECT_EQ(breakfast->nextFruit, 1) << "the first fruit again";

    // A new morning loads a new order (a shuffle may repeat one; eight tries never all do).
    bool changed = false;
    for (int i = 0; i < 8 && !changed; ++i) {
        // The shuffle is seeded from the clock's ticks: another morning, another moment.
        engine::useVirtualClock([i] { return 3600.0 * (i + 1); });
        stage->unloadActivities();
        stage->loadMorningActivities();
        changed = breakfast->fruitOrder != order;
    }
    // Takes the function out again before the test ends, so the fixed time does not reach whatever
    // runs next.
    engine::useVirtualClock(nullptr);
    EXPECT_TRUE(changed);
}

}  // namespace
