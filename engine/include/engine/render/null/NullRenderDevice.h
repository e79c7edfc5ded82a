/*
 * Discards the arguments of each drawing call, so calls may come in any order; the drawable size
 * is the only state, and after construction only setDrawableSize changes it.
 */
#pragma once
// The device that draws nothing: logic tests run the whole draw pass (sorting, batching,
// statistics, custom callbacks) without a graphics context.

#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice final : public RenderDevice {
public:
    // The default equals the Director's initial frame size, so the two agree until one is changed.
    explicit NullRenderDevice(Size drawableSize = {1920, 1080}) : size_(drawableSize) {}

    const char* getName() const override { return "null"; }
    bool isNull() const override { return true; }
    Size getDrawableSize() const override { return size_; }
    void setDrawableSize(Size size) { size_ = size; }

    void beginScreen(const Rect&, const Color4F&) override {}
    void beginTarget(Texture2D*, const Color4F*) override {}
    void endTarget() override {}
    void setProjection(const Mat4&) override {}
    // The quads are neither read nor kept, so drawQuads does not check its range against them.
    void uploadQuads(const Quad*, size_t) override {}
    void drawQuads(size_t, size_t, Texture2D*, const ProgramState*, BlendFunc) override {}
    void drawPrimitives(const PrimitiveDraw&, const Mat4&) override {}
    void resetState() override {}
    void beginStencilMask(int, bool, float) override {}
    void beginStencilContent(int) override {}
    void endStencil(int) override {}
    // Returns false with the image left exactly as the caller passed it.
    bool readPixels(const Rect&, Image&) override { return false; }
    void present() override {}

private:
    Size size_;
};

}  // namespace engine
