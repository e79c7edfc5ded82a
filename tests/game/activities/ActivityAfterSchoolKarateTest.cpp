// Karate: the timed spawner (a throw every 1.5 s while on, two bricks on every seventh, each gone
// 5 s after it was thrown), chops scoring on the board, pianos, and the bursts at turn-off.

#include <algorithm>
#include <vector>

#include "StageFixture.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityAfterSchoolKarate.h"
#include "game/objects/Brick.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class KarateTest : public StageTest {
protected:
    ActivityAfterSchoolKarate* startKarate(bool withView = false) {
        // The counter is static and outlives a test. Without this reset, which brick turns out to
        // be a piano would depend on the tests that ran earlier in the same process.
        Brick::brickNumber = 0;
        startStage(DayType::School, 1.0f, withView);
        karate = static_cast<ActivityAfterSchoolKarate*>(startActivity(Activity::AfterSchoolKarate, 0.0));
        return karate;
    }
    // Gives a snapshot of raw pointers in child order. Bricks leave by themselves after a time, so
    // a list kept over many frames can hold pointers to bricks already freed; use a `WeakRef` for
    // those.
    std::vector<Brick*> bricks() const {
        std::vector<Brick*> found;
        for (engine::Node* child : karate->getChildren())
            if (child->getName() == "brick") found.push_back(static_cast<Brick*>(child));
        return found;
    }
    int particleSystems() const {
        int n = 0;
        // The comparison adds 1 for a particle system and 0 for other children. The stand's three
        // lasting blossoms are counted too, so expected totals must include them.
        for (engine::Node* child : karate->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return n;
    }
    // The next throw, and the bricks it made.
    std::vector<Brick*> nextThrow() {
        // Weak: a brick that leaves meanwhile may give its memory to a new one.
        std::vector<engine::WeakRef<Brick>> before;
        for (Brick* brick : bricks()) before.emplace_back(brick);
        // A throw is recognised by the change of `triggerCount`, not by the number of bricks,
        // which can stay level when one leaves as another comes. If no throw happens within 200
        // frames, about 3.3 s and so over two intervals, the result is empty.
        const int count = karate->triggerCount;
        for (int frame = 0; frame < 200 && karate->triggerCount == count; ++frame) stepFrames(1);
        std::vector<Brick*> made;
        for (Brick* brick : bricks()) {
            // A brick that has been freed reads as null through its weak reference, so a new brick
            // at the same address is not taken for an old one.
            const bool seen = std::any_of(before.begin(), before.end(),
                                          [brick](const engine::WeakRef<Brick>& old) { return old.get() == brick; });
            if (!seen) made.push_back(brick);
        }
        return made;
    }
    ActivityAfterSchoolKarate* karate = nullptr;
};

TEST_F(KarateTest, AThrowEveryOneAndAHalfSecondsAndTwoOnEverySeventh) {
    ASSERT_NE(startKarate(), nullptr);
    stepSeconds(1.45);
    EXPECT_EQ(karate->triggerCount, 0) << "not before 1.5 s";
    stepSeconds(0.1);
    EXPECT_EQ(karate->triggerCount, 1);
    EXPECT_EQ(bricks().size(), 1u);
    // Throw 1 was made above, so the loop starts at 2 and reaches both 7 and 14, the throws that
    // bring two bricks.
    for (int call = 2; call <= 14; ++call) {
        const std::vector<Brick*> made = nextThrow();
        EXPECT_EQ(made.size(), call % 7 == 0 ? 2u : 1u) << "throw " << call;
        if (!made.empty()) {
            EXPECT_EQ(monster->followTarget.get(), made.back()) << "the monster watches the newest";
        }
    }
}

TEST_F(KarateTest, EachBrickFliesUpAndLeavesFiveSecondsAfterItWasThrown) {
    startKarate();
    const std::vector<Brick*> made = nextThrow();
    ASSERT_EQ(made.size(), 1u);
    // Stops further throws, so this brick stays the monster's last target and the check at the end
    // can expect none.
    karate->unschedule(ActivityAfterSchoolKarate::triggerKey);
    const engine::WeakRef<Brick> brick(made.front());
    const float startY = brick->getPositionY();
    stepSeconds(0.5);
    EXPECT_GT(brick->getPositionY(), startY + 100) << "thrown upwards";
    EXPECT_EQ(brick->getPhysicsBody()->getCategoryBitmask(), 0u) << "it passes through everything";
    // 0.5 + 4.45 = 4.95 s after the throw, and the next step passes the limit at 5.05 s.
    stepSeconds(4.45);
    EXPECT_NE(brick.get(), nullptr) << "still there at 4.95 s";
    stepSeconds(0.1);
    EXPECT_EQ(brick.get(), nullptr) << "gone at 5 s";
    EXPECT_EQ(monster->currentFollowTarget(), nullptr) << "a brick that has gone is no target";
}

TEST_F(KarateTest, AChoppedPillowScoresAndBursts) {
    startKarate();
    std::vector<Brick*> made = nextThrow();
    ASSERT_EQ(made.size(), 1u);
    stepSeconds(0.4);
    const engine::WeakRef<Brick> pillow(made.front());
    ASSERT_FALSE(pillow->isPiano);
    tap(worldOf(pillow.get()));
    // Read before another frame runs: the tap takes the brick off the stand at once, but the
    // object lives on until the next frame, so the weak reference can still be followed here.
    EXPECT_EQ(pillow->getParent(), nullptr) << "chopped";
    stepFrames(1);
    EXPECT_EQ(pillow.get(), nullptr) << "and gone";
    EXPECT_EQ(karate->score, 1);
    EXPECT_EQ(karate->scoreLabel->getString(), "1");
    EXPECT_TRUE(playedSound("pillow.mp3"));
    EXPECT_EQ(monster->followTarget.get(), nullptr);
}

TEST_F(KarateTest, TheEleventhBrickIsAPianoThatMakesTheMonsterLaughAndScoresNothing) {
    startKarate();
    // Which of the bricks made were pianos (the early ones have gone by the eleventh).
    std::vector<bool> pianos;
    Brick* piano = nullptr;
    // Ten throws are enough: the first six give 6 bricks, the seventh gives two and makes 8, and
    // the next three bring 11. The last one seen is therefore the eleventh, and `piano` points to
    // it while it is still flying.
    while (pianos.size() < 11) {
        for (Brick* brick : nextThrow()) {
            pianos.push_back(brick->isPiano);
            piano = brick;
        }
    }
    for (size_t k = 0; k < 10; ++k) EXPECT_FALSE(pianos[k]) << k;
    ASSERT_TRUE(pianos[10]);
    ASSERT_TRUE(piano->isPiano);
    stepFrames(20);
    // Starting from 5 rather than 0 shows that a piano neither adds a point nor clears the score.
    karate->score = 5;
    clearSounds();
    monster->reset();
    tap(worldOf(piano));
    EXPECT_EQ(karate->score, 5);
    EXPECT_EQ(playCountStartingWith("piano"), 1);
    EXPECT_EQ(playCountStartingWith("laugh"), 1);
}

TEST_F(KarateTest, OneTapChopsEveryBrickUnderTheFinger) {
    startKarate();
    Brick* first = Brick::create();
    Brick* second = Brick::create();
    for (Brick* brick : {first, second}) {
        // `bricks()` finds children by this name; without it the final check for an empty list
        // would pass even if neither brick were chopped.
        brick->setName("brick");
        brick->setPosition(0.5f * W, 0.5f * H);
        // Without gravity both bricks stay on the same spot, where one tap can reach them
        // together.
        brick->getPhysicsBody()->setGravityEnable(false);
        karate->addChild(brick);
    }
    stepFrames(1);
    tap({0.5f * W, 0.5f * H});
    EXPECT_TRUE(bricks().empty());
    EXPECT_EQ(karate->score, 2);
}

TEST_F(KarateTest, TheScoreStopsAt999) {
    startKarate();
    karate->score = 999;
    const std::vector<Brick*> made = nextThrow();
    ASSERT_FALSE(made.empty());
    stepSeconds(0.3);
    tap(worldOf(made.front()));
    EXPECT_EQ(karate->score, 999);
    // At the limit the chop still happens and sounds; only the score stands still.
    EXPECT_TRUE(playedSound("pillow.mp3"));
}

TEST_F(KarateTest, TurningOffBurstsEveryFlyingBrickAndStopsTheThrows) {
    startKarate();
    // Three throws take about 4.5 s, and the first brick, thrown at 1.5 s, would leave only at 6.5
    // s, so all three are still in the air. None of these throws is a seventh, hence one brick
    // each.
    for (int k = 0; k < 3; ++k) nextThrow();
    ASSERT_EQ(bricks().size(), 3u);
    karate->deactivate();
    karate->turnOff();
    EXPECT_TRUE(bricks().empty());
    EXPECT_EQ(particleSystems(), 3 + 3) << "three blossoms and three bursts";
    const int throws = karate->triggerCount;
    // Two whole intervals of 1.5 s, long enough for a spawner left running to show itself.
    stepSeconds(3.0);
    EXPECT_EQ(karate->triggerCount, throws);

    karate->reset();
    EXPECT_EQ(karate->score, 0);
    EXPECT_EQ(karate->triggerCount, 0);
    // The shared brick counter goes back as well, so the count towards the next piano starts
    // afresh.
    EXPECT_EQ(Brick::brickNumber, 0);
}

TEST_F(KarateTest, ShotOfABrickChopped) {
    startKarate(true);
    std::vector<Brick*> made = nextThrow();
    ASSERT_FALSE(made.empty());
    stepSeconds(0.5);
    shoot("karate_flying", karate);
    tap(worldOf(made.front()));
    // A short wait, so that the burst is caught while it spreads.
    stepSeconds(0.15);
    shoot("karate_chopped", karate);
}

}  // namespace
