// The graphics surfaces: an SDL window (offscreen under SDL_VIDEODRIVER=offscreen) and the
// headless EGL surface both draw through the same OpenGL ES 2 device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderFixture.h"
#include "support/IgnoreLeaks.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/EglHeadlessSurface.h"
#include "engine/render/gl/SdlWindowSurface.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// Draws, on a red clear, a blue layer over the left half and a green layer clipped to the lower
// left quarter of the right half (a stencil), then reads pixels back.
void drawAndProbe(Renderer& renderer, Size pixels) {
    testsupport::Harness harness;
    harness.setCanvas({160, 90}, pixels);
    harness.director()->setClearColor(Color4F{1, 0, 0, 1});
    harness.director()->setRenderer(&renderer);
    Scene* scene = harness.runScene();
    scene->addChild(LayerColor::create(Color4B{0, 0, 255, 255}, 80, 90));
    ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B{255, 255, 255, 255}, 40, 45));
    clip->setPosition(80, 0);
    clip->addChild(LayerColor::create(Color4B{0, 255, 0, 255}, 80, 90));
    scene->addChild(clip);
    harness.stepFrames(1);
    Image frame;
    ASSERT_TRUE(renderer.readPixels(Rect{0, 0, pixels.width, pixels.height}, frame));
    EXPECT_COLOR(frame.pixel(10, 10), Blue);
    EXPECT_COLOR(frame.pixel(100, 80), Green);  // rows from the top: canvas y 9
    EXPECT_COLOR(frame.pixel(100, 10), Red);
    EXPECT_COLOR(frame.pixel(140, 80), Red);
    EXPECT_EQ(renderer.getStats().clips, 1u);
    harness.director()->setRenderer(nullptr);
}

TEST(SurfaceTest, SdlWindowDrawsWithAStencilBufferAndReadsBack) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    // SDL loads and unloads its own copy of the GL driver for the window; what that driver keeps
    // for the process can no longer be attributed to a library once it is unloaded.
    testsupport::IgnoreLeaksInScope systemLibraries;
    SdlWindowSurface::Options options;
    options.width = 160;
    options.height = 90;
    options.hidden = true;
    options.vsync = false;
    auto surface = SdlWindowSurface::create(options);
    ASSERT_TRUE(surface);
    EXPECT_NE(surface->getWindow(), nullptr);
    EXPECT_EQ(surface->getDrawableSize(), (Size{160, 90}));
    auto renderer = Renderer::createWithSurface(std::move(surface));
    ASSERT_FALSE(renderer->isNull());
    EXPECT_STREQ(renderer->getBackendName(), "gles2");
    drawAndProbe(*renderer, {160, 90});
}

TEST(SurfaceTest, HeadlessSurfaceResizes) {
    auto surface = EglHeadlessSurface::create(64, 32);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->getDrawableSize(), (Size{64, 32}));
    EXPECT_TRUE(surface->resize(160, 90));
    EXPECT_EQ(surface->getDrawableSize(), (Size{160, 90}));
    EXPECT_FALSE(surface->resize(0, 10));
    auto renderer = Renderer::createWithSurface(std::move(surface));
    ASSERT_FALSE(renderer->isNull());
    drawAndProbe(*renderer, {160, 90});
}

TEST(SurfaceTest, InvalidHeadlessSizeIsRefused) {
    testsupport::CapturedLog log;
    EXPECT_EQ(EglHeadlessSurface::create(0, 100), nullptr);
    EXPECT_EQ(log.count(), 1u);
    auto renderer = Renderer::createHeadless(-5, 10);
    EXPECT_TRUE(renderer->isNull());  // falls back to drawing nothing
}

}  // namespace
