// The minerals activity through the real stage: rocks fall onto the table after it has risen;
// three taps crack a rock and break it into flying debris and a gem; the first gem of a kind fills
// its collection slot; the oldest of four gems shrinks away; leaving empties everything.

#include "StageFixture.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivitySchoolMinerals.h"
#include "game/objects/Gem.h"
#include "game/objects/Rock.h"
#include "support/FramePicture.h"

namespace stagetest {
namespace {

// Taps rocks through simulated touches, steps time and compares the activity's child nodes,
// physics bodies and gem list with what each break should leave. The enter helper sets the
// activity pointer that the other helpers rely on. A helper then finds the visible rock, taps it
// three times and waits for its successor to land, so tests can chain breaks. Where the gem kind
// or the rock's position matters, the platform's random source is scripted and released again
// afterwards.
class ActivitySchoolMineralsTest : public StageTest {
protected:
    void enter(bool withView = false) {
        startGame(1.0f, withView);
        minerals = static_cast<ActivitySchoolMinerals*>(enterAfternoonAt(Activity::SchoolMinerals));
        ASSERT_NE(minerals, nullptr);
        ASSERT_EQ(minerals, stage->schoolMineralsActivity);
    }

    // The rock still whole and falling or lying (visible), or null.
    Rock* liveRock() const {
        // A broken rock stays among the children but hidden, so the name alone is not enough to
        // find the current one.
        for (engine::Node* node : childrenNamed(minerals, "rock"))
            if (node->isVisible()) return static_cast<Rock*>(node);
        return nullptr;
    }

    // A tap at the middle of the rock; then the next frames.
    void tapRock(Rock* rock, int frames = 20) {
        // The position is read at each tap because the rock may have moved since the last one.
        tap(worldOf(rock));
        stepFrames(frames);
    }

    // Breaks the live rock with three taps and lets the next one land.
    Rock* breakRock() {
        // The rock returned is the broken one, and callers only compare it with null. The 3 s wait
        // lets the next rock settle, so that another call can follow directly.
        Rock* rock = liveRock();
        if (!rock) return nullptr;
        for (int i = 0; i < 3; ++i) tapRock(rock);
        stepSeconds(3);
        return rock;
    }

    ActivitySchoolMinerals* minerals = nullptr;
};

TEST_F(ActivitySchoolMineralsTest, TheFirstRockFallsOnlyOnceTheTableHasRisen) {
    enter();
    Rock* rock = liveRock();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(childrenNamed(minerals, "rock").size(), 1u);
    // The body must still be off at 0.4 s and on at 0.6 s, which brackets the moment of release.
    stepSeconds(0.4);
    EXPECT_FALSE(rock->getPhysicsBody()->isEnabled());
    EXPECT_GT(worldOf(rock).y, H);
    stepSeconds(0.2);
    EXPECT_TRUE(rock->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(minerals->isActive());
    stepSeconds(3);
    EXPECT_LT(worldOf(rock).y, 0.6f * H) << "it lies on the table";
}

TEST_F(ActivitySchoolMineralsTest, ThreeTapsCrackARockAndBreakItIntoDebrisAndAGem) {
    enter();
    stepSeconds(4);
    Rock* rock = liveRock();
    ASSERT_NE(rock, nullptr);

    struct Tap {
        int stage;
        const char* picture;
        size_t shapes;
    };
    // A whole rock is at stage 1, so two taps lead to stages 2 and 3 and the third, further down,
    // to stage 4. The second crack splits the body into two shapes.
    const Tap cracks[] = {{2, "stone1_2.png", 1}, {3, "stone1_3.png", 2}};
    for (const Tap& t : cracks) {
        clearSounds();
        tapRock(rock);
        EXPECT_EQ(rock->stage, t.stage);
        EXPECT_TRUE(shows(rock, t.picture)) << t.picture;
        EXPECT_EQ(rock->getPhysicsBody()->getShapes().size(), t.shapes);
        // The masks are checked after each crack because a changed set of shapes must still
        // collide and report contacts as before.
        EXPECT_EQ(rock->getPhysicsBody()->getCategoryBitmask(), 1u);
        EXPECT_EQ(rock->getPhysicsBody()->getContactTestBitmask(), 1u);
        EXPECT_EQ(playCount("rocktap.mp3"), 1);
        EXPECT_TRUE(rock->isVisible());
    }
    // Dragging does not crack it further: only a new touch counts.
    const Vec2 at = worldOf(rock);
    // The third tap becomes a drag: ten moves of 8 points, 80 in all, during which the stage must
    // not advance again.
    touchBegan(at);
    for (int i = 1; i <= 10; ++i) {
        touchMoved(at + Vec2{8.0f * static_cast<float>(i), 0});
        stepFrames(1);
    }
    EXPECT_EQ(rock->stage, 4);  // this grab was the third tap
    touchEnded(at + Vec2{80, 0});
    stepFrames(1);
    EXPECT_FALSE(rock->isVisible());
    stepFrames(1);

    // Broken: hidden, empty, and nothing of its drag is left.
    EXPECT_TRUE(rock->getPhysicsBody()->getShapes().empty());
    // The lock is static, shared by all draggable objects. A hidden rock that kept it would still
    // count as being dragged.
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
    EXPECT_EQ(minerals->getChildByName(DraggableObject::dragAnchorName), nullptr);
    EXPECT_NE(monster->followTarget.get(), rock);

    std::vector<engine::Node*> debris;
    for (engine::Node* child : minerals->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Debris pieces are sprites with a body but without the rock or gem name. The name test
        // also leaves out the next rock, which is already a child.
        if (!sprite || !sprite->getPhysicsBody() || child->getName() == "rock" || child->getName() == "gem") continue;
        for (const char* piece : {"stone1_4a.png", "stone1_4b.png", "stone1_4c.png"})
            if (shows(sprite, piece)) debris.push_back(child);
    }
    ASSERT_EQ(debris.size(), 3u);
    // The indexes rely on the order of the children: the first piece flies up and left, the second
    // down, the third right.
    EXPECT_LT(debris[0]->getPhysicsBody()->getVelocity().x, 0);
    EXPECT_GT(debris[0]->getPhysicsBody()->getVelocity().y, 0);
    EXPECT_LT(debris[1]->getPhysicsBody()->getVelocity().y, 0);
    EXPECT_GT(debris[2]->getPhysicsBody()->getVelocity().x, 0);
    // A category of 0 gives 0 when ANDed with any mask, so the pieces match no other body's mask.
    for (engine::Node* piece : debris) EXPECT_EQ(piece->getPhysicsBody()->getCategoryBitmask(), 0u);

    ASSERT_EQ(minerals->gems.size(), 1u);
    Gem* gem = minerals->gems.front();
    EXPECT_EQ(gem->getParent(), minerals);
    EXPECT_TRUE(gem->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(playedSound("gemappears.mp3"));
    Rock* next = liveRock();
    ASSERT_NE(next, nullptr);
    // The successor is a new object, not the broken rock shown again.
    EXPECT_NE(next, rock);
    EXPECT_TRUE(next->getPhysicsBody()->isEnabled()) << "the next rock falls in at once";

    stepSeconds(2.1);
    // The children are searched afresh because the pointers collected above may no longer be valid
    // once the pieces are removed.
    for (engine::Node* child : minerals->getChildren())
        for (const char* piece : {"stone1_4a.png", "stone1_4b.png", "stone1_4c.png"})
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                EXPECT_FALSE(shows(sprite, piece)) << "gone after 2 s";
            }
}

TEST_F(ActivitySchoolMineralsTest, TheFirstGemOfAKindFillsItsSlotOnceAndARepeatLeavesItAlone) {
    enter();
    stepSeconds(4);
    struct Find {
        uint32_t draw;  // every draw of the platform's random source during the break
        int kind;
        bool pops;
    };
    // The kind follows from the draw as draw % 5 + 1: draws 0 and 5 both give kind 1, 3 and 8 give
    // kind 4, and 2 gives kind 3. The repeats therefore test different draws with the same result.
    const Find finds[] = {{0, 1, true}, {5, 1, false}, {3, 4, true}, {8, 4, false}, {2, 3, true}};
    for (const Find& f : finds) {
        scriptRandom({f.draw});
        Rock* rock = liveRock();
        ASSERT_NE(rock, nullptr);
        for (int i = 0; i < 2; ++i) tapRock(rock);
        // Kinds count from 1 and slots from 0, so kind 4 is looked up at index 3.
        engine::Sprite* slot = minerals->gemFrames[static_cast<size_t>(f.kind - 1)];
        const size_t childrenBefore = slot->getChildrenCount();
        const float scaleBefore = slot->getScale();
        // Only one frame is stepped, so that a pop is still running and the sparkle still attached
        // when they are checked.
        tapRock(rock, 1);
        ASSERT_FALSE(minerals->gems.empty());
        EXPECT_EQ(minerals->gems.front()->kind, f.kind);
        EXPECT_TRUE(shows(minerals->gems.front(), "gem" + std::to_string(f.kind) + ".png"));
        EXPECT_EQ(slot->getNumberOfRunningActions() > 0, f.pops) << "kind " << f.kind;
        EXPECT_EQ(slot->getChildrenCount() > childrenBefore, f.pops) << "the discovery sparkle";
        if (!f.pops) {
            EXPECT_FLOAT_EQ(slot->getScale(), scaleBefore);
        }
        // Scripting ends here, so the draws made while the next rock falls are not forced to this
        // value.
        engine::setPlatformRandomSource({});
        stepSeconds(3);
        // After 3 s both cases agree: a new slot has finished growing to 1, and a repeated one was
        // there already.
        EXPECT_FLOAT_EQ(slot->getScale(), 1.0f);
    }
    // No draw in the table gives kinds 2 and 5, so their slots must still be closed.
    for (int kind : {2, 5}) EXPECT_FLOAT_EQ(minerals->gemFrames[static_cast<size_t>(kind - 1)]->getScale(), 0.0f);
}

// The gem a broken rock reveals takes the outline of its kind, drawn on its picture: the cut
// stones of kinds 1 and 2 the same seven facets, kinds 3 and 4 seven corners, kind 5 thirteen.
// What the child sees is what the physics touches: the outline covers the drawn gem and does
// not reach past it.
TEST_F(ActivitySchoolMineralsTest, EachGemKindHasTheOutlineOfItsPicture) {
    enter();
    stepSeconds(4);
    struct Kind {
        int kind;
        std::vector<size_t> points;  // of each polygon, smallest first
    };
    const Kind kinds[] = {{1, {3, 3, 5, 5, 5, 5, 7}}, {2, {3, 3, 5, 5, 5, 5, 7}}, {3, {7}}, {4, {7}}, {5, {13}}};
    // Filled by kind 1 and compared on kind 2, so kind 1 has to come first in the table.
    std::vector<std::vector<Vec2>> firstCutStone;
    for (const Kind& k : kinds) {
        // Draws 0 to 4 give kinds 1 to 5 in turn.
        scriptRandom({static_cast<uint32_t>(k.kind - 1)});
        ASSERT_NE(breakRock(), nullptr);
        engine::setPlatformRandomSource({});
        ASSERT_FALSE(minerals->gems.empty());
        // New gems go to the front of the list, so this stays the gem just revealed even as older
        // ones shrink away.
        Gem* gem = minerals->gems.front();
        ASSERT_EQ(gem->kind, k.kind);
        ASSERT_TRUE(shows(gem, "gem" + std::to_string(k.kind) + ".png"));

        const std::vector<std::vector<Vec2>> polygons =
            testsupport::polygonsInPicture(gem->getPhysicsBody(), gem->getContentSize());
        std::vector<size_t> points = testsupport::cornerCounts(polygons);
        // Sorting makes the comparison independent of the order in which the body holds its
        // polygons.
        std::sort(points.begin(), points.end());
        EXPECT_EQ(points, k.points) << "kind " << k.kind;
        if (k.kind == 1) firstCutStone = polygons;
        if (k.kind == 2) {
            EXPECT_EQ(polygons, firstCutStone) << "kinds 1 and 2 share their outline";
        }

        const testsupport::FramePicture picture(gem->getSpriteFrame());
        ASSERT_TRUE(picture.loaded()) << k.kind;
        const testsupport::OutlineFit fit = testsupport::fitOf(picture, polygons);
        // Both shares are needed: an outline far too large would still cover the whole gem, and
        // one far too small would lie entirely on it.
        EXPECT_GT(fit.covered, 0.995f) << "kind " << k.kind;
        EXPECT_GT(fit.onDrawing, 0.995f) << "kind " << k.kind;
    }
}

TEST_F(ActivitySchoolMineralsTest, TheOldestOfFourGemsShrinksAwaySoThatThreeRemain) {
    enter();
    stepSeconds(4);
    std::vector<Gem*> found;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(breakRock(), nullptr);
        EXPECT_EQ(minerals->gems.size(), static_cast<size_t>(n));
        // Inserting at the front keeps the same newest-first order as the activity's list, so the
        // last entry is the oldest gem.
        found.insert(found.begin(), minerals->gems.front());
    }
    // A weak reference turns null when the gem is destroyed, where a plain pointer would dangle.
    engine::WeakRef<Gem> oldest(found.back());
    ASSERT_NE(breakRock(), nullptr);
    EXPECT_EQ(minerals->gems.size(), 3u);
    EXPECT_EQ(oldest.get(), nullptr) << "shrunk over 1 s and removed";
    EXPECT_EQ(childrenNamed(minerals, "gem").size(), 3u);
    for (uint32_t r : {0u, 7u}) {
        scriptRandom({r});
        Rock* rock = minerals->generateRock();
        engine::setPlatformRandomSource({});
        // The lowest three bits choose one of eight places from 0.1 W to 0.8 W: 0 gives 0.1 W, and
        // 7 gives 0.7 + 0.1 = 0.8 W.
        EXPECT_FLOAT_EQ(rock->getPositionX(), (static_cast<float>(r & 7) / 10.0f + 0.1f) * W);
    }
}

TEST_F(ActivitySchoolMineralsTest, ComingBackStartsWithAnEmptyCollectionAndASingleNewRock) {
    enter();
    stepSeconds(4);
    ASSERT_NE(breakRock(), nullptr);
    ASSERT_NE(breakRock(), nullptr);
    // Two breaks leave hidden rocks, two gems, opened slots and a live rock, so the reset has
    // something of each sort to clear. Preparing and turning on again then follow in that order.
    minerals->deactivate();
    minerals->reset();
    EXPECT_TRUE(childrenNamed(minerals, "rock").empty());
    EXPECT_TRUE(childrenNamed(minerals, "gem").empty());
    EXPECT_TRUE(minerals->gems.empty());
    for (engine::Sprite* slot : minerals->gemFrames) EXPECT_FLOAT_EQ(slot->getScale(), 0.0f);
    minerals->prepare();
    minerals->turnOn();
    stepSeconds(1);
    EXPECT_EQ(childrenNamed(minerals, "rock").size(), 1u);
    EXPECT_TRUE(minerals->isActive());
}

TEST_F(ActivitySchoolMineralsTest, ARockCrackingAndItsGem) {
    enter(true);
    ASSERT_NE(app->getRenderer(), nullptr);
    addSky(Activity::morningSky);
    // Draw 2 makes the gem kind 3, so the pictures show the same gem on every run. The script
    // stays on until the rock has broken.
    scriptRandom({2});
    stepSeconds(4);
    Rock* rock = liveRock();
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(shoot("minerals", "rock_on_the_table"));
    // Four frames after the tap the crack is fresh in the picture. The 20 frames that follow let
    // it settle before the next tap.
    tapRock(rock, 4);
    EXPECT_TRUE(shoot("minerals", "first_crack"));
    stepFrames(20);
    tapRock(rock, 4);
    EXPECT_TRUE(shoot("minerals", "second_crack"));
    stepFrames(20);
    tapRock(rock, 6);
    EXPECT_TRUE(shoot("minerals", "broken_debris_flying"));
    engine::setPlatformRandomSource({});
    stepSeconds(1.5);
    EXPECT_TRUE(shoot("minerals", "gem_and_its_slot"));
}

}  // namespace
}  // namespace stagetest
