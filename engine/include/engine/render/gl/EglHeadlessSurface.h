#pragma once
// A headless OpenGL ES 2 surface through EGL on Mesa: the surfaceless platform
// (EGL_PLATFORM_SURFACELESS_MESA) when it exists, the default display otherwise, with a pbuffer
// of RGBA8, depth 24 and stencil 8. Needs no display server; tests, CI and `--headless` use it.

#include <memory>

#include "engine/render/GraphicsSurface.h"

namespace engine {

class EglHeadlessSurface final : public GraphicsSurface {
public:
    // Null (with one log line) when EGL offers no such surface.
    static std::unique_ptr<EglHeadlessSurface> create(int width, int height);
    ~EglHeadlessSurface() override;

    const char* getName() const override { return "egl-headless"; }
    bool makeCurrent() override;
    void present() override;
    Size getDrawableSize() const override;
    // A new pbuffer of this size (the old contents are lost).
    bool resize(int width, int height);

    struct Impl;

private:
    explicit EglHeadlessSurface(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
