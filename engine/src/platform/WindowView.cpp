/*
 * Builds a view that pairs a renderer with the frame size it draws at, in three forms: a real SDL
 * window, a headless renderer or a null one. Each factory ends in the constructor, which takes
 * ownership of the renderer but keeps the surface as a plain pointer. That pointer is set just for
 * real windows, where refreshFrameSize uses it to follow the drawable.
 */
#include "engine/platform/WindowView.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/GraphicsSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/SdlWindowSurface.h"

namespace engine {

WindowView::WindowView(std::string title, std::unique_ptr<Renderer> renderer, GraphicsSurface* surface,
                       Size frameSize)
    : title_(std::move(title)), renderer_(std::move(renderer)), surface_(surface), frameSize_(frameSize) {
    if (!renderer_) renderer_ = Renderer::createNull();
}

WindowView::~WindowView() = default;

std::unique_ptr<WindowView> WindowView::createWindow(const std::string& title, Size pixels, bool resizable) {
    SdlWindowSurface::Options options;
    options.title = title;
    options.width = static_cast<int>(std::lround(pixels.width));
    options.height = static_cast<int>(std::lround(pixels.height));
    options.resizable = resizable;
    auto surface = SdlWindowSurface::create(options);
    if (!surface) return nullptr;
    // Both handles must be taken before the move below empties `surface`. From then on the
    // renderer owns the surface, so `raw` is usable only while the renderer lives.
    SdlWindowSurface* raw = surface.get();
    SDL_Window* window = raw->getWindow();
    auto renderer = Renderer::createWithSurface(std::move(surface));
    if (renderer->isNull()) {
        // The device failed and took the window with it.
        logTagged(LogLevel::Error, "platform", "no OpenGL ES 2 in the window \"%s\"", title.c_str());
        return nullptr;
    }
    // The drawable is measured in real pixels and can differ from the requested size: on a
    // high-density display an 800x600 window may draw at 1600x1200.
    auto view = std::make_unique<WindowView>(title, std::move(renderer), raw, raw->getDrawableSize());
    view->window_ = window;
    return view;
}

std::unique_ptr<WindowView> WindowView::createHeadless(const std::string& title, Size pixels) {
    auto renderer = Renderer::createHeadless(static_cast<int>(std::lround(pixels.width)),
                                             static_cast<int>(std::lround(pixels.height)));
    return std::make_unique<WindowView>(title, std::move(renderer), nullptr, pixels);
}

std::unique_ptr<WindowView> WindowView::createNull(const std::string& title, Size pixels) {
    return std::make_unique<WindowView>(title, Renderer::createNull(), nullptr, pixels);
}

Size WindowView::refreshFrameSize() {
    if (surface_) {
        Size drawable = surface_->getDrawableSize();
        // An empty drawable leaves the last known size in place, so callers don't suddenly get a
        // zero area.
        if (!drawable.isEmpty()) frameSize_ = drawable;
    }
    return frameSize_;
}

}  // namespace engine
