// The spring water surface: which column a splash reaches, waves that travel and decay, a surface
// that only moves when it is drawn, and the strip it draws.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/effects/WaterColumn.h"
#include "game/foundation/effects/WaterNode.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

namespace {

// Splashes a water surface and reads back its column heights and speeds, its vertices and its
// colours. The fixture writes the canvas size and scale factor to the CustomGlobals statics before
// it builds a node, and a test may call useCanvas again to swap in a node for another canvas.
// Motion comes from drawing: showWater puts the node in a running scene with a renderer, a splash
// sets the speed of one column, and the frames stepped after that carry the wave to its
// neighbours.
class WaterNodeTest : public testsupport::EngineTest {
protected:
    void SetUp() override { useCanvas({1920, 1080}, 1.0f); }
    void TearDown() override {
        // The node goes first, while the engine is still up, and the statics return to zero so
        // that no canvas size leaks into a later test.
        water.reset();
        CustomGlobals::canvasSize = {0, 0};
        CustomGlobals::deviceScaleFactor = 0;
        EngineTest::TearDown();
    }
    void useCanvas(engine::Size canvas, float dsf) {
        CustomGlobals::canvasSize = canvas;
        CustomGlobals::deviceScaleFactor = dsf;
        setCanvas(canvas);
        water = new WaterNode();
        water->init();
        // A new node starts with a reference of its own and the RefPtr adds another; without this
        // release, reset() would leave the node alive.
        water->release();  // the RefPtr holds it
    }
    // Puts the water in a scene that is drawn every frame.
    void showWater() {
        attachNullRenderer();
        runScene()->addChild(water.get());
    }
    float height(int column) const { return water->columns[static_cast<size_t>(column)]->height; }
    // The rest height scales with the device: 500 at factor 1, 250 at factor 0.5.
    float rest() const { return 500.0f * CustomGlobals::deviceScaleFactor; }
    // The largest distance of any column from the rest height.
    float largestWave() const {
        float largest = 0;
        for (int i = 0; i < WaterNode::columnCount; ++i) largest = std::max(largest, std::fabs(height(i) - rest()));
        return largest;
    }

    engine::RefPtr<WaterNode> water;
};

struct ColumnCase {
    engine::Size canvas;
    float dsf;
    float x;  // as a fraction of W
    int column;
};

class WaterColumnIndexTest : public WaterNodeTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(WaterColumnIndexTest, ASplashReachesTheColumnUnderX) {
    const ColumnCase& c = GetParam();
    useCanvas(c.canvas, c.dsf);
    const float x = c.x * c.canvas.width;
    EXPECT_EQ(water->columnIndexAt(x), c.column);
    water->splash(x, 50);
    // The speed is the splash value itself, at factor 0.5 as well as at 1.
    EXPECT_FLOAT_EQ(water->columns[static_cast<size_t>(c.column)]->speed, 50.0f);
}

// Half of 1920 is 960, and 960 / (1920 / 199) = 99.5, which is cut down to column 99, not rounded
// up. Fractions below 0 or above 1 land on the end columns 0 and 199.
INSTANTIATE_TEST_SUITE_P(
    Columns, WaterColumnIndexTest,
    ::testing::Values(ColumnCase{{1920, 1080}, 1.0f, 0.0f, 0}, ColumnCase{{1920, 1080}, 1.0f, 0.5f, 99},
                      ColumnCase{{1920, 1080}, 1.0f, 1.0f, 199}, ColumnCase{{1920, 1080}, 1.0f, -0.2f, 0},
                      ColumnCase{{1920, 1080}, 1.0f, 1.5f, 199}, ColumnCase{{960, 540}, 0.5f, 0.0f, 0},
                      ColumnCase{{960, 540}, 0.5f, 0.5f, 99}, ColumnCase{{960, 540}, 0.5f, 1.0f, 199}));

TEST_F(WaterNodeTest, ItsGeometryIsFixed) {
    EXPECT_EQ(water->columns.size(), 200u);
    // 200 columns leave 199 gaps, so the last column stands on the right edge.
    EXPECT_FLOAT_EQ(water->columnWidth, 1920.0f / 199.0f);
    EXPECT_EQ(water->surfaceColor, (engine::Color4B{113, 191, 216, 255}));
    EXPECT_EQ(water->bottomColor, (engine::Color4B{113, 191, 216, 255}));
    for (const WaterColumn* column : water->columns) {
        EXPECT_FLOAT_EQ(column->targetHeight, 500.0f);
        EXPECT_FLOAT_EQ(column->height, 500.0f);
        EXPECT_FLOAT_EQ(column->speed, 0.0f);
    }
}

TEST_F(WaterNodeTest, ASecondSplashOnAColumnReplacesTheFirst) {
    water->splash(960, 30);
    // 962 / 9.648 = 99.7, so this hits column 99 just as 960 does. A speed of -20 would mean that
    // splashes add up.
    water->splash(962, -50);
    EXPECT_FLOAT_EQ(water->columns[99]->speed, -50.0f);
}

TEST_F(WaterNodeTest, ASplashTravelsOutwardAndDecays) {
    showWater();
    water->splash(960, 50);
    stepFrames(1);
    EXPECT_GT(height(99), rest()) << "the splashed column rises";
    EXPECT_FLOAT_EQ(height(99 + 20), rest()) << "a far column has not moved yet";
    EXPECT_FLOAT_EQ(height(99 - 20), rest());
    stepFrames(9);
    EXPECT_NE(height(99 + 20), rest()) << "ten frames later the wave has reached it";
    EXPECT_NE(height(99 - 20), rest());
    EXPECT_FLOAT_EQ(height(0), rest()) << "but not the far end";

    // A wave swings through the rest height and a single frame could catch it low, so the peaks
    // over 30 frames are compared.
    float early = 0;
    for (int i = 0; i < 30; ++i) {
        stepFrames(1);
        early = std::max(early, largestWave());
    }
    stepFrames(3000);
    float late = 0;
    for (int i = 0; i < 30; ++i) {
        stepFrames(1);
        late = std::max(late, largestWave());
    }
    EXPECT_LT(late, early * 0.5f) << "early " << early << ", late " << late;
}

TEST_F(WaterNodeTest, AnUntouchedSurfaceStaysFlatAtItsRestHeight) {
    showWater();
    stepFrames(120);
    for (int i = 0; i < WaterNode::columnCount; ++i) ASSERT_FLOAT_EQ(height(i), rest()) << i;
    for (int i = 0; i < WaterNode::columnCount; ++i) ASSERT_EQ(water->vertices[static_cast<size_t>(i) * 4 + 1], 500);
}

TEST_F(WaterNodeTest, ItAdvancesOncePerDrawnFrameAndNotWhenHidden) {
    // The reference is in no scene and moves just by the update calls below. Equal heights after
    // five frames and five updates mean one update per drawn frame.
    WaterNode reference;
    reference.init();
    showWater();
    water->splash(960, 50);
    reference.splash(960, 50);
    stepFrames(5);
    for (int i = 0; i < 5; ++i) reference.update();
    EXPECT_FLOAT_EQ(height(99), reference.columns[99]->height);

    water->setVisible(false);
    const float before = height(99);
    stepFrames(30);
    EXPECT_FLOAT_EQ(height(99), before) << "a hidden surface stands still";
    water->setVisible(true);
    stepFrames(1);
    EXPECT_NE(height(99), before);
}

TEST_F(WaterNodeTest, WaterOutsideTheSceneDoesNotAdvance) {
    attachNullRenderer();
    runScene();
    water->splash(960, 50);
    stepFrames(30);
    EXPECT_FLOAT_EQ(height(99), rest());
    // The splash is not lost: its speed waits in the column until the surface is drawn.
    EXPECT_FLOAT_EQ(water->columns[99]->speed, 50.0f);
}

TEST_F(WaterNodeTest, TheStripRunsAcrossTheCanvasWithABottomVertexUnderEachColumn) {
    showWater();
    water->splash(960, 50);
    stepFrames(3);
    for (int i = 0; i < WaterNode::columnCount; ++i) {
        // Four values per column: top x, top y, bottom x, bottom y.
        const size_t v = static_cast<size_t>(i) * 4;
        ASSERT_EQ(water->vertices[v], static_cast<uint16_t>(water->columnWidth * static_cast<float>(i)));
        ASSERT_EQ(water->vertices[v + 1], static_cast<uint16_t>(height(i)));
        ASSERT_EQ(water->vertices[v + 2], water->vertices[v]);
        ASSERT_EQ(water->vertices[v + 3], 0);
    }
    // The float product of width and 199 may fall just short of 1920, and the cast then cuts it to
    // 1919.
    EXPECT_GE(water->vertices[199 * 4], 1919);
    for (int i = 0; i < WaterNode::vertexCount; ++i)
        ASSERT_EQ(water->colors[static_cast<size_t>(i)], i % 2 ? water->bottomColor : water->surfaceColor);
}

TEST_F(WaterNodeTest, HeightsOutsideTheVertexRangeAreClamped) {
    showWater();
    // Vertices are 16-bit unsigned, and converting a float outside 0 to 65535 is undefined in C++,
    // so the clamp must come before the cast. The two splashes are 99 columns apart and cannot
    // disturb each other within one frame.
    water->splash(960, -5000);
    water->splash(0, 400000);
    stepFrames(1);
    EXPECT_EQ(water->vertices[99 * 4 + 1], 0) << "below the origin";
    EXPECT_EQ(water->vertices[0 * 4 + 1], 65535) << "beyond the format";
}

TEST_F(WaterNodeTest, ASplashThatIsNotANumberIsIgnored) {
    testsupport::CapturedLog log;
    water->splash(std::nanf(""), 20);
    EXPECT_FLOAT_EQ(water->columns[0]->speed, 20.0f) << "an x that is not a number acts on column 0";
    water->splash(960, std::nanf(""));
    EXPECT_FLOAT_EQ(water->columns[99]->speed, 0.0f);
    // The two calls log one line between them.
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(WaterNodeTest, ChangedColoursReachEveryVertex) {
    water->changeColors({10, 20, 30, 255}, {40, 50, 60, 128});
    EXPECT_EQ(water->colors[0], (engine::Color4B{10, 20, 30, 255}));
    // Vertex 399 is the last one and odd, hence a bottom vertex. No frame is stepped: the colours
    // change within the call.
    EXPECT_EQ(water->colors[399], (engine::Color4B{40, 50, 60, 128}));
}

}  // namespace
