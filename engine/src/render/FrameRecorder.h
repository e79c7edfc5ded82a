#pragma once
// The screen frame's device calls, recorded so that a frame which would draw exactly what the last
// drawn frame did is recognised and left undrawn.
//
// The renderer runs the screen pass on the recorder. Every call goes into one flat record with
// everything the device would read for it: the surface size, the viewport and clear colour, the
// projections, the quads' vertices, a custom draw's vertex arrays (the vertices it draws, packed),
// each texture's identity, content stamp and sampling parameters, each program state's program and
// uniform values, blending and the stencil levels. Two records of the same bytes make the same
// calls on the same inputs, so they draw the same picture.
//
// Triangles that lie wholly outside the clip volume (beyond one of its sides, under the projection
// in force) cover no pixel: such quads, and custom triangle draws all of whose vertices lie beyond
// one side, are left out of the record and so of the drawing. Nodes parked far off the canvas and
// still animated (turning, emitting particles) then neither cost drawing nor make an unchanged
// picture look changed. Points and lines are always kept (they have a size).
//
//     recorder.begin(device.getDrawableSize());
//     ... the pass, drawing on the recorder ...
//     if (!recorder.matchesLast()) {
//         recorder.replay(device);   // the same calls, in the same order, on the real device
//         recorder.keep();           // the frame now on the surface
//     }
//
// Pointers go into the record as they are, for the replay, which follows at once while everything
// recorded is alive. Comparing never follows them; a texture's content stamp and a program's serial
// are never given twice, so an object freed and another made at its address do not compare equal.
// The records keep their memory from frame to frame: a steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class FrameRecorder final : public RenderDevice {
public:
    // Starts a new record for a surface of this size.
    void begin(Size drawableSize);
    // Whether the record is the same as the one kept last (false when none is kept).
    bool matchesLast() const;
    // Makes the recorded calls on the device.
    void replay(RenderDevice& device) const;
    // The record becomes the one the next frames are compared with.
    void keep();
    // No record is kept any more: the next frame does not match (the surface lost its frame).
    void forget() { hasLast_ = false; }
    bool hasLast() const { return hasLast_; }
    size_t getRecordSize() const { return current_.calls.size() + current_.quads.size() * sizeof(Quad); }

    // RenderDevice: each call is written into the record.
    const char* getName() const override { return "recorder"; }
    Size getDrawableSize() const override { return drawableSize_; }
    void beginScreen(const Rect& viewport, const Color4F& clearColor) override;
    void beginTarget(Texture2D* target, const Color4F* clearColor) override;
    void endTarget() override;
    void setProjection(const Mat4& projection) override;
    void uploadQuads(const Quad* quads, size_t count) override;
    void drawQuads(size_t firstQuad, size_t count, Texture2D* texture, const ProgramState* state,
                   BlendFunc blend) override;
    void drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView) override;
    void resetState() override;
    void beginStencilMask(int level, bool inverted, float alphaThreshold) override;
    void beginStencilContent(int level) override;
    void endStencil(int level) override;
    bool readPixels(const Rect&, Image&) override { return false; }
    void present() override {}

private:
    template <class T>
    void put(const T& value);
    void putBytes(const void* data, size_t size);
    void align();
    void putTexture(Texture2D* texture);
    void putState(const ProgramState* state);
    void putAttrib(const VertexAttrib& attrib, int first, int count);
    bool quadReachesClipVolume(const Quad& quad) const;

    // The quads of the last upload, read at each draw of a range of them.
    const Quad* uploaded_ = nullptr;
    size_t uploadedCount_ = 0;
    size_t uploadStart_ = 0;       // where this upload's kept quads start in the record's quads
    size_t uploadCountField_ = 0;  // where the upload's call keeps their count, in the record's calls
    Mat4 projection_;

    // The calls with their values, and apart from them the quads uploaded (kept as quads, so
    // that the replay hands the device real ones).
    struct Record {
        std::vector<uint8_t> calls;
        std::vector<Quad> quads;
        bool operator==(const Record& other) const;
    };

    Record current_;
    Record last_;
    bool hasLast_ = false;
    Size drawableSize_;
};

}  // namespace engine
