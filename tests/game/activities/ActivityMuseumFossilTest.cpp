// The dig site: rifts tapped open stage by stage to a fossil, at most four fossils lying about,
// the monster's gaze on a dragged fossil, a visit that starts with closed rocks, and fossils that
// come to rest whole on the screen whichever way up they land.

#include "StageFixture.h"

#include <fstream>
#include <iterator>

#include "engine/physics/PhysicsBody.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "game/day/activities/ActivityMuseumFossil.h"
#include "game/objects/Fossil.h"
#include "game/objects/Rift.h"

using namespace stagetest;

namespace {

class FossilTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startMuseum(Activity::MuseumFossil, scale, withView);
        dig = static_cast<ActivityMuseumFossil*>(activity);
    }
    void tapRift(Rift* rift, int times, int finger = 0) {
        for (int k = 0; k < times; ++k) {
            tap(worldOf(rift), finger);
            stepFrames(1);
        }
    }
    // Six taps free a fossil; it is then laid on the floor beside the others, as a player drags
    // them away, so that the fossils do not pile up over the rocks.
    void digFossil(Rift* rift, int finger = 0) {
        tapRift(rift, 6, finger);
        std::vector<Fossil*> all = fossils();
        if (all.empty()) return;
        all.back()->setPosition(0.3f * W + 0.12f * W * static_cast<float>(laid++ % 6), 0.15f * H);
    }
    std::vector<Fossil*> fossils() const {
        std::vector<Fossil*> found;
        for (engine::Node* node : childrenNamed("fossil")) found.push_back(static_cast<Fossil*>(node));
        return found;
    }
    std::string frameOf(const engine::Sprite* sprite) const { return sprite->getSpriteFrame()->getName(); }
    // How many of the sprite's drawn pixels (any opacity, read from the pack's atlas page) lie off the
    // canvas where the sprite is now.
    int pixelsOffCanvas(const engine::Sprite* sprite) const {
        const engine::SpriteFrame* frame = sprite->getSpriteFrame();
        EXPECT_FALSE(frame->isRotated());
        std::ifstream in(frame->getTexture()->getPath(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Image page;
        EXPECT_TRUE(page.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "page"));
        const engine::Rect& rect = frame->getRect();
        const engine::Size& size = frame->getOriginalSize();
        // The trimmed picture's bottom-left corner in the sprite's content, y up.
        const engine::Vec2 corner{size.width / 2 + frame->getOffset().x - rect.size.width / 2,
                                  size.height / 2 + frame->getOffset().y - rect.size.height / 2};
        const int columns = static_cast<int>(rect.size.width), rows = static_cast<int>(rect.size.height);
        int off = 0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const engine::Color4B texel = page.pixel(static_cast<int>(rect.origin.x) + column,
                                                         static_cast<int>(rect.origin.y) + row);
                if (texel.a == 0) continue;
                const engine::Vec2 at = sprite->convertToWorldSpace(
                    corner + engine::Vec2{static_cast<float>(column) + 0.5f, static_cast<float>(rows - row) - 0.5f});
                off += at.x < 0 || at.y < 0 || at.x > W || at.y > H;
            }
        }
        return off;
    }
    ActivityMuseumFossil* dig = nullptr;
    int laid = 0;
};

TEST_F(FossilTest, LoadsTwoClosedRocksAndATable) {
    ASSERT_NE(dig->leftRift, nullptr);
    ASSERT_NE(dig->rightRift, nullptr);
    EXPECT_EQ(dig->leftRift->getPosition(), (engine::Vec2{0.15f * W, 0.3f * H}));
    EXPECT_EQ(dig->rightRift->getPosition(), (engine::Vec2{0.85f * W, 0.5f * H}));
    for (Rift* rift : {dig->leftRift, dig->rightRift}) {
        EXPECT_EQ(rift->stage, 1);
        EXPECT_EQ(frameOf(rift), "fossil_" + std::to_string(rift->kind) + "_1.png");
    }
    EXPECT_NE(dig->box, nullptr);
}

TEST_F(FossilTest, EverySecondTapOpensTheRockFurtherAndTheSixthFreesAFossil) {
    Rift* rift = dig->leftRift;
    const int kind = rift->kind;
    // (taps so far, stage shown)
    const std::vector<std::pair<int, int>> steps{{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}};
    for (const auto& [taps, stage] : steps) {
        tapRift(rift, 1);
        EXPECT_EQ(rift->stage, stage) << "after tap " << taps;
    }
    EXPECT_EQ(playCount("rocktap.mp3"), 5);
    EXPECT_TRUE(fossils().empty());

    tapRift(rift, 1);
    EXPECT_EQ(rift->stage, 4);
    EXPECT_EQ(frameOf(rift), "fossil_" + std::to_string(kind) + "_4.png");
    ASSERT_EQ(fossils().size(), 1u);
    const std::string look = frameOf(fossils()[0]);
    EXPECT_TRUE(look == "fossil_" + std::to_string(kind) + "_4a.png" ||
                look == "fossil_" + std::to_string(kind) + "_4b.png")
        << look;
    EXPECT_EQ(playCount("gemappears.mp3"), 1);
    EXPECT_NE(monster->state, MonsterState::Idle);

    // The open rock waits and fades: taps are refused for 3 s, then the rock is closed again.
    tapRift(rift, 2);
    EXPECT_EQ(playCount("rocktap.mp3"), 6);
    stepSeconds(3.1);
    EXPECT_EQ(rift->stage, 1);
    EXPECT_EQ(rift->getOpacity(), 255);
    EXPECT_EQ(frameOf(rift), "fossil_" + std::to_string(rift->kind) + "_1.png");

    // The fossil fell out of the rock onto the ground below.
    EXPECT_LT(worldOf(fossils()[0]).y, 0.3f * H);
}

TEST_F(FossilTest, TheFifthFossilSendsTheOldestAway) {
    std::vector<Fossil*> made;
    for (int n = 0; n < 4; ++n) {
        digFossil(dig->leftRift);
        made.push_back(fossils().back());
        stepSeconds(3.1);
    }
    ASSERT_EQ(fossils().size(), 4u);
    digFossil(dig->leftRift);
    EXPECT_EQ(fossils().size(), 5u);  // the oldest shrinks while the new one drops out
    EXPECT_NE(made[0]->getActionByTag(ActivityMuseumFossil::fossilLeavingActionTag), nullptr);
    stepSeconds(1.1);
    const std::vector<Fossil*> left = fossils();
    EXPECT_EQ(left.size(), 4u);
    EXPECT_EQ(std::find(left.begin(), left.end(), made[0]), left.end());
}

TEST_F(FossilTest, BothRiftsOpeningTogetherStillLeaveFourAtRest) {
    for (int n = 0; n < 2; ++n) {
        digFossil(dig->leftRift);
        digFossil(dig->rightRift);
        stepSeconds(3.1);
    }
    ASSERT_EQ(fossils().size(), 4u);
    digFossil(dig->leftRift);
    digFossil(dig->rightRift);
    stepSeconds(1.1);
    EXPECT_EQ(fossils().size(), 4u);
    // And it holds on the next round too.
    stepSeconds(2.0);
    digFossil(dig->leftRift);
    stepSeconds(1.1);
    EXPECT_EQ(fossils().size(), 4u);
}

TEST_F(FossilTest, AFossilIsWatchedWhileDraggedAndLetGoAtOnce) {
    tapRift(dig->leftRift, 6);
    stepSeconds(2.0);
    Fossil* fossil = fossils()[0];
    const engine::Vec2 at = worldOf(fossil);
    touchBegan(at);
    stepFrames(1);
    EXPECT_TRUE(fossil->isDragging);
    EXPECT_EQ(monster->followTarget.get(), fossil);
    touchMoved(at + engine::Vec2{300, 200});
    stepFrames(20);
    EXPECT_GT(worldOf(fossil).x, at.x + 200);
    touchEnded(at + engine::Vec2{300, 200});
    stepFrames(1);
    EXPECT_FALSE(fossil->isDragging);
    EXPECT_EQ(monster->followTarget.get(), nullptr);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(FossilTest, TheOldestLeavingDoesNotEndTheGazeOnAnotherFossil) {
    for (int n = 0; n < 4; ++n) {
        digFossil(dig->leftRift);
        stepSeconds(3.1);
    }
    stepSeconds(1.0);
    Fossil* held = fossils().back();
    touchBegan(worldOf(held));
    stepFrames(1);
    ASSERT_EQ(monster->followTarget.get(), held);
    digFossil(dig->rightRift, 1);  // a fifth, by another finger: the oldest shrinks away
    stepSeconds(1.2);
    EXPECT_EQ(fossils().size(), 4u);
    EXPECT_EQ(monster->followTarget.get(), held);
    touchEnded(worldOf(held));
}

TEST_F(FossilTest, AResetDuringTheOpenRockPauseLeavesAClosedRock) {
    tapRift(dig->leftRift, 6);
    stepSeconds(1.0);  // the open rock is waiting
    dig->reset();
    EXPECT_TRUE(fossils().empty());
    const int kind = dig->leftRift->kind;
    stepSeconds(3.0);
    EXPECT_EQ(dig->leftRift->stage, 1);
    EXPECT_EQ(dig->leftRift->kind, kind);
    EXPECT_EQ(dig->leftRift->getOpacity(), 255);
    EXPECT_EQ(dig->rightRift->stage, 1);
}

TEST_F(FossilTest, AnInactiveDigSiteRefusesTaps) {
    dig->deactivate();
    tapRift(dig->leftRift, 6);
    EXPECT_EQ(dig->leftRift->stage, 1);
    EXPECT_EQ(playCount("rocktap.mp3"), 0);
}

TEST_F(FossilTest, AnUncoveredFossilComesToRestWhollyOnTheScreen) {
    for (float scale : {1.0f, 0.5f}) {
        start(scale);
        // Out of both rocks, where they tumble off the table's ends onto the floor...
        tapRift(dig->leftRift, 6);
        tapRift(dig->rightRift, 6);
        stepSeconds(3.0);
        // ... and dropped onto the table at each quarter turn.
        for (int turn = 0; turn < 4; ++turn) {
            Fossil* fossil = Fossil::create(1 + turn % 3);
            fossil->setRotation(90.0f * static_cast<float>(turn));
            fossil->setPosition((0.3f + 0.15f * static_cast<float>(turn)) * W, 0.5f * H);
            dig->addChild(fossil);
        }
        stepSeconds(5.0);
        ASSERT_EQ(fossils().size(), 6u);
        for (Fossil* fossil : fossils()) {
            SCOPED_TRACE(frameOf(fossil) + " at rest turned " + std::to_string(fossil->getRotation()) + " at " +
                         std::to_string(fossil->getPositionX()) + ", " + std::to_string(fossil->getPositionY()) +
                         " (scale " + std::to_string(scale) + ")");
            EXPECT_LT(fossil->getPhysicsBody()->getVelocity().length(), 5.0f * dsf);
            EXPECT_EQ(pixelsOffCanvas(fossil), 0);
        }
        TearDown();
    }
}

class FossilShotTest : public FossilTest {
protected:
    void SetUp() override {}
};

TEST_F(FossilShotTest, ARockCrackingAndItsFossil) {
    for (float scale : {1.0f, 0.5f}) {
        start(scale, true);
        addSky();
        tapRift(dig->rightRift, 4);  // the right rock half open
        tapRift(dig->leftRift, 6);
        stepSeconds(1.0);
        EXPECT_TRUE(shoot(scale == 1.0f ? "fossil_dig" : "fossil_dig_sd")) << lastShot;
        tapRift(dig->rightRift, 2);  // the right rock's fossil too, and both come to rest
        stepSeconds(3.0);
        EXPECT_TRUE(shoot(scale == 1.0f ? "fossil_rest" : "fossil_rest_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
        TearDown();
    }
}

}  // namespace
