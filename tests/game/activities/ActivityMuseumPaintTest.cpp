// The painting outing: the table and its pots rising at turn-on with cyan selected, strokes
// stamped one dab per point into the canvas, the colours read back from the screen, the rubber and
// the reset clearing everything.

#include "StageFixture.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityMuseumPaint.h"
#include "game/objects/Paint.h"
#include "game/objects/Rubber.h"
#include "game/objects/WhiteBoard.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// Starts the painting outing and waits out the rise of the table, so each test begins with the
// pots in place and cyan selected. Touches go through the dispatcher. What they painted is checked
// in the board's state or, when started with a view, in the pixels of a screenshot.
class PaintTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startMuseum(Activity::MuseumPaint, scale, withView);
        painting = static_cast<ActivityMuseumPaint*>(activity);
        stepSeconds(ActivityMuseumPaint::riseTime);
    }
    // Lists the pots' pictures in the order of paints: cyan, orange, red, green. The on or off in
    // each name shows the selection, so one comparison proves both that the right pot is on and
    // that the other three are off.
    std::vector<std::string> potFrames() const {
        std::vector<std::string> frames;
        for (Paint* pot : painting->paints) frames.push_back(pot->getSpriteFrame()->getName());
        return frames;
    }
    // A stroke through the dispatcher: down at the first point, one move per further point.
    void stroke(const std::vector<Vec2>& points, int finger = 0) {
        // The list must hold at least one point. A single point gives a touch down and up with no
        // move between.
        touchBegan(points.front(), finger);
        for (size_t k = 1; k < points.size(); ++k) touchMoved(points[k], finger);
        touchEnded(points.back(), finger);
        stepFrames(1);
    }
    // Takes a screenshot and reads it back from the file that shoot wrote, so the pixels are what
    // was really drawn. It needs a stage started with a view.
    engine::Image screen(const std::string& name) {
        EXPECT_TRUE(shoot(name)) << lastShot;
        std::ifstream in(lastShot, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Image image;
        image.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), lastShot);
        return image;
    }
    // Looks up a point of the canvas in a screenshot. Points count y from the bottom and image
    // rows count from the top, so in an image 100 high y 0 is row 99 and y 60 is row 39. One point
    // is taken as one pixel, with no scaling.
    static engine::Color4B at(const engine::Image& image, Vec2 p) {
        return image.pixel(static_cast<int>(p.x), image.height() - 1 - static_cast<int>(p.y));
    }
    ActivityMuseumPaint* painting = nullptr;
};

TEST_F(PaintTest, TheTableAndPotsRiseAndCyanIsSelected) {
    EXPECT_NEAR(painting->table->getPositionY(), 0, 0.5f);
    EXPECT_NEAR(painting->rubber->getPositionY(), 0.2f * H, 0.5f);
    for (Paint* pot : painting->paints) EXPECT_NEAR(pot->getPositionY(), 0.2f * H, 0.5f);
    EXPECT_EQ(potFrames(), (std::vector<std::string>{"paint_cyanon.png", "paint_orangeoff.png", "paint_redoff.png",
                                                     "paint_greenoff.png"}));
    EXPECT_EQ(painting->currentColor, (engine::Color4F{0, 1, 1, 1}));
    EXPECT_TRUE(painting->isActive());  // the base turn-on follows the rise
}

TEST_F(PaintTest, TappingAPotSelectsItAlone) {
    stepFrames(2);
    tap(worldOf(painting->redPaint));
    stepFrames(1);
    EXPECT_EQ(potFrames(), (std::vector<std::string>{"paint_cyanoff.png", "paint_orangeoff.png", "paint_redon.png",
                                                     "paint_greenoff.png"}));
    EXPECT_EQ(painting->currentColor, (engine::Color4F{1, 0, 0, 1}));
    EXPECT_EQ(playCount("button.mp3"), 1);
}

TEST_F(PaintTest, AStrokeStampsOneDabPerPointOfDistance) {
    stepFrames(2);
    WhiteBoard* board = painting->whiteBoard;
    // (move in points, dabs kept for the last segment)
    const std::vector<std::pair<float, size_t>> moves{{40, 40}, {0.5f, 40}, {1.0f, 40}, {7.9f, 7}};
    Vec2 finger{0.5f * W, 0.6f * H};
    touchBegan(finger);
    EXPECT_TRUE(board->isPainting);
    EXPECT_TRUE(board->brushes.empty());  // a tap's dab is not kept
    for (const auto& [distance, kept] : moves) {
        finger.x += distance;
        touchMoved(finger);
        EXPECT_EQ(board->brushes.size(), kept) << "after a move of " << distance;
    }
    touchEnded(finger);
    stepFrames(1);
    EXPECT_FALSE(board->isPainting);
    EXPECT_NE(monster->state, MonsterState::Idle);  // every painting touch ends with a reaction
}

TEST_F(PaintTest, ATouchOutsideTheBoardOrOnAnInactiveActivityPaintsNothing) {
    stepFrames(2);
    painting->deactivate();
    // This point lies on the board, where the stroke test paints, so only the inactive activity
    // can be the reason for the refusal.
    touchBegan({0.5f * W, 0.6f * H});
    EXPECT_FALSE(painting->whiteBoard->isPainting);
    touchEnded({0.5f * W, 0.6f * H});
    // Active again, so that the next refusal can come only from the place of the touch.
    painting->activate();
    touchBegan({0.5f * W, 1.2f * H});  // above the canvas
    EXPECT_FALSE(painting->whiteBoard->isPainting);
    touchEnded({0.5f * W, 1.2f * H});
}

// Starts the stage with a view in place of the plain start, because these tests read colours from
// the screen.
class PaintPixelsTest : public PaintTest {
protected:
    void SetUp() override {
        start(1.0f, true);
        stepFrames(2);
    }
};

TEST_F(PaintPixelsTest, EachColourPaintsAndTheRubberClears) {
    struct Case {
        // A pointer to member, so the table can name a pot and the loops look it up in the current
        // activity.
        Paint* ActivityMuseumPaint::*pot;
        engine::Color4B expected;
        float y;  // x H, one stroke per colour
    };
    // The strokes lie 0.1 H apart so that no colour covers another one's sample points.
    const std::vector<Case> cases{{&ActivityMuseumPaint::cyanPaint, {0, 255, 255, 255}, 0.50f},
                                  {&ActivityMuseumPaint::orangePaint, {255, 128, 0, 255}, 0.60f},
                                  {&ActivityMuseumPaint::redPaint, {255, 0, 0, 255}, 0.70f},
                                  {&ActivityMuseumPaint::greenPaint, {0, 255, 0, 255}, 0.80f}};
    for (const Case& c : cases) {
        tap(worldOf(painting->*c.pot));
        stroke({{0.3f * W, c.y * H}, {0.4f * W, c.y * H}, {0.5f * W, c.y * H}});
    }
    const engine::Image painted = screen("paint_board");
    for (const Case& c : cases) {
        // One sample in each segment of the stroke: 0.32 W lies between the first two points and
        // 0.45 W between the last two.
        for (float x : {0.32f, 0.45f}) {
            const engine::Color4B pixel = at(painted, {x * W, c.y * H});
            EXPECT_NEAR(pixel.r, c.expected.r, 3) << "y " << c.y << " x " << x;
            EXPECT_NEAR(pixel.g, c.expected.g, 3) << "y " << c.y << " x " << x;
            EXPECT_NEAR(pixel.b, c.expected.b, 3) << "y " << c.y << " x " << x;
        }
    }
    // Between the strokes the museum's wall shows through.
    const engine::Color4B wall = at(painted, {0.7f * W, 0.55f * H});
    const engine::Color4B wallBefore = wall;

    tap(worldOf(painting->rubber));
    stepFrames(1);
    // Four pots and the rubber, one click each.
    EXPECT_EQ(playCount("button.mp3"), 5);
    const engine::Image cleared = screen("paint_board_cleared");
    for (const Case& c : cases) {
        const engine::Color4B pixel = at(cleared, {0.45f * W, c.y * H});
        // The wall may share a channel or two with the paint, so the stroke counts as still there
        // only if all three match.
        EXPECT_FALSE(pixel.r == c.expected.r && pixel.g == c.expected.g && pixel.b == c.expected.b) << c.y;
    }
    EXPECT_EQ(at(cleared, {0.7f * W, 0.55f * H}), wallBefore);

    // Painting goes on in the selected colour (green, the last one chosen).
    stroke({{0.3f * W, 0.5f * H}, {0.4f * W, 0.5f * H}});
    const engine::Color4B again = at(screen("paint_board_again"), {0.35f * W, 0.5f * H});
    EXPECT_EQ(again.g, 255);
    EXPECT_EQ(again.r, 0);
}

TEST_F(PaintPixelsTest, TheResetClearsTheCanvasAndPutsThePropsAway) {
    stroke({{0.3f * W, 0.5f * H}, {0.5f * W, 0.5f * H}});
    const engine::Color4B before = at(screen("paint_before_reset"), {0.4f * W, 0.5f * H});
    // Proves that the stroke reached the screen. Without this the check after the reset would pass
    // on a board that was never painted.
    EXPECT_EQ(before.g, 255);
    painting->reset();
    EXPECT_NEAR(painting->table->getPositionY(), -0.6f * H, 0.5f);
    EXPECT_NEAR(painting->rubber->getPositionY(), -0.4f * H, 0.5f);
    // Puts the activity at the origin for the second picture, so that the sample point falls on
    // the same spot of the board as before.
    painting->setPosition(0, 0);
    const engine::Color4B after = at(screen("paint_after_reset"), {0.4f * W, 0.5f * H});
    EXPECT_FALSE(after.r == 0 && after.g == 255 && after.b == 255);
}

TEST_F(PaintTest, ThePaintedBoardInBothProfiles) {
    for (float scale : {1.0f, 0.5f}) {
        // SetUp or the previous round has left a stage running, so it is taken down before the
        // next profile starts.
        TearDown();
        start(scale, true);
        stepFrames(2);
        addSky();
        const float w = W;
        const float h = H;
        for (auto [pot, y] : {std::pair{&ActivityMuseumPaint::cyanPaint, 0.75f},
                              std::pair{&ActivityMuseumPaint::redPaint, 0.6f},
                              std::pair{&ActivityMuseumPaint::greenPaint, 0.45f}}) {
            tap(worldOf(painting->*pot));
            std::vector<Vec2> wave;
            // 41 points from 0.25 W to 0.75 W, swinging 0.05 H up and down through almost two
            // waves. The strokes' middles are 0.15 H apart, so the red crests at 0.65 H stay below
            // the cyan troughs at 0.70 H.
            for (int k = 0; k <= 40; ++k) {
                const float t = static_cast<float>(k) / 40;
                wave.push_back({(0.25f + 0.5f * t) * w, (y + 0.05f * std::sin(t * 12)) * h});
            }
            stroke(wave);
        }
        EXPECT_TRUE(shoot(scale == 1.0f ? "paint_painted" : "paint_painted_sd")) << lastShot;
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
