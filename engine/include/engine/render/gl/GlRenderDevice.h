#pragma once
// The OpenGL ES 2.0 device (GLSL ES 1.00) on a graphics surface. One GL device at a time: a texture
// or program used by a second device is uploaded again there.

#include <memory>

#include "engine/render/GraphicsSurface.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// Null (with one log line) when the surface's context cannot be made current or the built-in
// resources cannot be created.
std::unique_ptr<RenderDevice> createGlRenderDevice(std::unique_ptr<GraphicsSurface> surface);

}  // namespace engine
