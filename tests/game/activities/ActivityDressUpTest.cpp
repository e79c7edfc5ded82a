// The dress-up on the real stage: its life cycle, the rack that never empties, the hat, scarf and
// glasses worn and kept when the morning is left, and a worn dress grabbed while it glides back.

#include "StageFixture.h"

#include <functional>

#include "game/day/activities/ActivityDressUp.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Dress.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Each test starts on a morning where the dress-up is the current activity but is not turned on
// yet; play() does that, and must come before any drag. A dress is then in one of two places: a
// child of the activity, which rack() reads, or a child of the monster, which wears() reads.
// wear() moves one from the first to the second with a simulated finger.
class ActivityDressUpTest : public StageTest {
protected:
    void SetUp() override { enter(DayType::School); }

    // Can be called again after TearDown() for another day; it points dressUp at the new stage's
    // activity, so dresses kept from the earlier morning must not be used any more. A failed
    // assertion here during SetUp() keeps the test body from running.
    void enter(DayType day) {
        startMorning(3, day);
        dressUp = activityOf<ActivityDressUp>(Kind::DressUp);
        ASSERT_EQ(current(), dressUp);
    }
    void play() {
        turnOnCurrent();
        stepFrames(1);
        ASSERT_TRUE(dressUp->isActive());
    }

    // The dresses on the rack (children of the activity that are not held), of a type.
    std::vector<Dress*> rack(DressType type) const {
        std::vector<Dress*> found;
        for (engine::Node* child : dressUp->getChildren()) {
            auto* dress = dynamic_cast<Dress*>(child);
            // The cast gives null for children that are not dresses. A dress can be a child and
            // still not be touchable, and such a one does not count as hanging on the rack.
            if (dress && dress->type == type && dress->isTouchable) found.push_back(dress);
        }
        return found;
    }
    // The middle of the monster's body, in world points.
    Vec2 onTheBody() const { return centreOf(monster->body); }

    // Drags the dress from where it hangs onto a point, frame by frame, and lets it go there.
    void dragDress(Dress* dress, Vec2 to) {
        // Read once, before the touch, so the path stays a straight line even though the dress
        // moves with the finger. Step 1 is 5% of the way, step 20 exactly the target.
        const Vec2 from = centreOf(dress);
        touchBegan(from);
        stepFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / 20.0f));
            stepFrames(1);
        }
        stepFrames(5);
        touchEnded(to);
        stepFrames(1);
    }
    // Needs exactly one touchable dress of the type, or it stops before front() is called on an
    // empty list. The wait covers both the dress settling on the monster and its replacement
    // appearing, since callers check the two straight away.
    void wear(DressType type) {
        std::vector<Dress*> onRack = rack(type);
        ASSERT_EQ(onRack.size(), 1u);
        dragDress(onRack.front(), onTheBody());
        stepSeconds(1.5);
    }
    bool wears(DressType type) const {
        // All three must agree: the monster's list, the dress's own flag and its parent in the
        // scene.
        for (Dress* dress : monster->dresses)
            if (dress->type == type && dress->isWorn && dress->getParent() == monster) return true;
        return false;
    }

    ActivityDressUp* dressUp = nullptr;
};

TEST_F(ActivityDressUpTest, LifeCycle) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    // The steps run in order on one stage, each starting from the state the previous one left, so
    // they can't be reordered or run alone. The first two have an empty act because SetUp() has
    // already loaded and prepared the activity.
    const Step steps[] = {
        {"load: a hat, a scarf and glasses on the rack in random school designs", [] {},
         [&] {
             ASSERT_NE(dressUp->hat, nullptr);
             ASSERT_NE(dressUp->scarf, nullptr);
             ASSERT_NE(dressUp->glass, nullptr);
             EXPECT_EQ(dressUp->hat->type, DressType::Hat);
             EXPECT_EQ(dressUp->scarf->type, DressType::Scarf);
             EXPECT_EQ(dressUp->glass->type, DressType::Glass);
             EXPECT_EQ(dressUp->hat->getPosition(), (Vec2{0.14f * W, 0.38f * H}));
             EXPECT_EQ(dressUp->scarf->getPosition(), (Vec2{0.95f * W, 0.2f * H}));
             EXPECT_EQ(dressUp->glass->getPosition(), (Vec2{0.95f * W, 0.55f * H}));
             EXPECT_EQ(dressUp->hat->getAnchorPoint(), (Vec2{0.5f, 0.0f}));
             EXPECT_EQ(dressUp->scarf->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
             EXPECT_EQ(dressUp->glass->getAnchorPoint(), (Vec2{0.5f, 0.0f}));
             // The design is random, so only its range can be checked: 1 to 7 on a school day.
             for (Dress* dress : {dressUp->hat, dressUp->scarf, dressUp->glass}) {
                 EXPECT_GE(dress->index, 1);
                 EXPECT_LE(dress->index, 7);
                 EXPECT_EQ(dress->getParent(), dressUp);
             }
             EXPECT_NE(dressUp->box, nullptr);
         }},
        {"prepare: the morning sky, the rack behind the stage", [] {},
         [&] {
             EXPECT_EQ(dressUp->skyColor, (engine::Color3B{167, 219, 224}));
             for (Dress* dress : {dressUp->hat, dressUp->scarf, dressUp->glass})
                 EXPECT_EQ(dress->getGlobalZOrder(), -1);
         }},
        {"turn-on: at once, the rack in front; the bar 1 s later", [&] { play(); },
         [&] {
             for (Dress* dress : {dressUp->hat, dressUp->scarf, dressUp->glass})
                 EXPECT_EQ(dress->getGlobalZOrder(), 0);
             // play() has advanced a single frame, so the bar is still waiting here.
             EXPECT_FALSE(bar->isActive());
             stepSeconds(1.0);
             EXPECT_TRUE(bar->isActive());
         }},
        {"play: the hat is worn and the rack has another hat", [&] { wear(DressType::Hat); },
         [&] {
             EXPECT_TRUE(wears(DressType::Hat));
             ASSERT_EQ(rack(DressType::Hat).size(), 1u);
             // The replacement must differ in design from the hat just taken. Only one dress is
             // worn at this point, so front() is that hat.
             EXPECT_NE(rack(DressType::Hat).front()->index, monster->dresses.front()->index);
             EXPECT_EQ(rack(DressType::Hat).front()->getPosition(), (Vec2{0.14f * W, 0.38f * H}));
         }},
        {"turn-off (back to the brushing): undressed, the rack refreshed and behind the stage", [&] { back(); },
         [&] {
             EXPECT_TRUE(monster->dresses.empty()) << "stepping back out of the dress-up undresses";
             EXPECT_EQ(dressUp->hat, rack(DressType::Hat).front());
             for (Dress* dress : {dressUp->hat, dressUp->scarf, dressUp->glass})
                 EXPECT_EQ(dress->getGlobalZOrder(), -1);
         }},
        {"reset: after the slide, the rack as it was left", [&] { stepSeconds(1.05); },
         [&] {
             EXPECT_EQ(dressUp->getPositionY(), Activity::parkedY);
             EXPECT_EQ(rack(DressType::Hat).size(), 1u);
             EXPECT_EQ(dressUp->hat, rack(DressType::Hat).front());
         }},
        {"unload: empty", [&] { stage->unloadActivities(); },
         [&] {
             // Unloading empties the activity but leaves the object itself readable, with its
             // dress pointer cleared.
             EXPECT_TRUE(dressUp->getChildren().empty());
             EXPECT_EQ(dressUp->hat, nullptr);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        step.check();
    }
}

TEST_F(ActivityDressUpTest, AHatAScarfAndGlassesAreWornAndKeptForTheAfternoon) {
    play();
    wear(DressType::Hat);
    wear(DressType::Scarf);
    wear(DressType::Glass);
    ASSERT_EQ(monster->dresses.size(), 3u);
    EXPECT_TRUE(wears(DressType::Hat));
    EXPECT_TRUE(wears(DressType::Scarf));
    EXPECT_TRUE(wears(DressType::Glass));
    // A lower bound, one for each dress put on; further wooshes are allowed.
    EXPECT_GE(playCount("woosh.mp3"), 3);
    for (DressType type : {DressType::Hat, DressType::Scarf, DressType::Glass}) EXPECT_EQ(rack(type).size(), 1u);

    // The crossing to the afternoon (the curtain's): the morning goes, the dresses stay on.
    const std::vector<Dress*> worn = monster->dresses;
    // Turned off directly, not through back() as in the life cycle, where the monster ends up
    // undressed. Here the dresses have to survive.
    dressUp->turnOff();
    stepSeconds(1.1);
    stage->unloadActivities();
    stage->loadAfternoonActivities();
    stepSeconds(1.0);
    // Compares pointers, so the very same dresses must still be worn, in the same order, not equal
    // copies.
    EXPECT_EQ(monster->dresses, worn);
    for (Dress* dress : worn) {
        EXPECT_EQ(dress->getParent(), monster);
        EXPECT_TRUE(dress->isWorn);
    }
    monster->saveDressInfo();
    ASSERT_EQ(monster->savedDresses[0].size(), 3u);
    EXPECT_EQ(monster->savedDresses[0][0], worn[0]->info());
}

TEST_F(ActivityDressUpTest, TheRackKeepsOneOfEachTypeAndASecondHatThrowsTheFirstAway) {
    play();
    wear(DressType::Hat);
    // Used only as an address to compare with, because this hat is thrown away when the second one
    // goes on. The second hat already exists while the first is worn, so the two addresses can't
    // coincide.
    Dress* first = monster->dresses.front();
    wear(DressType::Hat);
    EXPECT_EQ(monster->dresses.size(), 1u);
    EXPECT_NE(monster->dresses.front(), first);
    stepSeconds(0.5);
    EXPECT_EQ(rack(DressType::Hat).size(), 1u);
    int hats = 0;
    for (engine::Node* child : dressUp->getChildren()) {
        auto* dress = dynamic_cast<Dress*>(child);
        // Counts without the isTouchable filter of rack(), so a discarded hat that still hung
        // about as a child would show up. Each match adds 1, anything else 0.
        hats += dress && dress->type == DressType::Hat;
    }
    EXPECT_EQ(hats, 1) << "the first hat was thrown away";

    // A dress dropped away from the monster shrinks out with a woosh.
    audio.clear();
    Dress* scarf = rack(DressType::Scarf).front();
    dragDress(scarf, Vec2{0.75f * W, 0.15f * H});
    // The recorded sounds were cleared before this drag, so the wooshes of the two hats can't
    // satisfy the check.
    EXPECT_TRUE(playedSound("woosh.mp3"));
    stepSeconds(0.3);
    EXPECT_EQ(rack(DressType::Scarf).size(), 1u);
    EXPECT_EQ(rack(DressType::Scarf).front()->getPosition(), (Vec2{0.95f * W, 0.2f * H}));
}

TEST_F(ActivityDressUpTest, AWornDressGrabbedWhileItGlidesBackStaysUnderTheFinger) {
    play();
    wear(DressType::Hat);
    Dress* hat = monster->dresses.front();
    // The monster's short move back to the slot starts (as when it stops following)...
    hat->setPosition(hat->getPosition() + Vec2{0, 60});
    // The hat was just shifted by 60 points, so this move has a distance to cover and is still
    // under way two frames later.
    hat->resetPosition(monster->dressAnchor(DressType::Hat));
    stepFrames(2);
    // ...and the player takes the hat meanwhile.
    const Vec2 grip = centreOf(hat);
    touchBegan(grip);
    stepFrames(1);
    ASSERT_EQ(hat->getParent(), dressUp);
    // Read after the grab has made the hat a child of the activity, as its position is now
    // relative to that parent. The finger stays still from here on, so any change within 0.4 s
    // would come from the old move.
    const Vec2 held = hat->getPosition();
    stepSeconds(0.4);
    EXPECT_EQ(hat->getPosition(), held) << "nothing slides it away from under the finger";
    touchEnded(grip);
}

TEST_F(ActivityDressUpTest, TheFarmAndMuseumRacksOfferTheirOwnSixDesigns) {
    for (DayType day : {DayType::Farm, DayType::Museum}) {
        // Ends the school morning from SetUp() on the first pass and the farm one on the second,
        // before enter() builds the next.
        TearDown();
        enter(day);
        const std::string suffix = day == DayType::Farm ? "_farm" : "_museum";
        for (Dress* dress : {dressUp->hat, dressUp->scarf, dressUp->glass}) {
            EXPECT_LE(dress->index, 6);
            // Design 3 on the farm, for example, gives a name ending in "3_farm.png", with the
            // type's string before the number.
            const std::string frame = "dress_" + Dress::getTypeString(dress->type) + std::to_string(dress->index) + suffix + ".png";
            EXPECT_TRUE(dress->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame))) << frame;
        }
    }
    EXPECT_FALSE(log.contains("not found"));
}

}  // namespace
