/*
 * Gives OpenGL ES 2 drawing without a window, by making a context current on an off-screen
 * pbuffer. create obtains the display, config, context and pbuffer in that order, since each needs
 * the ones before it, and returns null at the first failure. Impl owns the context and the pbuffer
 * and frees them in its destructor, so the early returns need no cleanup of their own.
 */
#include "engine/render/gl/EglHeadlessSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The display is opened once and kept for the life of the process. Terminating it would unload
// Mesa's driver, making every later surface pay for loading it again, and leaving the driver's
// own allocations without a module to name them at exit (so leak reports could not tell them
// from ours).
EGLDisplay openDisplay() {
    // Only a display that was initialized is stored, so after a failure the next call tries again.
    static EGLDisplay display = EGL_NO_DISPLAY;
    if (display != EGL_NO_DISPLAY) return display;
    EGLDisplay candidate = EGL_NO_DISPLAY;
    // Asking without a display lists the client extensions. EGL returns null here when it does not
    // support that query, hence the null test below.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    EGLint major = 0, minor = 0;
    // The default display is the fallback both when the surfaceless one is missing and when it
    // does not initialize.
    if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
        candidate = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) return EGL_NO_DISPLAY;
    }
    display = candidate;
    return display;
}

}  // namespace

struct EglHeadlessSurface::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    int width = 0, height = 0;

    ~Impl() {
        if (display == EGL_NO_DISPLAY) return;
        // EGL puts off destroying a context or surface while it is current, so both are released
        // from the thread first.
        if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    }

    bool makePbuffer(int w, int h) {
        const EGLint attributes[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
        // The new pbuffer is created before the old one is touched, so if this fails the old
        // surface, its size and the current binding remain usable.
        EGLSurface fresh = eglCreatePbufferSurface(display, config, attributes);
        if (fresh == EGL_NO_SURFACE) return false;
        if (surface != EGL_NO_SURFACE) {
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroySurface(display, surface);
        }
        surface = fresh;
        width = w;
        height = h;
        // The context is kept across a change of pbuffer, so textures, buffers and programs
        // survive a resize; the pixels drawn so far do not.
        return eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
    }
};

EglHeadlessSurface::EglHeadlessSurface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EglHeadlessSurface::~EglHeadlessSurface() = default;

std::unique_ptr<EglHeadlessSurface> EglHeadlessSurface::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        logTagged(LogLevel::Error, "render", "headless surface of invalid size %dx%d", width, height);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = openDisplay();
    if (impl->display == EGL_NO_DISPLAY) {
        logTagged(LogLevel::Error, "render", "no EGL display for headless drawing");
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count has to be checked too. The sizes
    // asked for are minimums.
    if (!eglChooseConfig(impl->display, configAttributes, &impl->config, 1, &count) || count < 1) {
        logTagged(LogLevel::Error, "render", "EGL has no RGBA8/depth24/stencil8 pbuffer configuration");
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound at that moment, so this must come before
    // it.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    impl->context = eglCreateContext(impl->display, impl->config, EGL_NO_CONTEXT, contextAttributes);
    if (impl->context == EGL_NO_CONTEXT) {
        logTagged(LogLevel::Error, "render", "cannot create an OpenGL ES 2 context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }
    if (!impl->makePbuffer(width, height)) {
        logTagged(LogLevel::Error, "render", "cannot create a %dx%d pbuffer (EGL error 0x%x)", width, height,
                  eglGetError());
        return nullptr;
    }
    return std::unique_ptr<EglHeadlessSurface>(new EglHeadlessSurface(std::move(impl)));
}

bool EglHeadlessSurface::makeCurrent() {
    // Skips the EGL call when this context and pbuffer are already current. Both are compared
    // because a resize replaces the surface and keeps the context.
    if (eglGetCurrentContext() == impl_->context && eglGetCurrentSurface(EGL_DRAW) == impl_->surface) return true;
    return eglMakeCurrent(impl_->display, impl_->surface, impl_->surface, impl_->context) == EGL_TRUE;
}

// EGL defines a swap on a pbuffer as having no effect, so the drawn pixels stay readable
// afterwards.
void EglHeadlessSurface::present() { eglSwapBuffers(impl_->display, impl_->surface); }

Size EglHeadlessSurface::getDrawableSize() const {
    return {static_cast<float>(impl_->width), static_cast<float>(impl_->height)};
}

bool EglHeadlessSurface::resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    // An unchanged size returns early and so keeps the pixels already drawn.
    if (width == impl_->width && height == impl_->height) return true;
    if (!impl_->makePbuffer(width, height)) {
        logTagged(LogLevel::Error, "render", "cannot resize the headless surface to %dx%d", width, height);
        return false;
    }
    return true;
}

}  // namespace engine
