// Lunch: the conveyor carries each day kind's dishes in a shuffled order that cycles; a dish taken
// off the belt and let go in the monster's mouth is eaten and replaced at the end of the line; a
// dish that leaves the screen is replaced too, placed after the last dish still on the belt.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "StageFixture.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityCafeteria.h"
#include "game/objects/CafeteriaFood.h"
#include "game/objects/WaterCup.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Every test sets lunch before using the helpers, because dishes() and dishOnScreen() read it
// unchecked.
class CafeteriaTest : public StageTest {
protected:
    // Keeps the activity in lunch as well as returning it. The scale is fixed at full size here,
    // so the test of the reduced art starts its stage by hand.
    ActivityCafeteria* startLunch(DayType day = DayType::School, bool withView = false) {
        startStage(day, 1.0f, withView);
        lunch = static_cast<ActivityCafeteria*>(startActivity(Activity::Cafeteria));
        return lunch;
    }

    // Gathers the dishes afresh on each call, in child order, which MenuTest reads as belt order.
    // The raw pointers may dangle once frames are stepped and a dish is swept away, so collect
    // them again after stepping.
    std::vector<CafeteriaFood*> dishes() const {
        std::vector<CafeteriaFood*> found;
        for (engine::Node* child : lunch->getChildren())
            if (child->getName() == "food") found.push_back(static_cast<CafeteriaFood*>(child));
        return found;
    }

    // The picture a dish shows, by its frame.
    static std::string frameOf(const CafeteriaFood* dish, const std::set<std::string>& candidates) {
        // Frames are compared by address, so a match means the dish shows the very frame held by
        // the cache under that name.
        for (const std::string& name : candidates)
            if (dish->getSpriteFrame() == engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) return name;
        // A picture outside the candidates yields a name no menu contains, so it surfaces as a
        // mismatch in the comparison of cycles.
        return "?";
    }

    // A dish well inside the screen, on the belt.
    CafeteriaFood* dishOnScreen() const {
        // A dish riding the belt has its physics body disabled, which tells it from one that was
        // taken off. The belt covers 0.2 W per second, so the left margin of 0.2 W gives a test at
        // least one second before the dish's position reaches the edge.
        for (CafeteriaFood* dish : dishes()) {
            const Vec2 at = worldOf(dish);
            if (at.x > 0.2f * W && at.x < 0.6f * W && !dish->getPhysicsBody()->isEnabled()) return dish;
        }
        return nullptr;
    }

    // Takes the dish at its middle and carries it to the point, holding it there.
    void carry(CafeteriaFood* dish, Vec2 to, int id = 0) {
        const Vec2 from = dish->centreInWorld();
        touchBegan(from, id);
        // One frame passes after each thirtieth of the way, so the stage sees a steady drag and
        // not a single jump.
        for (int i = 1; i <= 30; ++i) {
            touchMoved(Vec2::lerp(from, to, i / 30.0f), id);
            stepFrames(1);
        }
        // The finger stays down when this returns. The caller decides when to let go with
        // touchEnded, usually at the dish's centre at that moment.
        stepFrames(40);
    }

    ActivityCafeteria* lunch = nullptr;
};

// A name may stand more than once in dishes, as bread and sushi do for School; each row counts as
// its own place in the cycle.
struct MenuCase {
    const char* name;
    DayType day;
    std::vector<std::string> dishes;  // one cycle, each row once
};

class MenuTest : public CafeteriaTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, TheBeltCyclesThroughTheDayKindsDishes) {
    const MenuCase& c = GetParam();
    startLunch(c.day);
    // The set serves only to look up frames and folds repeats together: the 16 School rows give 14
    // names. Counts are therefore taken from c.dishes.
    const std::set<std::string> names(c.dishes.begin(), c.dishes.end());
    ASSERT_EQ(lunch->foodOrder.size(), c.dishes.size());

    // Collects two whole cycles. For School that is 32 pictures, ten from the belt as laid out and
    // 22 from further addFood calls, which continue the same order.
    std::vector<std::string> shown;
    for (CafeteriaFood* dish : dishes()) shown.push_back(frameOf(dish, names));
    ASSERT_EQ(shown.size(), 10u) << "ten dishes are laid out";
    // The rest of the cycle, then the start of the next one.
    for (size_t k = 10; k < 2 * c.dishes.size(); ++k) shown.push_back(frameOf(lunch->addFood(nullptr, 0, 0), names));

    // The sorting works on a copy, because the comparison of the two cycles below needs shown in
    // the order of serving. Sorting both sides keeps repeats, so a dish served twice in place of
    // another fails.
    std::vector<std::string> firstCycle(shown.begin(), shown.begin() + static_cast<long>(c.dishes.size()));
    std::vector<std::string> expected = c.dishes;
    std::sort(firstCycle.begin(), firstCycle.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(firstCycle, expected) << "every dish of the day kind once per cycle";
    // Entry k is compared with the entry one cycle later; for Farm, entries 0 to 11 against 12 to
    // 23.
    EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + static_cast<long>(c.dishes.size()),
                           shown.begin() + static_cast<long>(c.dishes.size())))
        << "the next cycle keeps the shuffled order";

    // Neighbours on the belt keep at least 0.1 W between them, all at the same height.
    const std::vector<CafeteriaFood*> laid = dishes();
    // The list was collected after the addFood calls above, so the loop stops at the ten dishes
    // laid out at the start.
    for (size_t k = 1; k < 10; ++k) {
        // The gap runs from the right edge of one box to the left edge of the next, so it holds
        // whatever the widths of the pictures. One unit is allowed for rounding.
        EXPECT_GE(laid[k]->getBoundingBox().getMinX() - laid[k - 1]->getBoundingBox().getMaxX(), 0.1f * W - 1);
        EXPECT_FLOAT_EQ(laid[k]->getPositionY(), laid[0]->getPositionY());
    }
    EXPECT_NEAR(laid[0]->getPositionY(), 0.05f * H, 1) << "the dishes ride on the belt";
}

INSTANTIATE_TEST_SUITE_P(
    DayKinds, MenuTest,
    ::testing::Values(
        MenuCase{"School", DayType::School,
                 {"lunch_apple.png", "lunch_bread.png", "lunch_rice.png", "lunch_bread.png", "lunch_fish.png",
                  "lunch_cheese.png", "lunch_sandwich.png", "lunch_veg3.png", "lunch_corn.png", "lunch_sushi.png",
                  "lunch_sushi.png", "lunch_onigiri.png", "lunch_hamburger.png", "lunch_pizza.png",
                  "lunch_tacos.png", "lunch_veg2.png"}},
        MenuCase{"Farm", DayType::Farm,
                 {"lunch_aubergine.png", "lunch_breadjam.png", "lunch_broccoli.png", "lunch_cake.png",
                  "lunch_carrot.png", "lunch_chesnut.png", "lunch_cookie.png", "lunch_garlic.png",
                  "lunch_mushroom.png", "lunch_pepper.png", "lunch_pumpkin.png", "lunch_tomato.png"}},
        MenuCase{"Museum", DayType::Museum,
                 {"lunch_curry.png", "lunch_icecream.png", "lunch_lasagna.png", "lunch_macaron.png",
                  "lunch_octopus.png", "lunch_onigini.png", "lunch_pizza.png", "lunch_ravioli.png",
                  "lunch_rice.png", "lunch_steak.png", "lunch_sushi.png", "lunch_tacos.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CafeteriaTest, TheBeltRunsLeftAndTheTablesTakeTurns) {
    startLunch();
    CafeteriaFood* dish = dishOnScreen();
    ASSERT_NE(dish, nullptr);
    const float x = dish->getPositionX();
    const float tableX = lunch->firstTable->getPositionX();
    stepSeconds(1.0);
    EXPECT_NEAR(dish->getPositionX(), x - 0.2f * W, 4) << "one canvas width per 5 s";
    EXPECT_NEAR(lunch->firstTable->getPositionX(), tableX - 0.2f * W, 4);
    // The tables pass each other in turn, so either may be in front; only their distance, one
    // canvas width, is fixed.
    EXPECT_NEAR(std::fabs(lunch->secondTable->getPositionX() - lunch->firstTable->getPositionX()), W, 4);
}

TEST_F(CafeteriaTest, ADishTakenOffTheBeltIsEatenAndReplaced) {
    startLunch();
    CafeteriaFood* dish = dishOnScreen();
    ASSERT_NE(dish, nullptr);
    // The weak reference turns null when the dish is destroyed, so it can still be asked after the
    // plain pointer has become invalid.
    const engine::WeakRef<CafeteriaFood> eaten(dish);
    const size_t before = dishes().size();
    const engine::Color3B teeth = monster->mouth->teethColor;

    carry(dish, mouthCentre());
    EXPECT_EQ(monster->state, MonsterState::MouthOpen);
    EXPECT_EQ(monster->followTarget.get(), dish);
    const Vec2 held = dish->centreInWorld();
    stepSeconds(1.0);
    // Within this second the belt would have moved the dish by 0.2 W, far more than the 30 units
    // allowed.
    EXPECT_LT(held.distance(dish->centreInWorld()), 30) << "the belt no longer carries a held dish";

    touchEnded(dish->centreInWorld());
    // The plain pointer is read only in the frame right after the release; after the longer wait
    // below, only the weak reference is used.
    stepFrames(1);
    EXPECT_TRUE(dish->isEaten);
    EXPECT_EQ(monster->state, MonsterState::Eating);
    stepSeconds(0.6);
    EXPECT_EQ(eaten.get(), nullptr) << "the parked dish was swept away";
    EXPECT_EQ(dishes().size(), before) << "and replaced";
    EXPECT_LT(monster->mouth->teethColor.b, teeth.b) << "one bite darker";
    const CafeteriaFood* last = lunch->lastFood.get();
    ASSERT_NE(last, nullptr);
    // The newest dish has to be the rightmost one, since lastFood marks the end of the line.
    for (const CafeteriaFood* other : dishes()) EXPECT_LE(other->getPositionX(), last->getPositionX());
    EXPECT_NEAR(last->getPositionY(), 0.05f * H, 1) << "the replacement rides on the belt";
}

TEST_F(CafeteriaTest, ADishLetGoBesideTheMouthFallsAndIsReplaced) {
    startLunch();
    CafeteriaFood* dish = dishOnScreen();
    ASSERT_NE(dish, nullptr);
    const engine::WeakRef<CafeteriaFood> dropped(dish);
    carry(dish, mouthCentre() + Vec2{500, 0});
    touchEnded(dish->centreInWorld());
    stepFrames(1);
    EXPECT_FALSE(dish->isEaten);
    EXPECT_EQ(monster->state, MonsterState::Idle) << "the mouth closed";
    stepSeconds(0.15);
    EXPECT_TRUE(playedSound("disappointment1.mp3") || playedSound("disappointment2.mp3"));
    stepSeconds(2.0);
    EXPECT_EQ(dropped.get(), nullptr) << "it fell off the screen and was swept away";
    EXPECT_EQ(dishes().size(), 10u);
}

TEST_F(CafeteriaTest, TheReplacementOfTheLastDishGoesAfterTheLastOneStillOnTheBelt) {
    startLunch();
    CafeteriaFood* last = lunch->lastFood.get();
    ASSERT_NE(last, nullptr);
    std::vector<CafeteriaFood*> others = dishes();
    others.erase(std::find(others.begin(), others.end(), last));
    // Measured before the dish falls. The belt only moves the others further left, so a
    // replacement beyond this mark is also beyond where they are now.
    float rightmost = 0;
    for (CafeteriaFood* dish : others) rightmost = std::max(rightmost, dish->getPositionX());
    // The last dish falls away, as a dropped or eaten one would.
    last->setPositionY(-0.5f * H);
    stepFrames(2);
    CafeteriaFood* replacement = lunch->lastFood.get();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, last);
    EXPECT_GT(replacement->getPositionX(), rightmost);
    EXPECT_NEAR(replacement->getPositionY(), 0.05f * H, 1) << "on the belt, not where the fallen dish was";
    stepFrames(5);
    // A replacement set at the fallen dish's height would itself be off the screen and be replaced
    // again. The same pointer after five frames rules that out.
    EXPECT_EQ(lunch->lastFood.get(), replacement) << "it is not swept away at once";
    EXPECT_EQ(dishes().size(), 10u);
}

TEST_F(CafeteriaTest, TurningOffSinksTheBeltAndResetClearsIt) {
    startLunch();
    // The height is read before the belt sinks, as the check below measures the drop of 0.8 H from
    // it.
    const float tableY = lunch->firstTable->getPositionY();
    lunch->deactivate();
    lunch->turnOff();
    stepSeconds(0.6);
    EXPECT_NEAR(lunch->firstTable->getPositionY(), tableY - 0.8f * H, 1);
    for (CafeteriaFood* dish : dishes()) EXPECT_LT(dish->getPositionY(), 0);
    lunch->reset();
    EXPECT_TRUE(dishes().empty());
    // With centres at 0.5 W and 1.5 W the first table fills the screen and the second waits
    // directly to its right.
    EXPECT_FLOAT_EQ(lunch->firstTable->getPositionX(), 0.5f * W);
    EXPECT_FLOAT_EQ(lunch->secondTable->getPositionX(), 1.5f * W);

    // Back again the same afternoon: the same first dishes in the same order.
    const std::vector<int> order = lunch->foodOrder;
    lunch->prepare();
    EXPECT_EQ(lunch->foodOrder, order);
    // Ten dishes were laid out from the start of the order. Had the index carried on from the
    // first visit, it would not stand at 10.
    EXPECT_EQ(lunch->foodOrderIndex, 10u);
}

TEST_F(CafeteriaTest, InTheReducedArtTheDishesRideAndAreEatenAlike) {
    // W and H follow the scale, so the fractions used by the helpers hold on this stage too.
    startStage(DayType::School, 0.5f);
    lunch = static_cast<ActivityCafeteria*>(startActivity(Activity::Cafeteria));
    ASSERT_EQ(W, 960);
    for (CafeteriaFood* dish : dishes()) {
        EXPECT_NEAR(dish->getPositionY(), 0.05f * H, 1);
        // The outline lies on the half-size picture.
        for (const engine::PhysicsShape* shape : dish->getPhysicsBody()->getShapes())
            for (const Vec2& p : shape->getPoints()) {
                // The points are measured from the picture's centre, so half its size is the
                // limit. An outline left at full size would reach about twice as far.
                EXPECT_LE(std::fabs(p.x), dish->getContentSize().width / 2 + 1);
                EXPECT_LE(std::fabs(p.y), dish->getContentSize().height / 2 + 1);
            }
    }
    CafeteriaFood* dish = dishOnScreen();
    ASSERT_NE(dish, nullptr);
    carry(dish, mouthCentre());
    touchEnded(dish->centreInWorld());
    stepFrames(1);
    EXPECT_TRUE(dish->isEaten);
}

TEST_F(CafeteriaTest, ShotsOfTheConveyorOnEachDayKind) {
    // Each day kind needs a fresh stage, so TearDown is called by hand. The framework calls it
    // once more after the last round, so it must stand two calls in a row.
    for (DayType day : {DayType::School, DayType::Farm, DayType::Museum}) {
        startLunch(day, true);
        stepSeconds(1.5);
        const char* names[] = {"cafeteria_school", "cafeteria_farm", "cafeteria_museum"};
        // The enum value picks the file name, so the names must stay in the order of DayType, with
        // School as 0.
        shoot(names[static_cast<int>(day)], lunch);
        TearDown();
    }
}

}  // namespace
