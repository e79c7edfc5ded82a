// Dinner on the real stage: dishes of each day kind (bodies from outlines or from the evening's
// shape file) dropped on the table, seasoned with the shakers and eaten, an order to which every
// evening adds the twelve dishes once more, and the table cleared when the player moves on.

#include "EveningFixture.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityDinner.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/Food.h"
#include "game/objects/Spice.h"
#include "support/FramePicture.h"

using namespace eveningtest;
using engine::Vec2;

namespace {

// The helpers work on dinner, which startOn takes from the current stage. A test that starts
// another stage must go through startOn, or dinner would point into the old one.
class ActivityDinnerTest : public EveningTest {
protected:
    void SetUp() override { startOn(static_cast<int>(DayType::School)); }

    // Can be called again within a test: an app that is already running is shut down first. The
    // ASSERT checks leave only this function, not the test that called it.
    void startOn(int dayType, bool withView = false) {
        // On the first call of a test there is no app yet; on a repeated one the old app has to go
        // before the new evening starts.
        if (app) {
            app.reset();
            shutDown();
        }
        startEvening(dayType, withView);
        dinner = stage->dinnerActivity;
        ASSERT_NE(dinner, nullptr);
        if (withView) addSky(dinner->skyColor);
        // Comparing with the stage's own dinner makes sure that the activity entered is the one
        // the helpers inspect.
        ASSERT_EQ(enter(Activity::Dinner, 2.5), dinner);
        ASSERT_TRUE(dinner->isActive());
    }

    std::vector<Food*> foods() const {
        std::vector<Food*> found;
        for (engine::Node* child : dinner->getChildren()) {
            if (child->getName() == "food") {
                // The name alone is not enough; a child that is called food but is no Food is left
                // out and not miscast.
                if (auto* food = dynamic_cast<Food*>(child)) found.push_back(food);
            }
        }
        return found;
    }
    // Uses EXPECT because an ASSERT cannot return a value. With several dishes the test is marked
    // failed but still gets the first one; with none it gets null, so callers check the pointer.
    Food* onlyFood() const {
        const std::vector<Food*> all = foods();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    // The dish number (1 to 12) a food shows.
    static int dishOf(const Food* food) {
        // Dishes count from 1 as in the picture names, whereas foodOrder holds 0 to 11.
        // Comparisons between the two therefore add or take away one.
        for (int n = 1; n <= ActivityDinner::numberOfFoods; ++n) {
            if (food->getSpriteFrame() ==
                engine::SpriteFrameCache::shared().getSpriteFrameByName("dinner_food" + std::to_string(n) + ".png"))
                return n;
        }
        // Zero stands for a picture that is none of the twelve, which is why callers demand at
        // least 1 before using the number as an index.
        return 0;
    }
    // A food without a body counts as having no shapes, so the comparison fails without crashing.
    static size_t shapeCount(const engine::PhysicsBody* body) { return body ? body->getShapes().size() : 0; }

    // The food dragged from where it lies into the monster's open mouth and let go.
    void feed(Food* food) {
        // Both ends of the path are read once before the touch, so the drag is a straight line
        // even if the dish or the mouth moves meanwhile.
        const Vec2 from = worldOf(food);
        const Vec2 mouth = worldOf(monster->mouth);
        touchBegan(from);
        // Ten equal moves with three frames each let the dish and the monster follow the finger.
        for (int k = 1; k <= 10; ++k) {
            touchMoved(from + (mouth - from) * (static_cast<float>(k) / 10.0f));
            stepFrames(3);
        }
        stepSeconds(0.6);
        touchEnded(mouth);
        // Long enough for the dish to be eaten and the next one served, as callers look for the
        // following dish right after this returns.
        stepSeconds(1.5);
    }

    // Sorts a copy and compares it with 0, 1, up to 11, so a missing, repeated or surplus entry
    // fails. It fits a first evening only, since later orders hold each dish several times.
    static bool isPermutation(const std::vector<int>& order) {
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> wanted(ActivityDinner::numberOfFoods);
        std::iota(wanted.begin(), wanted.end(), 0);
        return sorted == wanted;
    }

    ActivityDinner* dinner = nullptr;
};

TEST_F(ActivityDinnerTest, ADishDropsOntoTheTableWithItsOutlineBody) {
    // Gives the dish time to fall and come to rest before its height is checked.
    stepSeconds(1);
    Food* food = onlyFood();
    ASSERT_NE(food, nullptr);
    const int n = dishOf(food);
    ASSERT_GE(n, 1);
    EXPECT_EQ(n, dinner->foodOrder[0] + 1);
    // The body gets one shape for each polygon of the outline.
    EXPECT_EQ(shapeCount(food->getPhysicsBody()), ActivityDinner::schoolOutline(n).size());
    EXPECT_TRUE(food->getPhysicsBody()->isEnabled());
    // It rests on the table, on screen, below the monster's mouth.
    EXPECT_GT(food->getPositionY(), dinner->table->getPositionY());
    EXPECT_LT(food->getPositionY(), 0.5f * H);
    EXPECT_EQ(Spice::currentFood.get(), food);
    // The shakers and the table have slid in.
    // The shakers stand on the table beside the plate.
    EXPECT_GT(dinner->salt->getPositionY(), 0.1f * H);
    EXPECT_LT(dinner->salt->getPositionY(), 0.45f * H);
    EXPECT_NEAR(dinner->salt->getPositionX(), 0.2f * W, 30);
    EXPECT_NEAR(dinner->table->getPositionY(), 0, 1);
}

TEST_F(ActivityDinnerTest, EverySchoolDishOutlineLiesOnItsPicture) {
    for (int n = 1; n <= ActivityDinner::numberOfFoods; ++n) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::shared().getSpriteFrameByName("dinner_food" + std::to_string(n) + ".png");
        ASSERT_NE(frame, nullptr) << n;
        // The outlines are checked in picture coordinates, from zero at the corner up to the
        // original size, and not from the centre.
        const engine::Size size = frame->getOriginalSize();
        const auto& outline = ActivityDinner::schoolOutline(n);
        ASSERT_FALSE(outline.empty()) << n;
        for (const std::vector<Vec2>& polygon : outline) {
            EXPECT_GE(polygon.size(), 3u) << n;
            for (const Vec2& p : polygon) {
                EXPECT_GE(p.x, 0) << n;
                EXPECT_GE(p.y, 0) << n;
                EXPECT_LE(p.x, size.width) << n;
                EXPECT_LE(p.y, size.height) << n;
            }
        }
    }
}

// Each school dish served on the table has the outline of its picture: polygons of these numbers
// of corners, in this order, covering what the dish shows and reaching no further than its shape
// (one convex polygon over a stack of pancakes spans the steps of the stack).
TEST_F(ActivityDinnerTest, EverySchoolDishServedHasTheOutlineOfItsPicture) {
    // Entry n - 1 belongs to dish n: dish 1 has a polygon with 11 corners followed by one with 4,
    // dish 2 a single one with 9. Changing an outline means changing its entry here.
    const std::vector<std::vector<size_t>> corners{
        {11, 4}, {9}, {4, 6, 7, 4, 5, 6}, {4, 12}, {9}, {8, 4, 4, 5}, {4, 12}, {10}, {12}, {4, 8}, {10}, {4, 13}};
    std::set<int> seen;
    for (int k = 0; k < ActivityDinner::numberOfFoods; ++k) {
        stepSeconds(1);
        // The order is shuffled, so the dish number is read from the picture and not from the loop
        // counter.
        Food* food = onlyFood();
        ASSERT_NE(food, nullptr) << "dish " << k;
        const int n = dishOf(food);
        ASSERT_GE(n, 1);
        seen.insert(n);
        const std::vector<std::vector<Vec2>> polygons =
            testsupport::polygonsInPicture(food->getPhysicsBody(), food->getContentSize());
        EXPECT_EQ(testsupport::cornerCounts(polygons), corners[static_cast<size_t>(n - 1)]) << "dish " << n;
        const testsupport::FramePicture picture(food->getSpriteFrame());
        ASSERT_TRUE(picture.loaded()) << n;
        // The fit is judged in both directions: covered catches an outline that leaves out part of
        // the dish, withinShape one that reaches beyond it.
        const testsupport::OutlineFit fit = testsupport::fitOf(picture, polygons);
        EXPECT_GT(fit.covered, 0.97f) << "dish " << n;
        EXPECT_GT(fit.withinShape, 0.98f) << "dish " << n;
        // Eating the dish is what brings the next one, so each round has to end with it.
        feed(food);
    }
    // Twelve rounds with twelve different numbers show that no dish was skipped or checked twice.
    EXPECT_EQ(seen.size(), static_cast<size_t>(ActivityDinner::numberOfFoods));
}

TEST_F(ActivityDinnerTest, EatenDishesAreFollowedByTheRestOfTheOrderAndStartAgain) {
    std::vector<int> served;
    // Thirteen servings: twelve use up the order and the last one shows where it goes on.
    for (int k = 0; k < ActivityDinner::numberOfFoods + 1; ++k) {
        Food* food = onlyFood();
        ASSERT_NE(food, nullptr) << "dish " << k;
        served.push_back(dishOf(food) - 1);
        const engine::WeakRef<Food> eaten(food);
        feed(food);
        ASSERT_EQ(eaten.get(), nullptr) << "dish " << k << " was not eaten";
        ASSERT_EQ(foods().size(), 1u);
    }
    // Leaves out the thirteenth dish, which belongs to the second round.
    const std::vector<int> firstRound(served.begin(), served.begin() + ActivityDinner::numberOfFoods);
    EXPECT_EQ(firstRound, dinner->foodOrder);
    EXPECT_TRUE(isPermutation(firstRound));
    EXPECT_EQ(served.back(), dinner->foodOrder.front()) << "after the last dish the order starts again";
}

// Each evening's load adds the twelve dishes once more and shuffles the whole order, so that from
// the second evening on a dish may come again before every other has been served; the evening
// starts from the order's first entry.
TEST_F(ActivityDinnerTest, EveryEveningAddsTheTwelveDishesOnceMoreToTheOrder) {
    for (int evening = 1; evening <= 4; ++evening) {
        // The order grows by twelve with each load: on the third evening it has 36 entries and
        // each number stands in it three times.
        ASSERT_EQ(dinner->foodOrder.size(), static_cast<size_t>(ActivityDinner::numberOfFoods * evening));
        for (int dish = 0; dish < ActivityDinner::numberOfFoods; ++dish)
            EXPECT_EQ(std::count(dinner->foodOrder.begin(), dinner->foodOrder.end(), dish), evening)
                << "dish " << dish << ", evening " << evening;
        // The dish on the table is the order's first.
        Food* food = onlyFood();
        ASSERT_NE(food, nullptr) << "evening " << evening;
        EXPECT_EQ(dishOf(food), dinner->foodOrder.front() + 1) << "evening " << evening;
        // The index points at the entry to serve next, so with entry 0 on the table it is 1, even
        // on later evenings.
        EXPECT_EQ(dinner->foodIndex, 1);

        stage->unloadActivities();
        stage->loadEveningActivities();
        // The same activity object must come back after the reload, as its order is what carries
        // over from evening to evening.
        ASSERT_EQ(enter(Activity::Dinner, 2.5), dinner);
    }
}

TEST_F(ActivityDinnerTest, ShakingTheSaltOverTheDishSeasonsIt) {
    stepSeconds(1);
    Food* food = onlyFood();
    ASSERT_NE(food, nullptr);
    Spice* salt = dinner->salt;
    const Vec2 above = worldOf(food) + Vec2{0, 450};
    touchBegan(worldOf(salt));
    ASSERT_TRUE(salt->isDragging);
    touchMoved(above);
    // Lets the shaker reach the finger and finish turning before the rotation is measured.
    stepSeconds(1);
    EXPECT_NEAR(salt->getRotation(), 180, 0.5) << "held upside down";
    EXPECT_NEAR(worldOf(salt).x, worldOf(food).x, 30);
    // Quick shakes down, each 40 points below the last move.
    for (int k = 0; k < 6; ++k) {
        // The finger alternates between 40 and 80 below the starting point: down to 40, down to
        // 80, back up to 40, and so on. Moves 0, 1, 3 and 5 go down and can shake; moves 2 and 4
        // go up.
        touchMoved(above + Vec2{0, -40.0f * static_cast<float>(k % 2 + 1)});
        stepFrames(15);
    }
    EXPECT_GT(food->speckCount, 0);
    EXPECT_GE(playCount("salt.mp3"), 1);
    touchEnded(above);
    stepSeconds(0.3);
    EXPECT_NEAR(salt->getRotation(), 0, 0.5) << "upright again";
}

TEST_F(ActivityDinnerTest, ShakingBesideTheDishMakesNoSpecksAndSlowMovesDoNotShake) {
    stepSeconds(1);
    Food* food = onlyFood();
    ASSERT_NE(food, nullptr);
    Spice* pepper = dinner->pepper;
    // As high above the table as in the salt test but 500 to the left, so only the missing dish
    // below makes the difference.
    const Vec2 beside = worldOf(food) + Vec2{-500, 450};
    touchBegan(worldOf(pepper));
    touchMoved(beside);
    stepSeconds(1);
    for (int k = 0; k < 6; ++k) {
        touchMoved(beside + Vec2{0, -40.0f * static_cast<float>(k % 2 + 1)});
        stepFrames(15);
    }
    EXPECT_EQ(food->speckCount, 0);
    EXPECT_GE(playCount("salt.mp3"), 1) << "the shaking still sounds";
    touchEnded(beside);
    stepSeconds(0.5);

    stepSeconds(1);
    // The pepper uses the same sound as the salt and has already played it above, so the slow
    // moves are judged by the change from this count.
    const int sounds = playCount("salt.mp3");
    const Vec2 start = worldOf(pepper);
    touchBegan(start);
    ASSERT_TRUE(pepper->isDragging);
    // Each move goes down by only 10, against 40 in the quick shakes, so although the whole way is
    // 80 none of them counts as a shake.
    for (int k = 1; k <= 8; ++k) {
        touchMoved(start + Vec2{0, -10.0f * static_cast<float>(k)});
        stepFrames(2);
    }
    // These moves are large but go upward: the first rises 140, from 80 below the start to 60
    // above it, and the rest 60 each. Speed alone must not set off a shake.
    for (int k = 1; k <= 8; ++k) {
        touchMoved(start + Vec2{0, 60.0f * static_cast<float>(k)});
        stepFrames(2);
    }
    touchEnded(start);
    EXPECT_EQ(playCount("salt.mp3"), sounds);
}

TEST_F(ActivityDinnerTest, MovingOnClearsTheTableAndTheShakersForgetTheDish) {
    stepSeconds(1);
    ASSERT_EQ(foods().size(), 1u);
    // Remembered before the reset, to show that clearing the table does not set the order back.
    // One dish has been served, so this is 1.
    const int next = dinner->foodIndex;
    dinner->deactivate();
    dinner->reset();
    EXPECT_TRUE(foods().empty());
    // currentFood is shared by the shakers, so it has to be let go together with the dish.
    EXPECT_EQ(Spice::currentFood.get(), nullptr);
    // A shake now has no dish to season.
    dinner->salt->spice();
    stepFrames(1);
    EXPECT_EQ(playCount("salt.mp3"), 0);
    // After the reset the shaker is out of play: its body is off and it waits below the screen for
    // the next turnOn.
    EXPECT_FALSE(dinner->salt->getPhysicsBody()->isEnabled());
    EXPECT_NEAR(dinner->salt->getPositionY(), -0.5f * H, 1);

    // Coming back goes on with the next dish of the order.
    dinner->prepare();
    dinner->turnOn();
    stepSeconds(2);
    Food* food = onlyFood();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(dishOf(food), dinner->foodOrder[static_cast<size_t>(next)] + 1);
}

// Replaces the School evening of the base SetUp with the day kind given as parameter, so only one
// stage is started.
class ActivityDinnerDayKindsTest : public ActivityDinnerTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { startOn(GetParam()); }
};

TEST_P(ActivityDinnerDayKindsTest, DishesTakeTheirBodiesFromTheEveningShapeFile) {
    stepSeconds(1);
    Food* food = onlyFood();
    ASSERT_NE(food, nullptr);
    const int n = dishOf(food);
    ASSERT_GE(n, 1);
    // The shape file knows the dish by its picture name without the extension. The test builds a
    // second body from it for comparison, and the RefPtr releases that body at the end.
    engine::RefPtr<engine::PhysicsBody> fromFile(
        engine::PhysicsShapeCache::getInstance().createBodyWithName("dinner_food" + std::to_string(n)));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(shapeCount(food->getPhysicsBody()), shapeCount(fromFile.get()));
    // This message in the log would mean that a dish had fallen back on an outline, which a
    // comparison of shape counts alone could miss.
    EXPECT_FALSE(log.contains("using its outline"));
    EXPECT_GT(food->getPositionY(), 0);
    EXPECT_LT(food->getPositionY(), 0.5f * H);
    const engine::WeakRef<Food> eaten(food);
    feed(food);
    EXPECT_EQ(eaten.get(), nullptr);
    EXPECT_EQ(foods().size(), 1u);
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

// School is left out because its dishes take their bodies from outlines, which the tests above
// cover.
INSTANTIATE_TEST_SUITE_P(FarmAndMuseum, ActivityDinnerDayKindsTest,
                         ::testing::Values(static_cast<int>(DayType::Farm), static_cast<int>(DayType::Museum)));

class ActivityDinnerProfileTest : public EveningProfileTest {};

TEST_P(ActivityDinnerProfileTest, DinnerHasItsPicturesAndADishOnTheTable) {
    // A local pointer, since this fixture comes from EveningProfileTest and has none of the
    // helpers above; the dishes are therefore counted by name.
    ActivityDinner* dinner = stage->dinnerActivity;
    ASSERT_EQ(enter(Activity::Dinner, 3.5), dinner);
    int dishes = 0;
    for (engine::Node* child : dinner->getChildren()) {
        if (child->getName() != "food") continue;
        ++dishes;
        EXPECT_GT(child->getPositionY(), 0);
        EXPECT_LT(child->getPositionY(), 0.5f * CustomGlobals::canvasSize.height);
    }
    EXPECT_EQ(dishes, 1);
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryDay, ActivityDinnerProfileTest, everyDayAndProfile(), dayAndProfileName);

TEST_F(ActivityDinnerTest, DrawsOnlyFramesOfTheEveningSheets) {
    stepSeconds(1);
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

TEST_F(ActivityDinnerTest, DinnerOnTheTablePicture) {
    // SetUp has already started a School evening without a view, so it is replaced by one that can
    // draw.
    startOn(static_cast<int>(DayType::School), true);
    ASSERT_NE(app->getRenderer(), nullptr);
    stepSeconds(1);
    Food* food = onlyFood();
    ASSERT_NE(food, nullptr);
    // Adds thirty grey specks directly, so the picture shows a seasoned dish without any shaking.
    for (int k = 0; k < 30; ++k) food->addSpice({94, 94, 94});
    EXPECT_TRUE(shoot("dinner_table"));
    EXPECT_EQ(missingArt(), std::vector<std::string>{});
}

}  // namespace
