// Drawing only the frames a capture reads (headless runs at full speed): every other screen frame
// runs the same pass on a null device (same statistics), the device keeps its last drawn frame,
// a captured frame is exactly what drawing every frame gives, and render textures drawn during
// skipped frames hold their drawing.

#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace rendertest;

namespace {

class CapturedFramesOnly : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolid(assets_, "red.png", 16, 16, Red);
        writeSolid(assets_, "green.png", 16, 16, Green);
        FileUtils::shared().setWritablePath(writable_.path());
        scene_ = runScene();
        sprite_ = Sprite::create("red.png");
        sprite_->setPosition(40, 40);
        scene_->addChild(sprite_);
    }

    // Captures the next frame and answers it as read back from the file.
    Image capture() {
        bool done = false;
        std::string written;
        captureScreen("frame.png", [&](bool ok, const std::string& path) {
            done = ok;
            written = path;
        });
        stepFrames(1);
        EXPECT_TRUE(done);
        std::string bytes = testsupport::TempDir::read(written);
        Image image;
        image.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written);
        return image;
    }

    testsupport::TempDir writable_;
    Scene* scene_ = nullptr;
    Sprite* sprite_ = nullptr;
};

TEST_F(CapturedFramesOnly, SkippedFramesCountTheSameAndLeaveTheLastDrawnFrameShown) {
    drawFrame();
    const RenderStats drawn = renderer().getStats();
    EXPECT_COLOR(at(40, 40), Red);
    renderer().setDrawOnlyCapturedFrames(true);
    const uint64_t presented = renderer().getFramesPresented();
    sprite_->setTexture("green.png");
    drawFrame();  // skipped: the surface still holds the red frame
    EXPECT_EQ(renderer().getFramesPresented(), presented);
    EXPECT_EQ(renderer().getStats().drawCalls, drawn.drawCalls);
    EXPECT_EQ(renderer().getStats().quads, drawn.quads);
    EXPECT_COLOR(at(40, 40), Red);
    Image shot = capture();
    EXPECT_EQ(renderer().getFramesPresented(), presented + 1);
    EXPECT_COLOR(shot.pixel(40, 180 - 1 - 40), Green);
}

TEST_F(CapturedFramesOnly, ACapturedFrameIsTheFrameDrawingEveryFrameGives) {
    Sprite* moving = Sprite::create("green.png");
    scene_->addChild(moving);
    auto run = [&](bool skipping) {
        renderer().setDrawOnlyCapturedFrames(skipping);
        for (int i = 0; i < 10; ++i) {
            moving->setPosition(100.f + 7.3f * i, 60.f + 2.1f * i);
            moving->setRotation(9.f * i);
            stepFrames(1);
        }
        return capture();
    };
    Image everyFrame = run(false);
    Image capturedOnly = run(true);
    ASSERT_EQ(everyFrame.byteSize(), capturedOnly.byteSize());
    EXPECT_TRUE(std::equal(everyFrame.data(), everyFrame.data() + everyFrame.byteSize(), capturedOnly.data()));
}

TEST_F(CapturedFramesOnly, ARenderTextureDrawnDuringSkippedFramesKeepsItsDrawing) {
    renderer().setDrawOnlyCapturedFrames(true);
    RenderTexture* canvas = RenderTexture::create(64, 64);
    canvas->setPosition(200, 90);
    scene_->addChild(canvas);
    // The drawing goes into the texture during a frame no capture reads.
    Sprite* brush = Sprite::create("green.png");
    brush->retain();
    brush->setPosition(32, 32);
    canvas->beginWithClear(0, 0, 1, 1);
    canvas->drawNode(brush);
    canvas->end();
    stepFrames(3);
    Image shot = capture();
    EXPECT_COLOR(shot.pixel(200, 180 - 1 - 90), Green);  // the brush's middle
    EXPECT_COLOR(shot.pixel(180, 180 - 1 - 70), Blue);   // the cleared corner
    brush->release();
}

}  // namespace
