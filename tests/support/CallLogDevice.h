#pragma once
// A drawing device that draws nothing but is not the null device: it counts the calls a renderer
// makes on it and the frames it presents, and, while `logging` is on, writes each call with the
// values the device reads for it into a log (the quads of each draw, a custom draw's vertices as
// they would be read), so that two ways of making the calls can be compared. Counting alone
// allocates nothing.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace testsupport {

class CallLogDevice final : public engine::RenderDevice {
public:
    explicit CallLogDevice(engine::Size drawableSize) : size_(drawableSize) {}

    // Calls made (present and pixel reads included) and frames presented since the device was made.
    size_t calls = 0;
    size_t presents = 0;
    bool logging = false;
    std::vector<std::string> log;

    void setDrawableSize(engine::Size size) { size_ = size; }

    const char* getName() const override { return "call log"; }
    engine::Size getDrawableSize() const override { return size_; }

    void beginScreen(const engine::Rect& viewport, const engine::Color4F& clear) override {
        if (!counted()) return;
        std::ostringstream out;
        out << "screen " << viewport.origin.x << " " << viewport.origin.y << " " << viewport.size.width << " "
            << viewport.size.height << " clear " << clear.r << " " << clear.g << " " << clear.b << " " << clear.a;
        log.push_back(out.str());
    }
    void beginTarget(engine::Texture2D* target, const engine::Color4F* clear) override {
        if (!counted()) return;
        std::ostringstream out;
        out << "target " << target << " " << (clear != nullptr);
        log.push_back(out.str());
    }
    void endTarget() override {
        if (counted()) log.push_back("end target");
    }
    void setProjection(const engine::Mat4& m) override {
        if (!counted()) return;
        std::ostringstream out;
        out << "projection";
        for (float v : m.m) out << " " << v;
        log.push_back(out.str());
    }
    void uploadQuads(const engine::Quad* quads, size_t count) override {
        if (!counted()) return;
        uploaded_.assign(quads, quads + count);  // logged with the draws that read them
        log.push_back("upload");
    }
    void drawQuads(size_t first, size_t count, engine::Texture2D* texture, const engine::ProgramState* state,
                   engine::BlendFunc blend) override {
        if (!counted()) return;
        std::ostringstream out;
        out << "quads " << texture << " " << state << " " << int(blend.src) << " " << int(blend.dst);
        for (size_t i = first; i < first + count && i < uploaded_.size(); ++i) {
            for (const engine::Vertex* v : {&uploaded_[i].bl, &uploaded_[i].br, &uploaded_[i].tl, &uploaded_[i].tr}) {
                out << " (" << v->x << "," << v->y << "," << int(v->color.r) << "," << int(v->color.g) << ","
                    << int(v->color.b) << "," << int(v->color.a) << "," << v->u << "," << v->v << ")";
            }
        }
        log.push_back(out.str());
    }
    void drawPrimitives(const engine::PrimitiveDraw& draw, const engine::Mat4& modelView) override {
        if (!counted()) return;
        std::ostringstream out;
        out << "primitives " << int(draw.mode) << " " << draw.count << " " << draw.texture << " " << draw.program << " "
            << int(draw.blend.src) << " " << int(draw.blend.dst) << " " << draw.constantColor.r << " "
            << draw.constantColor.a;
        for (float v : modelView.m) out << " " << v;
        for (const engine::VertexAttrib* a : {&draw.position, &draw.color, &draw.texCoord}) {
            out << " |";
            if (!a->data) continue;
            out << " " << a->components << " " << int(a->type) << " " << a->normalized;
            for (int i = draw.first; i < draw.first + draw.count; ++i) vertexBytes(out, *a, i);
        }
        log.push_back(out.str());
    }
    void resetState() override {
        if (counted()) log.push_back("reset");
    }
    void beginStencilMask(int level, bool inverted, float threshold) override {
        if (!counted()) return;
        std::ostringstream out;
        out << "mask " << level << " " << inverted << " " << threshold;
        log.push_back(out.str());
    }
    void beginStencilContent(int level) override {
        if (counted()) log.push_back("content " + std::to_string(level));
    }
    void endStencil(int level) override {
        if (counted()) log.push_back("end stencil " + std::to_string(level));
    }
    bool readPixels(const engine::Rect& area, engine::Image& out) override {
        ++calls;
        out = engine::Image(static_cast<int>(area.size.width), static_cast<int>(area.size.height),
                            engine::Color4B{0, 0, 0, 255});
        return true;
    }
    void present() override {
        ++calls;
        ++presents;
        if (logging) log.push_back("present");
    }

private:
    // Counts the call; true when it is to be logged.
    bool counted() {
        ++calls;
        return logging;
    }
    // The bytes of one vertex of an attribute, as the device would read them.
    static void vertexBytes(std::ostringstream& out, const engine::VertexAttrib& a, int index) {
        size_t size = a.type == engine::AttribType::Float                                                   ? 4
                      : (a.type == engine::AttribType::Short || a.type == engine::AttribType::UnsignedShort) ? 2
                                                                                                             : 1;
        size_t element = size * static_cast<size_t>(a.components);
        size_t stride = a.stride > 0 ? static_cast<size_t>(a.stride) : element;
        const auto* at = static_cast<const uint8_t*>(a.data) + static_cast<size_t>(index) * stride;
        for (size_t c = 0; c < element; ++c) out << " " << int(at[c]);
    }

    engine::Size size_;
    std::vector<engine::Quad> uploaded_;
};

}  // namespace testsupport
