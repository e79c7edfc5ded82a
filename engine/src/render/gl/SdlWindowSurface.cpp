/*
 * Opens an SDL window with an OpenGL ES 2 context and wraps both as a surface that can be made
 * current, swapped and measured. Creation goes in stages: video subsystem, window, context.
 * Progress is recorded on the surface as it goes, so when a stage fails, create logs the error and
 * returns null while the destructor undoes the stages already reached.
 */
#include "engine/render/gl/SdlWindowSurface.h"

#include <SDL2/SDL.h>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<SdlWindowSurface> SdlWindowSurface::create(const Options& options) {
    std::unique_ptr<SdlWindowSurface> surface(new SdlWindowSurface());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logTagged(LogLevel::Error, "render", "SDL video failed: %s", SDL_GetError());
        return nullptr;
    }
    surface->videoStarted_ = true;
    // SDL reads these attributes when the window and context are created, so they must be set
    // after video starts and before SDL_CreateWindow. The sizes are minimums, not exact demands.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    surface->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!surface->window_) {
        logTagged(LogLevel::Error, "render", "cannot open a %dx%d window: %s", options.width, options.height,
                  SDL_GetError());
        return nullptr;
    }
    surface->context_ = SDL_GL_CreateContext(surface->window_);
    if (!surface->context_) {
        logTagged(LogLevel::Error, "render", "cannot create an OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    // The swap interval applies to the current context, so the context is bound first.
    SDL_GL_MakeCurrent(surface->window_, surface->context_);
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    return surface;
}

SdlWindowSurface::~SdlWindowSurface() {
    // The context goes before the window it was created for. The guards let a half-built surface
    // pass through here.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowSurface::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void SdlWindowSurface::present() { SDL_GL_SwapWindow(window_); }

Size SdlWindowSurface::getDrawableSize() const {
    int w = 0, h = 0;
    // With high DPI allowed, this can exceed the window size: an 800x600 window on a 2x display
    // may report 1600x1200.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
