/*
 * Opens an SDL window with an OpenGL ES 2 context and shows what is drawn there. create() goes
 * from video subsystem to window to context and records each in the surface as soon as it exists.
 * When a step fails it logs, returns null and leaves the destructor to undo the steps already
 * reached. The remaining methods pass straight to SDL and rely on create() having succeeded.
 */
#include "engine/render/gl/SdlWindowSurface.h"

#include <SDL2/SDL.h>

#include <string_view>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool isInvisibleDriver(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// True when SDL_VIDEODRIVER (one name or a comma-separated list) names the driver.
bool driverWasAsked(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    std::string_view list(asked);
    const size_t length = SDL_strlen(driver);
    // With "x11,dummy" and the driver "dummy", the first pass compares "x11", drops four
    // characters, and the second pass matches.
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        // The name is not null-terminated at its comma, so the comparison is bounded; testing the
        // size first keeps a mere prefix from matching.
        if (name.size() == length && SDL_strncasecmp(name.data(), driver, length) == 0) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlWindowSurface> SdlWindowSurface::create(const Options& options) {
    std::unique_ptr<SdlWindowSurface> surface(new SdlWindowSurface());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logTagged(LogLevel::Error, "render", "SDL video failed: %s", SDL_GetError());
        return nullptr;
    }
    // Set before the checks below, so that their early returns also shut the subsystem down.
    surface->videoStarted_ = true;
    // With no display SDL falls back to a driver that shows nothing: a window there is invisible,
    // so it is only taken when SDL_VIDEODRIVER asks for it (tests draw off screen on purpose).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && isInvisibleDriver(driver) && !driverWasAsked(driver)) {
        logTagged(LogLevel::Error, "render",
                  "no display: SDL could only start its \"%s\" video driver, which shows no window", driver);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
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
    SDL_GL_MakeCurrent(surface->window_, surface->context_);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    return surface;
}

SdlWindowSurface::~SdlWindowSurface() {
    // Reverse order of creation; each test covers a create() that stopped early.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowSurface::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void SdlWindowSurface::present() { SDL_GL_SwapWindow(window_); }

Size SdlWindowSurface::getDrawableSize() const {
    int w = 0, h = 0;
    // Pixels, not window units: with high DPI allowed, an 800x600 window can have a 1600x1200
    // drawable.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
