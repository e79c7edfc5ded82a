// Screen capture: the next frame's canvas area written to a PNG, then the callback.

#include "RenderFixture.h"

#include <vector>

#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace rendertest;

namespace {

// Requests screenshots, steps the clock so that a frame is drawn, then reads the PNG back and
// checks its size and pixels. SetUp puts a red square in the bottom-left corner and a white one in
// the top-right, so a flipped or shifted picture would show. captureScreen only registers a
// request; the file and the callback come with the next step. The last test runs on a harness
// without a renderer.
class CaptureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolid(assets_, "red.png", 16, 16, Red);
        writeSolid(assets_, "white.png", 16, 16, White);
        // Relative capture names are resolved against this directory, which keeps the files in a
        // temporary place.
        FileUtils::shared().setWritablePath(writable_.path());
        scene_ = runScene();
        Sprite* bottomLeft = Sprite::create("red.png");
        bottomLeft->setPosition(8, 8);
        scene_->addChild(bottomLeft);
        Sprite* topRight = Sprite::create("white.png");
        // On the 320 by 180 canvas this 16 by 16 square covers x from 304 to 320 and y from 164 to
        // 180.
        topRight->setPosition(312, 172);
        scene_->addChild(topRight);
    }
    Image load(const std::string& path) {
        std::string bytes = testsupport::TempDir::read(path);
        Image image;
        image.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
        return image;
    }
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string path;
    };
    // The callback keeps a reference, so the Result must live until the frame has been stepped.
    // Calls are counted, not just flagged, so that a repeated callback is noticed.
    CaptureCallback recordInto(Result& result) {
        return [&result](bool ok, const std::string& path) {
            ++result.calls;
            result.ok = ok;
            result.path = path;
        };
    }
    testsupport::TempDir writable_;
    Scene* scene_ = nullptr;
};

TEST_F(CaptureTest, WritesTheNextFrameAtCanvasSizeThenCallsBack) {
    Result result;
    captureScreen("capturescreen.png", recordInto(result));
    EXPECT_EQ(result.calls, 0);  // not before the frame is drawn
    stepFrames(1);
    ASSERT_EQ(result.calls, 1);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.path, writable_.file("capturescreen.png"));
    Image shot = load(result.path);
    // Checked before sampling. Row 175 is about 5 units above the bottom edge and so inside the
    // red square, which reaches 16.
    ASSERT_EQ(shot.width(), 320);
    ASSERT_EQ(shot.height(), 180);
    // Rows from the top: the red square is at the bottom left, the white one at the top right.
    EXPECT_COLOR(shot.pixel(4, 175), Red);
    EXPECT_COLOR(shot.pixel(316, 4), White);
    EXPECT_COLOR(shot.pixel(160, 90), Black);
    // A request serves one frame: further steps must not call back again.
    stepFrames(2);
    EXPECT_EQ(result.calls, 1);
}

TEST_F(CaptureTest, LetterboxedWindowCapturesOnlyTheCanvas) {
    // The window is as wide as the canvas, so the scale stays 1 and 140 rows are left for the
    // bars. A capture of the whole window would be 320 high instead of 180.
    useWindow({320, 320});
    Result result;
    captureScreen("capturescreen.png", recordInto(result));
    stepFrames(1);
    ASSERT_TRUE(result.ok);
    Image shot = load(result.path);
    EXPECT_EQ(shot.width(), 320);
    EXPECT_EQ(shot.height(), 180);
    EXPECT_COLOR(shot.pixel(4, 175), Red);
}

TEST_F(CaptureTest, TheFileIsOverwrittenEachTime) {
    Result first, second;
    captureScreen("capturescreen.png", recordInto(first));
    stepFrames(1);
    // With the scene empty, black where the red square was shows that the second capture replaced
    // the first file.
    scene_->removeAllChildren();
    captureScreen("capturescreen.png", recordInto(second));
    stepFrames(1);
    ASSERT_TRUE(second.ok);
    EXPECT_COLOR(load(second.path).pixel(4, 175), Black);
}

TEST_F(CaptureTest, AnUnwritablePathReportsFailure) {
    Result result;
    // The directory does not exist, so writing fails; the callback must still come, once, with
    // false.
    captureScreen("/nonexistent-dir/shot.png", recordInto(result));
    stepFrames(1);
    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(log_.contains("shot.png")) << log_.text();
}

TEST_F(CaptureTest, CapturingDoesNotVisitTheSceneAgain) {
    struct Counter : Node {
        int draws = 0;
        void draw(Renderer&, const AffineTransform&, uint32_t) override { ++draws; }
    };
    auto* counter = new Counter();
    counter->init();
    counter->autorelease();
    scene_->addChild(counter);
    Result result;
    captureScreen("capturescreen.png", recordInto(result));
    stepFrames(1);
    // One step with a capture pending draws the node once, so the picture has to come from the
    // frame already being drawn, not from a second pass.
    EXPECT_EQ(counter->draws, 1);
}

TEST(CaptureWithoutRenderer, ReportsFailureOnTheMainThread) {
    testsupport::Harness harness;
    testsupport::CapturedLog log;
    harness.runScene();
    int calls = 0;
    // Starts as true, so that false afterwards can only come from the callback.
    bool ok = true;
    captureScreen("/tmp/never.png", [&](bool succeeded, const std::string&) {
        ++calls;
        ok = succeeded;
    });
    // Even a capture that cannot succeed does not call back from inside captureScreen; the failure
    // arrives with the next step.
    EXPECT_EQ(calls, 0);
    harness.stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
}

}  // namespace
