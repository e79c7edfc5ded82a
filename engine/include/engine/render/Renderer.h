#pragma once
// The drawing interface the scene graph talks to. Backends (OpenGL ES 2, null) implement it.
// A frame: beginFrame, the scene's visit queues commands, endFrame sorts and draws them.

#include "engine/base/Color.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4F& clearColor) = 0;
    virtual void endFrame() = 0;
};

}  // namespace engine
