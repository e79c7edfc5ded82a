#pragma once
// An SDL2 window with an OpenGL ES 2 context (SDL_GL_CONTEXT_PROFILE_ES): 8-bit RGBA, 24-bit
// depth, 8-bit stencil. Under SDL_VIDEODRIVER=offscreen it works without a display (EGL inside).
// The host reads input from getWindow(). With high-DPI the drawable can be larger than the
// window: the host gives getDrawableSize() to Director::setFrameSize, again after a resize.

#include <memory>
#include <string>

#include "engine/render/GraphicsSurface.h"

struct SDL_Window;

namespace engine {

class SdlWindowSurface final : public GraphicsSurface {
public:
    struct Options {
        std::string title = "Gobbleton";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool fullscreen = false;
        bool hidden = false;
        bool vsync = true;
    };

    // Null (with one log line) when the window or the context cannot be created.
    static std::unique_ptr<SdlWindowSurface> create(const Options& options);
    ~SdlWindowSurface() override;

    const char* getName() const override { return "sdl-window"; }
    bool makeCurrent() override;
    void present() override;
    Size getDrawableSize() const override;
    SDL_Window* getWindow() const { return window_; }

private:
    SdlWindowSurface() = default;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace engine
