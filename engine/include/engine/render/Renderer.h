#pragma once
// The renderer: collects the frame's drawing commands and draws them in one pass.
//
// How to draw with the renderer
// -----------------------------
// A frame is beginFrame(clearColor), the running scene's visit, endFrame(). During the visit every
// node's draw(renderer, worldTransform, flags) queues commands; endFrame sorts them by global z
// (stable: equal z keeps visit order), merges consecutive quads that share texture, program state
// and blend function into one draw call, draws, presents, then runs pending screen captures.
//
// Quads. A node computes its quads in world space (canvas points) and submits them:
//
//     void MyNode::draw(Renderer& renderer, const AffineTransform& world, uint32_t) {
//         Quad quad = makeQuad(world, Rect{0, 0, w, h}, uvRect, premultipliedColor(getDisplayedColor(),
//                              getDisplayedOpacity()));
//         renderer.submitQuads(texture, nullptr, BlendFunc::AlphaPremultiplied, &quad, 1, getGlobalZOrder());
//     }
//
//   - texture: null draws plain colour (a white texel). Textures are premultiplied, so colours
//     are too (premultipliedColor) and the usual blend is BlendFunc::AlphaPremultiplied.
//   - state: null = the default sprite program; a ProgramState carries its own program and
//     uniforms (quads with different states never share a draw call).
//   - The quads are copied; texture and state must stay alive until endFrame (nodes do).
//   - Submitting many quads at once (a batch node, a particle system, a label) is one command.
//
// Custom drawing: submitCustom(globalZ, world, callback) runs the callback in z order with a
// CustomDrawContext (see CustomDraw.h). Keep the callback's captures small ([this]) so that
// queuing it allocates nothing.
//
// Clipping: beginClip(globalZ, alphaThreshold, inverted); the stencil's own visit;
// beginClipContent(); the clipped children's visit; endClip(). The whole clip sorts as one unit at
// globalZ; inside it, the mask and the content each sort by their own global z. Nests 8 deep.
//
// Render targets: pushRenderTarget(texture, clear); visits; popRenderTarget() draws what was
// queued into the texture at once (its own sort and batches, projection = texture pixels).
//
// A screen frame that would draw what the last one drawn did is left undrawn (see
// setSkipUnchangedFrames): a window at rest costs the frame's logic and its pass, not the drawing.
//
// The screen frame maps the design canvas onto the director's show-all viewport: the bars around
// it are cleared to black.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/CustomDraw.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class FrameRecorder;
class GraphicsSurface;
class Image;
class ProgramState;
class RenderDevice;
class Texture2D;

using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;

// A quad for the local rectangle `rect` under `world`; uv: the texture area (u, v from the top
// left, in 0..1), v growing downwards, drawn upright.
Quad makeQuad(const AffineTransform& world, const Rect& rect, const Rect& uv, Color4B color);
// Queues a plain-coloured rectangle (local `rect` under `world`), tinted and faded by opacity.
void drawSolidRect(Renderer& renderer, const AffineTransform& world, const Rect& rect, Color3B color, uint8_t opacity,
                   float globalZ);

class Renderer {
public:
    // A renderer over the null device: everything is counted, nothing is drawn.
    Renderer();
    explicit Renderer(std::unique_ptr<RenderDevice> device);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static std::unique_ptr<Renderer> createNull();
    // OpenGL ES 2 on a headless EGL surface of this many pixels. Without EGL: one log line and
    // a null renderer (isNull()).
    static std::unique_ptr<Renderer> createHeadless(int width, int height);
    // OpenGL ES 2 on a surface (the surface's context must be able to become current).
    static std::unique_ptr<Renderer> createWithSurface(std::unique_ptr<GraphicsSurface> surface);

    // --- The frame ---------------------------------------------------------------------------
    virtual void beginFrame(const Color4F& clearColor);
    virtual void endFrame();
    bool isInFrame() const { return inFrame_; }

    void submitQuads(Texture2D* texture, const ProgramState* state, BlendFunc blend, const Quad* quads,
                     size_t count, float globalZ);
    void submitCustom(float globalZ, const AffineTransform& world, CustomDrawCallback callback);

    // False (with one log line) when clips nest deeper than 8: the caller then draws the content
    // unclipped and must not call beginClipContent/endClip.
    bool beginClip(float globalZ, float alphaThreshold, bool inverted);
    void beginClipContent();
    void endClip();

    void pushRenderTarget(Texture2D* target, const Color4F* clearColor = nullptr);
    void popRenderTarget();

    // Captures the canvas area (the viewport, in pixels) of the next frame drawn into a PNG; the
    // callback runs on this thread after that frame, once the file is written (or failed).
    void captureScreen(const std::string& path, CaptureCallback callback);

    // Frames on the screen go through the device only when a screen capture waits for them; every
    // other screen frame runs the same pass (sorting, batching, custom callbacks, statistics) on a
    // null device, and the device keeps showing the last frame it drew. Render-target passes always
    // draw, so what a render texture holds never depends on it. For headless runs that draw at full
    // speed; off by default.
    void setDrawOnlyCapturedFrames(bool on) { drawOnlyCapturedFrames_ = on; }
    bool isDrawingOnlyCapturedFrames() const { return drawOnlyCapturedFrames_; }
    // Screen frames that went through the device (all of them unless frames are skipped).
    uint64_t getFramesPresented() const { return framesPresented_; }

    // A screen frame that would draw exactly what the last frame drawn on the device did is not
    // drawn: no device call, no present, and the surface keeps showing that frame. "The same" is
    // decided from the device calls the frame's pass makes, recorded with everything they read
    // (the canvas, the viewport and the surface size, the quads' vertices, what custom commands
    // draw, the textures with their contents and sampling, the programs and their uniforms,
    // blending, clipping); render-target passes always draw, and a texture drawn into counts as
    // changed. The pass itself runs every frame (custom callbacks and statistics included). A
    // frame a capture waits for is always drawn. On by default; the null device draws nothing
    // anyway and records nothing.
    void setSkipUnchangedFrames(bool on);
    bool isSkippingUnchangedFrames() const { return skipUnchangedFrames_; }
    // The next screen frame goes through the device whatever it draws: the surface may no longer
    // show the last frame drawn (it is new, was resized or recreated, the application came back
    // from the background, a window was uncovered).
    void requestRedraw();
    // Screen frames left undrawn because they were the same as the last one drawn.
    uint64_t getFramesUnchanged() const { return framesUnchanged_; }

    // --- View ----------------------------------------------------------------------------------
    // By default the canvas and viewport are the director's (design size, getViewport()). Tests
    // and tools may fix them here instead.
    void setView(const Size& canvas, const Rect& viewport);
    void useDirectorView();
    Size getCanvasSize() const;
    Rect getViewport() const;

    // --- Facts ---------------------------------------------------------------------------------
    // What was drawn since the last beginFrame.
    const RenderStats& getStats() const { return stats_; }
    uint64_t getFramesDrawn() const { return framesDrawn_; }
    bool isNull() const;
    const char* getBackendName() const;
    RenderDevice& getDevice() { return *device_; }
    Size getDrawableSize() const;

    // Reads pixels of the last frame drawn (area in pixels, origin bottom left; rows top first).
    // Headless surfaces keep the frame after it is presented. False on the null device.
    bool readPixels(const Rect& area, Image& out);

    // Used by CustomDrawContext.
    void drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView);

private:
    struct Pass;
    struct Impl;
    Pass& currentPass();
    void executePass(Pass& pass);
    // Draws the screen pass on the device (false: left undrawn, nothing to present).
    bool drawScreen(Pass& pass);
    void presentWithCaptures();

    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderDevice> skipDevice_;  // the null device skipped screen frames draw on
    std::unique_ptr<FrameRecorder> recorder_;   // the screen pass's calls, to compare with the last frame's
    RenderDevice* active_ = nullptr;            // where the pass being executed draws
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    uint64_t framesDrawn_ = 0;
    uint64_t framesPresented_ = 0;
    uint64_t framesUnchanged_ = 0;
    bool inFrame_ = false;
    bool drawOnlyCapturedFrames_ = false;
    bool skipUnchangedFrames_ = true;
};

}  // namespace engine
