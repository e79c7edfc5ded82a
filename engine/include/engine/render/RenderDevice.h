#pragma once
// The backend interface under the Renderer: the few operations the renderer's draw pass needs.
// The OpenGL ES 2 device (render/gl) and the null device (render/null) implement it. Game code
// never calls a device; it talks to the Renderer.

#include <cstddef>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/CustomDraw.h"
#include "engine/render/Image.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GraphicsSurface;
class ProgramState;
class Texture2D;

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual const char* getName() const = 0;
    virtual bool isNull() const { return false; }
    // The drawing surface in pixels.
    virtual Size getDrawableSize() const = 0;
    // The surface drawn on (the SDL window, the EGL surface), or null.
    virtual GraphicsSurface* getSurface() { return nullptr; }

    // Starts a frame on the screen: the whole surface cleared to black, then the viewport (in
    // pixels, origin bottom left) cleared to clearColor; drawing is confined to the viewport.
    virtual void beginScreen(const Rect& viewport, const Color4F& clearColor) = 0;
    // Starts drawing into a render-target texture, optionally clearing it; endTarget goes back
    // to the screen.
    virtual void beginTarget(Texture2D* target, const Color4F* clearColor) = 0;
    virtual void endTarget() = 0;
    virtual void setProjection(const Mat4& projection) = 0;

    // Quads of one pass, in drawing order, uploaded once; drawQuads draws a range of them.
    virtual void uploadQuads(const Quad* quads, size_t count) = 0;
    // texture null: plain colour. state null: the default sprite program.
    virtual void drawQuads(size_t firstQuad, size_t count, Texture2D* texture, const ProgramState* state,
                           BlendFunc blend) = 0;
    virtual void drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView) = 0;
    // The device may have been changed behind its back (a custom callback used GL directly).
    virtual void resetState() = 0;

    // Stencil clipping, nesting level 1..8. Between beginStencilMask and beginStencilContent the
    // draws write the level's mask only (texels with alpha <= alphaThreshold are left out when
    // the threshold is below 1); after beginStencilContent draws pass only inside every level's
    // mask (outside this level's when inverted); endStencil returns to level - 1.
    virtual void beginStencilMask(int level, bool inverted, float alphaThreshold) = 0;
    virtual void beginStencilContent(int level) = 0;
    virtual void endStencil(int level) = 0;

    // Reads screen pixels (area in pixels, origin bottom left) into out, top row first.
    virtual bool readPixels(const Rect& area, Image& out) = 0;
    virtual void present() = 0;

    static constexpr int maxStencilLevels = 8;
};

}  // namespace engine
