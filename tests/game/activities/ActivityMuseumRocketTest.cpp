// Rocket building: three pieces dropped onto the table, each dragged onto its silhouette and
// snapped in, the flight and the next rocket, and leaving during a flight.

#include "StageFixture.h"

#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityMuseumRocket.h"
#include "game/objects/Goal.h"
#include "game/objects/Shape.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Each start waits until the pieces lie on the table, because the tests pick them up where they
// rest. The helpers then drag with touches, as a player would, instead of setting positions.
class RocketTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startMuseum(Activity::MuseumRocket, scale, withView);
        rocket = static_cast<ActivityMuseumRocket*>(activity);
        stepSeconds(2.0);  // the pieces fall onto the table
    }
    // Drags a piece with a real finger to a point and lets it go there.
    void dragPiece(Shape* piece, Vec2 to) {
        const Vec2 from = worldOf(piece);
        touchBegan(from);
        stepFrames(1);
        // The finger goes halfway first and then rests at the target for 30 frames, giving the
        // piece time to follow. The snap is judged by where the piece is, not the finger, so a
        // release too early could miss the silhouette.
        touchMoved(from + (to - from) * 0.5f);
        stepFrames(10);
        touchMoved(to);
        stepFrames(30);
        touchEnded(to);
        stepFrames(1);
    }
    // Snaps every piece into its silhouette, one by one.
    void buildRocket() {
        // Works on a copy of the list, since the activity fills its own with new pieces once a
        // flight ends. Piece k belongs to goal k.
        const std::vector<Shape*> pieces = rocket->shapes;
        for (size_t k = 0; k < pieces.size(); ++k) {
            dragPiece(pieces[k], worldOf(rocket->goals[k]));
            // Covers the 0.2 s until the snap sound and the 0.1 s until the piece counts, so the
            // next drag starts with the last one finished.
            stepSeconds(0.4);
        }
    }
    // Reads the design from the first piece's image name: "rocket_2_1.png" has '2' after the
    // prefix, which gives 2. This works for one-digit designs and needs at least one piece laid
    // out.
    int design() const {
        const std::string name = rocket->shapes.front()->getSpriteFrame()->getName();
        return name[std::string("rocket_").size()] - '0';
    }
    ActivityMuseumRocket* rocket = nullptr;
};

TEST_F(RocketTest, TurnOnLaysOutThreePiecesThatFallOntoTheTable) {
    ASSERT_EQ(rocket->shapes.size(), 3u);
    ASSERT_EQ(rocket->goals.size(), 3u);
    const int v = design();
    // Shape ids count from 0 but image names from 1, so piece 0 of design 2 shows rocket_2_1.png
    // and its goal rocket_2_1silh.png.
    for (int k = 0; k < 3; ++k) {
        Shape* piece = rocket->shapes[static_cast<size_t>(k)];
        Goal* goal = rocket->goals[static_cast<size_t>(k)];
        EXPECT_EQ(piece->shapeId, k);
        EXPECT_EQ(goal->shapeId, k);
        EXPECT_EQ(piece->getName(), "rocketPiece");
        EXPECT_EQ(goal->getName(), "goal");
        EXPECT_EQ(piece->getSpriteFrame()->getName(), "rocket_" + std::to_string(v) + "_" + std::to_string(k + 1) + ".png");
        EXPECT_EQ(goal->getSpriteFrame()->getName(),
                  "rocket_" + std::to_string(v) + "_" + std::to_string(k + 1) + "silh.png");
        EXPECT_LT(worldOf(piece).y, 0.6f * H);  // on the table, not above the screen
        EXPECT_GT(worldOf(piece).y, 0.1f * H);
    }
    EXPECT_EQ(rocket->goals[0]->getPosition(), (Vec2{0.2f * W, 0.28f * H}));
}

TEST_F(RocketTest, APieceSnapsIntoItsOwnSilhouetteOnly) {
    Shape* piece = rocket->shapes[2];
    dragPiece(piece, worldOf(rocket->goals[0]));  // on another piece's silhouette
    stepSeconds(0.5);
    // A body still enabled means the piece stayed loose after the wrong silhouette.
    EXPECT_TRUE(piece->getPhysicsBody()->isEnabled());
    EXPECT_EQ(rocket->placedCount, 0);

    dragPiece(piece, worldOf(rocket->goals[2]));
    // The body goes off at the release already, while the sound and the count come later. That is
    // why the checks below are spread over frames.
    EXPECT_FALSE(piece->getPhysicsBody()->isEnabled());
    EXPECT_EQ(playCount("buildingrocket_01.mp3"), 0);
    stepFrames(13);  // 0.2 s
    EXPECT_EQ(playCount("buildingrocket_01.mp3"), 1);
    EXPECT_EQ(piece->getPosition(), rocket->goals[2]->getPosition());
    EXPECT_EQ(piece->getRotation(), 0);
    stepFrames(6);  // and 0.1 s later it counts
    EXPECT_EQ(rocket->placedCount, 1);
    EXPECT_EQ(rocket->goals[2]->getOpacity(), 0);
    EXPECT_EQ(piece->getGlobalZOrder(), 1);
    // The drag lock has to be free after a snap, or no other piece could be picked up.
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(RocketTest, TheSnapAreaGrowsToTheRightAndUpwards) {
    Goal* goal = rocket->goals[1];
    const engine::Rect box = goal->getBoundingBox();
    // (where the piece's centre is let go, relative to the silhouette's box, snaps)
    struct Case {
        Vec2 at;
        bool snaps;
    };
    // With a box 100 wide, a centre 10 beyond the right edge still snaps, while one 2 short of the
    // left edge does not. The same holds for top and bottom.
    const std::vector<Case> cases{
        {{box.getMaxX() + 0.1f * box.size.width, box.getMidY()}, true},
        {{box.getMidX(), box.getMaxY() + 0.1f * box.size.height}, true},
        {{box.getMinX() - 2, box.getMidY()}, false},
        {{box.getMidX(), box.getMinY() - 2}, false},
    };
    for (const Case& c : cases) {
        // A snap switches the body off, so it is switched on again to begin each case with a loose
        // piece.
        rocket->shapes[1]->getPhysicsBody()->setEnabled(true);
        rocket->shapes[1]->setPosition(c.at);
        // The check is called directly, with no frame stepped after the piece is placed, so
        // physics cannot move it off the tested point.
        EXPECT_EQ(rocket->checkShapeNearGoal(rocket->shapes[1]), c.snaps) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(RocketTest, ABuiltRocketFliesAwayAndTheNextOneIsLaidOut) {
    // Kept apart because rocket->shapes holds the next rocket's pieces after the flight. The
    // pointer is used only while the old rocket still flies.
    Shape* base = rocket->shapes[0];
    buildRocket();
    EXPECT_EQ(rocket->placedCount, 3);
    EXPECT_EQ(playCount("Rocket_flies_away.mp3"), 1);
    EXPECT_EQ(rocket->shapes[1]->getParent(), base);  // the rocket moves as one
    EXPECT_EQ(rocket->shapes[2]->getParent(), base);
    const float startY = base->getPositionY();
    stepSeconds(2.5);
    EXPECT_GT(base->getPositionY(), startY + 0.1f * H);
    // Together with the 2.5 s above this makes 5.1 s, enough for the flight to end and the next
    // layout to appear.
    stepSeconds(2.6);
    // The flight is over: a new rocket lies ready, and the old one is gone.
    EXPECT_EQ(rocket->placedCount, 0);
    ASSERT_EQ(rocket->shapes.size(), 3u);
    // Exactly three pieces means that nothing of the old rocket stayed among the new ones.
    EXPECT_EQ(childrenNamed("rocketPiece").size(), 3u);
    EXPECT_EQ(childrenNamed("goal").size(), 3u);
    for (Goal* goal : rocket->goals) EXPECT_EQ(goal->getOpacity(), 255);
    // And it can be built again.
    stepSeconds(2.0);
    buildRocket();
    EXPECT_EQ(playCount("Rocket_flies_away.mp3"), 2);
}

TEST_F(RocketTest, EveryDesignIsAssembledPieceByPiece) {
    for (int v = 1; v <= 3; ++v) {
        rocket->cleanActivity();
        // A constant random value picks the design: 0 gives design 1, 1 gives design 2 and 2 gives
        // design 3. The seeded generator is put back right after the layout, so the fixed value
        // affects nothing else.
        engine::setPlatformRandomSource([v] { return static_cast<uint32_t>(v - 1); });
        rocket->addRocketShapeGoal();
        engine::seedPlatformRandom(engine::DefaultRandomSeed);
        ASSERT_EQ(design(), v);
        stepSeconds(2.0);
        const std::vector<Shape*> pieces = rocket->shapes;
        for (size_t k = 0; k < pieces.size(); ++k) {
            dragPiece(pieces[k], worldOf(rocket->goals[k]));
            stepSeconds(0.4);
            EXPECT_EQ(rocket->placedCount, static_cast<int>(k + 1)) << "design " << v << ", piece " << k;
        }
        // Sounds are not cleared between rounds, so the count of flights equals the number of the
        // round.
        EXPECT_EQ(playCount("Rocket_flies_away.mp3"), v);
        // Lets the flight end and the next rocket appear before the following round clears the
        // table.
        stepSeconds(5.1);
        EXPECT_EQ(childrenNamed("rocketPiece").size(), 3u);
    }
}

TEST_F(RocketTest, LeavingDuringTheFlightBringsAFreshRocketOnReturn) {
    buildRocket();
    stepSeconds(1.0);
    stage->direction = 1;
    rocket->turnOff();  // there is no neighbour here: the activity only cleans up
    EXPECT_TRUE(childrenNamed("rocketPiece").empty());
    EXPECT_TRUE(childrenNamed("goal").empty());
    // Steps well past the moment when the interrupted flight would have ended and laid out a new
    // rocket.
    stepSeconds(5.0);
    EXPECT_TRUE(childrenNamed("rocketPiece").empty());  // the flight's end brought no rocket
    rocket->reset();
    rocket->turnOn();
    EXPECT_EQ(childrenNamed("rocketPiece").size(), 3u);
    EXPECT_EQ(rocket->placedCount, 0);
}

TEST_F(RocketTest, ARocketAssembledInBothProfiles) {
    for (float scale : {1.0f, 0.5f}) {
        // SetUp has already started a stage, so each round closes the previous one first. The last
        // stage is left to the framework's own TearDown.
        TearDown();
        start(scale, true);
        addSky();
        const std::vector<Shape*> pieces = rocket->shapes;
        for (size_t k = 0; k < 2; ++k) {
            dragPiece(pieces[k], worldOf(rocket->goals[k]));
            stepSeconds(0.4);
        }
        EXPECT_TRUE(shoot(scale == 1.0f ? "rocket_two_pieces" : "rocket_two_pieces_sd")) << lastShot;
        dragPiece(pieces[2], worldOf(rocket->goals[2]));
        // About 0.3 s of this goes into the snap and the count, and the rest shows the rocket in
        // the air.
        stepSeconds(1.5);
        EXPECT_TRUE(shoot(scale == 1.0f ? "rocket_flying" : "rocket_flying_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
