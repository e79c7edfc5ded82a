#pragma once
// The window view: where the director's frames are shown, with its title, its size in pixels and
// the renderer that draws into it. The application keeps one (Application::getView); the director
// draws through its renderer and maps touches through its frame size.
//
// Kinds: a desktop window (an SDL window with an OpenGL ES 2 context), a headless surface (EGL
// pbuffer, for --headless and tests) and a null view (counts draws, shows nothing).

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace engine {

class GraphicsSurface;
class Renderer;

class WindowView {
public:
    // The renderer is owned; the surface (may be null) belongs to the renderer's device.
    WindowView(std::string title, std::unique_ptr<Renderer> renderer, GraphicsSurface* surface, Size frameSize);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // A window of this many pixels; null (with one log line) when no window can be made.
    static std::unique_ptr<WindowView> createWindow(const std::string& title, Size pixels, bool resizable = true);
    // A headless EGL surface of this many pixels; without EGL a null view of that size.
    static std::unique_ptr<WindowView> createHeadless(const std::string& title, Size pixels);
    static std::unique_ptr<WindowView> createNull(const std::string& title, Size pixels);

    const std::string& getTitle() const { return title_; }
    Renderer& getRenderer() { return *renderer_; }
    GraphicsSurface* getSurface() const { return surface_; }
    // The SDL window of a desktop window view, else null.
    SDL_Window* getSdlWindow() const { return window_; }

    // The drawable size in pixels (a window's may change: call refreshFrameSize after a resize).
    Size getFrameSize() const { return frameSize_; }
    // Reads the drawable size again from the surface; returns it.
    Size refreshFrameSize();

private:
    std::string title_;
    std::unique_ptr<Renderer> renderer_;
    GraphicsSurface* surface_;
    SDL_Window* window_ = nullptr;
    Size frameSize_;
};

}  // namespace engine
