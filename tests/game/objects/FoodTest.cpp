// Feeding: a food let go in the open mouth of a monster that watches it is eaten on the next
// frame (the flight into the mouth, the chewing, darker teeth, the activity's hand-over); let go
// anywhere else the mouth closes and the monster is disappointed. Also the treat's love eyes, the
// spice specks, and the other kinds of food.

#include "ObjectsFixture.h"

#include <array>

#include "engine/render/ClippingNode.h"
#include "engine/render/ShaderProgram.h"
#include "game/monster/MonsterEye.h"
#include "game/objects/ApplePie.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/Fruit.h"

using namespace objectstest;
using engine::Vec2;

namespace {

class FeedingTest : public ObjectsTest {
protected:
    Food* restingFruit(float x = 1400) {
        Food* food = addFruit({x, 400});
        settle();
        return food;
    }
    // Grabs the food, carries it to the point a frame at a time and holds it there until it hangs
    // still under the finger; the finger stays down.
    void carry(Food* food, Vec2 to) {
        const Vec2 from = worldOf(food);
        touchBegan(from);
        for (int i = 1; i <= 30; ++i) {
            touchMoved(Vec2::lerp(from, to, i / 30.0f));
            stepFrames(1);
        }
        // The joint pulls the food behind the finger, so after the last move it may still swing;
        // the drop point would otherwise depend on where it was in that swing.
        stepFrames(40);
    }
    bool disappointed() const { return playedSound("disappointment1.mp3") || playedSound("disappointment2.mp3"); }
};

// JustDropped is the case in which neither a bite nor a disappointment follows, because the
// monster is busy with its last mouthful.
enum class Outcome { Eaten, Disappointed, JustDropped };

struct DropCase {
    const char* name;
    Vec2 offsetFromMouth;   // where the food is let go
    bool gazeTakenAway;     // another prop became the target one frame before
    bool monsterEating;     // the monster is still chewing the previous bite
    Outcome outcome;
};

class DropTest : public FeedingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, WhereTheFoodIsLetGoDecides) {
    const DropCase& c = GetParam();
    Food* food = restingFruit();
    carry(food, mouthCentre() + c.offsetFromMouth);
    if (c.gazeTakenAway) {
        // The finger is still down, so the food is dragged as before and only the monster's target
        // changes; this shows that the mouth alone is not enough and the food must also be
        // watched.
        FollowableObject::startFollow(activity->table);
        stepFrames(1);
    }
    // The state is set after the carrying, not before the grab, because a grab while the monster
    // eats does not open the mouth and the drag would then be a different one.
    if (c.monsterEating) monster->state = MonsterState::Eating;
    // Grabbing has made sounds of its own; from here on the list holds only what is played after
    // the carrying.
    played.clear();

    touchEnded(worldOf(food));
    stepFrames(1);  // the eating test runs on the next frame
    switch (c.outcome) {
        case Outcome::Eaten:
            EXPECT_EQ(monster->state, MonsterState::Eating);
            EXPECT_EQ(monster->followTarget.get(), nullptr) << "a bite ends the following";
            EXPECT_FALSE(food->getPhysicsBody()->isEnabled());
            EXPECT_EQ(food->getPhysicsBody()->getWorld(), nullptr) << "the body leaves the world";
            stepSeconds(0.31);
            EXPECT_FALSE(food->isVisible()) << "hidden once in the mouth";
            EXPECT_TRUE(playedSound("crunch.mp3"));
            EXPECT_FALSE(disappointed());
            break;
        case Outcome::Disappointed:
            EXPECT_EQ(monster->state, MonsterState::Idle) << "the mouth closed";
            EXPECT_FALSE(disappointed()) << "not yet: 0.1 s later";
            stepSeconds(0.1);
            EXPECT_TRUE(disappointed());
            EXPECT_TRUE(food->isVisible());
            EXPECT_TRUE(food->getPhysicsBody()->isEnabled()) << "the food drops and stays";
            EXPECT_FALSE(playedSound("crunch.mp3"));
            break;
        case Outcome::JustDropped:
            // The monster goes on chewing, since a drop in the meantime does not close its mouth.
            EXPECT_EQ(monster->state, MonsterState::Eating);
            stepSeconds(0.2);
            EXPECT_FALSE(disappointed());
            EXPECT_FALSE(playedSound("crunch.mp3"));
            EXPECT_TRUE(food->getPhysicsBody()->isEnabled());
            break;
    }
    // Checked for all three outcomes: were the flag left set, a food that stayed on the stage
    // could be tested again on a later frame without being let go.
    EXPECT_FALSE(food->isReleased) << "the release is consumed by one test";
}

// The two flags in each row are gazeTakenAway and monsterEating. The offset {110, 70} is about 130
// points from the mouth's centre and still counts as inside, while 200 below or 400 beside does
// not.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(DropCase{"InTheOpenMouth", {0, 0}, false, false, Outcome::Eaten},
                      DropCase{"NearTheMouthsCorner", {110, 70}, false, false, Outcome::Eaten},
                      DropCase{"BesideTheMouth", {400, 0}, false, false, Outcome::Disappointed},
                      DropCase{"BelowTheMouth", {0, -200}, false, false, Outcome::Disappointed},
                      DropCase{"InTheMouthAfterTheGazeWentElsewhere", {0, 0}, true, false, Outcome::Disappointed},
                      DropCase{"InTheMouthWhileStillEating", {0, 0}, false, true, Outcome::JustDropped},
                      DropCase{"BesideTheMouthWhileStillEating", {400, 0}, false, true, Outcome::JustDropped}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeedingTest, ABiteDarkensTheTeethAndHandsOverToTheActivity) {
    Food* food = restingFruit();
    int handOvers = 0;
    int bites = 0;
    engine::WeakRef<Food> eaten(food);
    food->onBite = [&bites](Food*) { ++bites; };
    // onBite comes on the frame of the bite, onEaten only later, within the next half second. Both
    // capture locals by reference, so the counters have to outlive the calls.
    food->onEaten = [&handOvers, this](Food* f) {
        ++handOvers;
        EXPECT_EQ(f->getParent(), activity) << "the food is still there for the hand-over";
        addFruit({960, 1300});  // the next breakfast food
    };
    carry(food, mouthCentre());
    touchEnded(worldOf(food));
    stepFrames(1);
    EXPECT_EQ(bites, 1);
    EXPECT_EQ(handOvers, 0);

    stepSeconds(0.5);
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{250, 245, 235}));
    std::array<float, 4> uniform{};
    ASSERT_TRUE(monster->mouth->getProgramState()->getUniform("color", uniform));
    // Index 2 is the blue part of the colour, 235 of 255 or about 0.92; the shader's value is
    // checked apart from teethColor because a changed field alone would not prove that the uniform
    // followed.
    EXPECT_FLOAT_EQ(uniform[2], 235.0f / 255.0f) << "the shader shows the new colour";
    stepFrames(1);
    EXPECT_EQ(eaten.get(), nullptr) << "the eaten food has left the scene";
    // The eaten food is gone by now, so a child of that name can only be the one added in onEaten.
    EXPECT_NE(activity->getChildByName("food"), nullptr) << "the next food is there";
}

TEST_F(FeedingTest, AFoodEatenWhileItsActivityIsOffOnlyLeaves) {
    Food* food = restingFruit();
    bool handedOver = false;
    engine::WeakRef<Food> eaten(food);
    food->onEaten = [&handedOver](Food*) { handedOver = true; };
    carry(food, mouthCentre());
    touchEnded(worldOf(food));
    stepFrames(1);
    // The bite has already been taken one frame after the drop, so the activity goes off between
    // the bite and the hand-over: the food still leaves and the teeth still darken, but onEaten
    // stays silent.
    activity->deactivate();  // the player went on to the next activity meanwhile
    stepSeconds(0.6);
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(eaten.get(), nullptr);
    EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{250, 245, 235})) << "the bite counts all the same";
}

TEST_F(FeedingTest, GrabbingWhileTheMonsterEatsNeitherOpensNorDisappoints) {
    Food* food = restingFruit();
    monster->state = MonsterState::Eating;
    touchBegan(worldOf(food));
    ASSERT_TRUE(food->isDragging);
    EXPECT_FALSE(playedSound("openMouth.mp3"));
    EXPECT_EQ(monster->state, MonsterState::Eating);
    touchEnded(worldOf(food));
    // A refused food brings its sound 0.1 s after the eating test, so 0.3 s is long enough for a
    // wrong one to be heard.
    stepSeconds(0.3);
    EXPECT_FALSE(disappointed());
}

TEST_F(FeedingTest, ATreatOpensTheMouthWithLoveEyes) {
    Food* plain = restingFruit(500);
    touchBegan(worldOf(plain));
    EXPECT_TRUE(playedSound("openMouth.mp3"));
    EXPECT_TRUE(monster->leftEye->iris->isVisible()) << "plain foods: the normal eyes";
    touchEnded(worldOf(plain));
    // This is longer than the 2 s for which a dropped prop is watched, so the first fruit's gaze
    // is over before the cupcake is grabbed.
    stepSeconds(2.5);

    Food* cupcake = restingFruit(1400);
    cupcake->isTreat = true;
    touchBegan(worldOf(cupcake));
    EXPECT_EQ(monster->state, MonsterState::MouthOpen);
    EXPECT_FALSE(monster->leftEye->iris->isVisible()) << "the love look replaces iris and pupil";
    EXPECT_FALSE(monster->loveEyesOnOpen) << "used up by the opening";
    touchEnded(worldOf(cupcake));
}

TEST_F(FeedingTest, AFoodThatCannotBeTouchedIsNotGrabbed) {
    Food* food = restingFruit();
    food->canTouch = false;
    touchBegan(worldOf(food));
    EXPECT_FALSE(food->isDragging);
    EXPECT_FALSE(DraggableObject::draggingLock);
    touchEnded(worldOf(food));
}

TEST_F(FeedingTest, AFoodKeepsAtMostNinetyNineSpecks) {
    Food* food = restingFruit();
    ASSERT_NE(food->speckClip, nullptr);
    EXPECT_FLOAT_EQ(food->speckClip->getAlphaThreshold(), 0.05f);
    for (int i = 0; i < 99; ++i) food->addSpice({255, 255, 255});
    EXPECT_EQ(food->speckClip->getChildrenCount(), 99u);
    // The raw pointer is used at once, before the fifty further specks, one of which may replace
    // this speck.
    engine::Sprite* first = food->specks.front().get();
    EXPECT_EQ(first->getParent(), food->speckClip);

    for (int i = 0; i < 50; ++i) food->addSpice({40, 40, 40});
    // speckCount goes on counting every speck ever added, 99 + 50 = 149, while the kept list stays
    // at 99.
    EXPECT_EQ(food->speckCount, 149);
    EXPECT_EQ(food->specks.size(), 99u);
    EXPECT_EQ(food->speckClip->getChildrenCount(), 99u) << "each new speck replaced a kept one";
    for (const auto& speck : food->specks) {
        const Vec2 p = speck->getPosition();
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LE(p.x, food->getContentSize().width);
        EXPECT_GE(speck->getOpacity(), 175);
        EXPECT_LT(speck->getOpacity(), 225);
    }
}

TEST_F(FeedingTest, TheCallersOutlinesAreLeftAsTheyWere) {
    const std::vector<std::vector<Vec2>> outline{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    const auto copy = outline;
    Food* first = Food::createWithPolygon("breakfast_fruit1.png", outline);
    Food* second = Food::createWithPolygon("breakfast_fruit1.png", outline);
    EXPECT_EQ(outline, copy);
    ASSERT_EQ(first->getPhysicsBody()->getShapes().size(), 1u);
    // The second food is built from the same outline; had the first creation shifted the points in
    // place, the two offsets would differ.
    EXPECT_EQ(first->getPhysicsBody()->getFirstShape()->getOffset(),
              second->getPhysicsBody()->getFirstShape()->getOffset());
}

TEST_F(FeedingTest, AWaitingPotFruitIgnoresTouchesAndARipeOneIsFood) {
    engine::Node* pot = engine::Node::create();
    pot->setPosition(1400, 300);
    activity->addChild(pot);
    Fruit* fruit = Fruit::create();
    fruit->setPosition(0, 0.5f * H);
    pot->addChild(fruit);
    stepFrames(1);
    const Vec2 onScreen = worldOf(fruit);

    touchBegan(onScreen);
    EXPECT_FALSE(fruit->isDragging) << "no body: nothing to take";
    touchEnded(onScreen);
    EXPECT_FALSE(DraggableObject::draggingLock);

    // Giving the fruit a type ripens it: it gets a body that can be grabbed, moves from the pot to
    // the activity, and keeps its place on screen through the change of parent.
    fruit->setType(3);
    EXPECT_EQ(fruit->type, 3);
    EXPECT_EQ(fruit->getParent(), activity) << "it leaves the pot for the activity";
    EXPECT_EQ(worldOf(fruit), onScreen) << "at the same place on screen";
    EXPECT_EQ(fruit->getLocalZOrder(), 2);
    EXPECT_TRUE(fruit->picture->isFrameDisplayed(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("flower_fruit3.png")));
    fruit->picture->setScale(1);
    settle();
    EXPECT_LT(worldOf(fruit).y, onScreen.y) << "it fell";

    const Vec2 from = worldOf(fruit);
    touchBegan(from);
    ASSERT_TRUE(fruit->isDragging);
    EXPECT_EQ(monster->followTarget.get(), fruit);
    for (int i = 1; i <= 30; ++i) {
        touchMoved(Vec2::lerp(from, mouthCentre(), i / 30.0f));
        stepFrames(1);
    }
    stepFrames(40);
    touchEnded(worldOf(fruit));
    stepFrames(1);
    EXPECT_EQ(monster->state, MonsterState::Eating) << "a ripe fruit is eaten like any food";
}

TEST_F(FeedingTest, TheApplePieIsFoodWithoutAGlanceTag) {
    ApplePie* pie = ApplePie::create();
    pie->setPosition(1400, 400);
    activity->addChild(pie);
    EXPECT_EQ(pie->getName(), "food");
    EXPECT_EQ(pie->getTag(), 1);
    EXPECT_EQ(pie->speckClip, nullptr);
    EXPECT_FALSE(pie->getPhysicsBody()->isRotationEnabled());
    settle();

    bool newRecipe = false;
    pie->onBite = [&newRecipe](Food*) { newRecipe = true; };
    const Vec2 from = worldOf(pie);
    touchBegan(from);
    ASSERT_TRUE(pie->isDragging);
    for (int i = 1; i <= 30; ++i) {
        touchMoved(Vec2::lerp(from, mouthCentre(), i / 30.0f));
        stepFrames(1);
    }
    stepFrames(40);
    // The state is changed only just before the drop, so the pie is in the mouth and watched, and
    // the chewing is the only thing that keeps it from being eaten.
    monster->state = MonsterState::Eating;  // a pie let go while the monster is still chewing
    touchEnded(worldOf(pie));
    // The eating test runs on the next frame, so a bite would have called onBite by now.
    stepFrames(1);
    EXPECT_FALSE(newRecipe) << "no new set of ingredients for a pie that was not eaten";
}

}  // namespace
