#pragma once
// Where an OpenGL ES 2 context draws: an SDL window (render/gl/SdlWindowSurface.h) or a headless
// EGL surface (render/gl/EglHeadlessSurface.h). The GL device owns its surface.

#include "engine/base/Geometry.h"

namespace engine {

class GraphicsSurface {
public:
    virtual ~GraphicsSurface() = default;
    virtual const char* getName() const = 0;
    // Makes the surface's GL context current on this thread.
    virtual bool makeCurrent() = 0;
    // Shows the frame (swaps buffers).
    virtual void present() = 0;
    // The drawable size in pixels.
    virtual Size getDrawableSize() const = 0;
};

}  // namespace engine
