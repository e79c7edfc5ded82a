/*
 * Serialises device calls into a byte stream and a separate array of quads, compares them with the
 * pair kept last, and plays them back on a real device. The stream has no field tags, so each
 * reader must consume the fields its writer put, in the same order. Draws are tested against the
 * sides of the clip volume under the projection set last, so setProjection has to come before the
 * draws it governs. Quad draws also need a preceding uploadQuads; its array is read only when a
 * range is drawn and must stay alive until then.
 */
#include "render/FrameRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The byte that leads each call in the stream and tells replay which fields follow. A new value
// needs both a writer and a case in replay: the switch has no default, so fields left unread would
// be taken for the next call.
enum class Call : uint8_t {
    BeginScreen,
    BeginTarget,
    EndTarget,
    Projection,
    UploadQuads,
    DrawQuads,
    DrawPrimitives,
    ResetState,
    StencilMask,
    StencilContent,
    StencilEnd,
};

// Bytes per component. Writer and reader both size the packed vertices with it, so they step over
// the same number of bytes.
size_t typeSize(AttribType type) {
    switch (type) {
    case AttribType::Float: return 4;
    case AttribType::Byte:
    case AttribType::UnsignedByte: return 1;
    case AttribType::Short:
    case AttribType::UnsignedShort: return 2;
    }
    // Reached only by a value that no case above handles.
    return 4;
}

// A position that fails this drops the whole draw; a colour or texture coordinate that fails is
// recorded as absent. The limit of 4 also keeps drawReachesClipVolume inside its four-float
// vertex.
bool isUsable(const VertexAttrib& attrib) {
    return attrib.data && attrib.components >= 1 && attrib.components <= 4;
}

// --- Whether triangles can reach the picture -----------------------------------------------

// Which sides of the clip volume a point lies beyond, one bit each. A little is added to the volume
// so that rounding here never leaves out a triangle the device would still draw a pixel of.
unsigned outsideSides(const Mat4& mvp, float x, float y, float z, float w) {
    const float* m = mvp.m;
    // The matrix is column-major, so a row is every fourth element. Clip z is not computed,
    // because only the left, right, bottom and top sides are tested.
    float cx = m[0] * x + m[4] * y + m[8] * z + m[12] * w;
    float cy = m[1] * x + m[5] * y + m[9] * z + m[13] * w;
    float cw = m[3] * x + m[7] * y + m[11] * z + m[15] * w;
    // The absolute value makes the margin widen the volume for a negative w too: w of 1 gives
    // 1.0001 and w of -1 gives -0.9999. With a negative w a point can lie beyond two opposite
    // sides at once, and both bits are then set.
    float bound = cw + 1e-4f * std::abs(cw);
    unsigned sides = 0;
    if (cx < -bound) sides |= 1;
    if (cx > bound) sides |= 2;
    if (cy < -bound) sides |= 4;
    if (cy > bound) sides |= 8;
    return sides;
}

// One component of a vertex attribute as the device reads it.
float component(const uint8_t* at, AttribType type, bool normalized) {
    switch (type) {
    case AttribType::Float: {
        float v;
        // Copied instead of read through a float pointer, since the vertex array need not be
        // aligned for the type.
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case AttribType::Byte: {
        auto v = static_cast<float>(static_cast<int8_t>(*at));
        // The clamp matters for -128 only: -128 / 127 is about -1.008, while -127 already gives
        // exactly -1.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case AttribType::UnsignedByte: return normalized ? *at / 255.0f : static_cast<float>(*at);
    case AttribType::Short: {
        int16_t v;
        std::memcpy(&v, at, sizeof v);
        return normalized ? std::max(static_cast<float>(v) / 32767.0f, -1.0f) : static_cast<float>(v);
    }
    case AttribType::UnsignedShort: {
        uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
    }
    }
    return 0;
}

bool isTriangles(Primitive mode) {
    return mode == Primitive::Triangles || mode == Primitive::TriangleStrip || mode == Primitive::TriangleFan;
}

// Whether some vertex of the draw is not beyond a side that all the others are beyond too.
bool drawReachesClipVolume(const PrimitiveDraw& draw, const Mat4& mvp) {
    if (!isTriangles(draw.mode)) return true;
    const VertexAttrib& pos = draw.position;
    const size_t size = typeSize(pos.type);
    // A stride of zero means tightly packed vertices: three floats then give 12 bytes.
    const size_t stride = pos.stride > 0 ? static_cast<size_t>(pos.stride) : size * static_cast<size_t>(pos.components);
    const auto* data = static_cast<const uint8_t*>(pos.data);
    // Starts with every bit set, and each vertex keeps only the sides it shares with those before
    // it. Vertices beyond sides 1 and 1|4 leave 1, so the draw is dropped; one vertex inside
    // leaves 0, which also ends the loop early.
    unsigned common = ~0u;
    for (int i = draw.first; i < draw.first + draw.count && common != 0; ++i) {
        const uint8_t* vertex = data + static_cast<size_t>(i) * stride;
        // Components the array does not supply keep these defaults, so a two-component position
        // gets z 0 and w 1.
        float v[4] = {0, 0, 0, 1};
        for (int c = 0; c < pos.components; ++c) v[c] = component(vertex + static_cast<size_t>(c) * size, pos.type, pos.normalized);
        common &= outsideSides(mvp, v[0], v[1], v[2], v[3]);
    }
    return common == 0;
}

// --- Reading a record back -----------------------------------------------------------------

class Reader {
public:
    // Points into the vector, which must outlive the reader and not grow meanwhile. Reads are not
    // checked against the end; they rely on matching the writers field for field.
    explicit Reader(const std::vector<uint8_t>& bytes) : data_(bytes.data()), end_(bytes.size()) {}
    bool done() const { return pos_ >= end_; }
    template <class T>
    T get() {
        T value;
        std::memcpy(&value, data_ + pos_, sizeof value);
        pos_ += sizeof value;
        return value;
    }
    // Gives a pointer into the record, not a copy. Replayed vertex arrays reach the device this
    // way.
    const uint8_t* take(size_t size) {
        const uint8_t* at = data_ + pos_;
        pos_ += size;
        return at;
    }
    // Rounds up to a multiple of 4, so 13 becomes 16 and 16 stays. It must skip exactly the
    // padding that FrameRecorder::align wrote.
    void align() { pos_ = (pos_ + 3) & ~size_t{3}; }

private:
    const uint8_t* data_;
    size_t end_;
    size_t pos_ = 0;
};

// A texture or a program state as putTexture / putState wrote it: the pointer, then what is there
// for the comparison only.
Texture2D* readTexture(Reader& in) {
    auto* texture = in.get<Texture2D*>();
    if (texture) {
        in.get<uint64_t>();
        in.get<Texture2D::Params>();
    }
    return texture;
}

const ProgramState* readState(Reader& in) {
    auto* state = in.get<const ProgramState*>();
    if (!state) return nullptr;
    // The serial follows only a program that is not null, as in putState.
    if (in.get<const ShaderProgram*>()) in.get<uint64_t>();
    auto uniforms = in.get<uint32_t>();
    for (uint32_t i = 0; i < uniforms; ++i) {
        in.take(in.get<uint32_t>());
        in.get<int32_t>();
        // Has to be as large as the uniform value putState writes, or everything after it is read
        // from the wrong place.
        in.get<std::array<float, 4>>();
    }
    return state;
}

// Rebuilds an attribute over the packed vertices in the record. The count is not stored with each
// attribute, so the caller must have read it from the draw first.
VertexAttrib readAttrib(Reader& in, int count) {
    VertexAttrib attrib;
    if (in.get<uint8_t>() == 0) return attrib;
    attrib.components = in.get<uint8_t>();
    attrib.type = in.get<AttribType>();
    attrib.normalized = in.get<uint8_t>() != 0;
    in.align();
    attrib.data = in.take(static_cast<size_t>(count) * static_cast<size_t>(attrib.components) * typeSize(attrib.type));
    in.align();
    return attrib;
}

}  // namespace

// --- The record ----------------------------------------------------------------------------

bool FrameRecorder::Record::operator==(const Record& other) const {
    // Quads are compared as bytes, so 0.0 and -0.0 differ, which costs a redraw and nothing more.
    // The empty test keeps possibly null pointers away from memcmp.
    return calls == other.calls && quads.size() == other.quads.size() &&
           (quads.empty() || std::memcmp(quads.data(), other.quads.data(), quads.size() * sizeof(Quad)) == 0);
}

// Clearing the vectors keeps their capacity. Forgetting the upload makes drawQuads record nothing
// until this frame uploads its own quads.
void FrameRecorder::begin(Size drawableSize) {
    current_.calls.clear();
    current_.quads.clear();
    uploaded_ = nullptr;
    uploadedCount_ = 0;
    drawableSize_ = drawableSize;
    // The size comes first, so a resized surface alone makes the records differ.
    put(drawableSize);
}

bool FrameRecorder::matchesLast() const { return hasLast_ && current_ == last_; }

// The swap leaves the older record in current_, so replay has to run before this. Both buffers
// survive for reuse by later frames.
void FrameRecorder::keep() {
    std::swap(current_, last_);
    hasLast_ = true;
}

template <class T>
void FrameRecorder::put(const T& value) {
    // Values are stored and read back as raw bytes, which is valid only for trivially copyable
    // types.
    static_assert(std::is_trivially_copyable_v<T>);
    putBytes(&value, sizeof value);
}

void FrameRecorder::putBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    current_.calls.insert(current_.calls.end(), bytes, bytes + size);
}

// The padding is zeros, so it compares equal from frame to frame. Vertex data then starts at a
// multiple of 4 within the stream.
void FrameRecorder::align() {
    while (current_.calls.size() % 4 != 0) current_.calls.push_back(0);
}

void FrameRecorder::putTexture(Texture2D* texture) {
    put(texture);
    if (!texture) return;
    put(texture->getContentStamp());
    put(texture->getTexParameters());
}

void FrameRecorder::putState(const ProgramState* state) {
    put(state);
    if (!state) return;
    const ShaderProgram* program = state->getProgram();
    put(program);
    if (program) put(program->getSerial());
    put(static_cast<uint32_t>(state->getUniforms().size()));
    for (const ProgramState::Uniform& uniform : state->getUniforms()) {
        // The length goes before the name so that readState can step over it.
        put(static_cast<uint32_t>(uniform.name.size()));
        putBytes(uniform.name.data(), uniform.name.size());
        put(static_cast<int32_t>(uniform.components));
        put(uniform.value);
    }
}

// Writes only this attribute's bytes, starting at the first vertex drawn. In an interleaved array,
// a change to a neighbouring attribute therefore does not alter what is stored here.
void FrameRecorder::putAttrib(const VertexAttrib& attrib, int first, int count) {
    if (!isUsable(attrib)) {
        put(uint8_t{0});
        return;
    }
    put(uint8_t{1});
    put(static_cast<uint8_t>(attrib.components));
    put(attrib.type);
    put(static_cast<uint8_t>(attrib.normalized ? 1 : 0));
    align();
    // The vertices drawn, packed one after another.
    const size_t element = static_cast<size_t>(attrib.components) * typeSize(attrib.type);
    const size_t stride = attrib.stride > 0 ? static_cast<size_t>(attrib.stride) : element;
    const auto* data = static_cast<const uint8_t*>(attrib.data) + static_cast<size_t>(first) * stride;
    // Packed input goes in with one copy. Otherwise two floats at a stride of 20 are copied 8
    // bytes at a time and the other 12 are skipped.
    if (stride == element) {
        putBytes(data, element * static_cast<size_t>(count));
    } else {
        for (int i = 0; i < count; ++i) putBytes(data + static_cast<size_t>(i) * stride, element);
    }
    align();
}

// The same shared-side test as drawReachesClipVolume, ending at once when the first corner is
// inside. Corners count as z 0 and w 1 under the projection alone, because quads come without a
// model-view matrix.
bool FrameRecorder::quadReachesClipVolume(const Quad& quad) const {
    unsigned common = outsideSides(projection_, quad.bl.x, quad.bl.y, 0, 1);
    if (common == 0) return true;
    common &= outsideSides(projection_, quad.br.x, quad.br.y, 0, 1);
    common &= outsideSides(projection_, quad.tl.x, quad.tl.y, 0, 1);
    common &= outsideSides(projection_, quad.tr.x, quad.tr.y, 0, 1);
    return common == 0;
}

// --- Recording -----------------------------------------------------------------------------

void FrameRecorder::beginScreen(const Rect& viewport, const Color4F& clearColor) {
    put(Call::BeginScreen);
    put(viewport);
    put(clearColor);
}

void FrameRecorder::beginTarget(Texture2D* target, const Color4F* clearColor) {
    put(Call::BeginTarget);
    putTexture(target);
    // The flag tells replay whether a colour follows, so that "no clear" reaches the device as a
    // null pointer again.
    put(static_cast<uint8_t>(clearColor ? 1 : 0));
    if (clearColor) put(*clearColor);
}

void FrameRecorder::endTarget() { put(Call::EndTarget); }

void FrameRecorder::setProjection(const Mat4& projection) {
    // Kept apart from the stream because the clip tests of later draws need it.
    projection_ = projection;
    put(Call::Projection);
    put(projection);
}

void FrameRecorder::uploadQuads(const Quad* quads, size_t count) {
    // The quads kept are those the draws that follow reach; their count is filled in as they come.
    uploaded_ = quads;
    uploadedCount_ = count;
    // Several uploads in a frame share one quads array, so each remembers where its own part
    // begins.
    uploadStart_ = current_.quads.size();
    put(Call::UploadQuads);
    put(static_cast<uint64_t>(uploadStart_));
    // An offset, not a pointer, since the vector may move its memory as later calls are added.
    uploadCountField_ = current_.calls.size();
    put(uint64_t{0});
}

void FrameRecorder::drawQuads(size_t firstQuad, size_t count, Texture2D* texture, const ProgramState* state,
                              BlendFunc blend) {
    if (!uploaded_ || firstQuad >= uploadedCount_) return;
    // Cuts the range to what was uploaded: 10 quads, first 8 and count 5 leave 2. Subtracting
    // avoids the overflow that adding a huge count to firstQuad could cause.
    count = std::min(count, uploadedCount_ - firstQuad);
    const size_t first = current_.quads.size();
    for (size_t i = firstQuad; i < firstQuad + count; ++i) {
        if (quadReachesClipVolume(uploaded_[i])) current_.quads.push_back(uploaded_[i]);
    }
    // If the upload starts at 6 and earlier draws kept 3 quads, a draw of 4 with one outside has
    // first 9 and kept 3. It is recorded as quads 3 to 5 of the upload, whose total becomes 6.
    // Ranges drawn twice are stored twice.
    const size_t kept = current_.quads.size() - first;
    if (kept == 0) return;  // the device draws nothing for no quads either
    const auto uploaded = static_cast<uint64_t>(current_.quads.size() - uploadStart_);
    // Fills in the placeholder left by uploadQuads. When every draw of an upload is dropped, it
    // stays 0 and replay uploads no quads.
    std::memcpy(current_.calls.data() + uploadCountField_, &uploaded, sizeof uploaded);
    put(Call::DrawQuads);
    put(static_cast<uint64_t>(first - uploadStart_));
    put(static_cast<uint64_t>(kept));
    putTexture(texture);
    putState(state);
    put(blend);
}

void FrameRecorder::drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView) {
    // What the devices leave undrawn is not recorded either.
    if (!isUsable(draw.position) || draw.count <= 0 || draw.first < 0) return;
    if (!drawReachesClipVolume(draw, projection_ * modelView)) return;
    put(Call::DrawPrimitives);
    put(draw.mode);
    // The first vertex is not recorded: putAttrib packs from it, so replay starts at 0.
    put(static_cast<int32_t>(draw.count));
    putAttrib(draw.position, draw.first, draw.count);
    putAttrib(draw.color, draw.first, draw.count);
    putAttrib(draw.texCoord, draw.first, draw.count);
    put(draw.constantColor);
    putTexture(draw.texture);
    putState(draw.program);
    put(draw.blend);
    put(modelView);
}

void FrameRecorder::resetState() { put(Call::ResetState); }

void FrameRecorder::beginStencilMask(int level, bool inverted, float alphaThreshold) {
    put(Call::StencilMask);
    put(static_cast<int32_t>(level));
    put(static_cast<uint8_t>(inverted ? 1 : 0));
    put(alphaThreshold);
}

void FrameRecorder::beginStencilContent(int level) {
    put(Call::StencilContent);
    put(static_cast<int32_t>(level));
}

void FrameRecorder::endStencil(int level) {
    put(Call::StencilEnd);
    put(static_cast<int32_t>(level));
}

// --- Replaying -----------------------------------------------------------------------------

void FrameRecorder::replay(RenderDevice& device) const {
    Reader in(current_.calls);
    // The size serves the comparison only; reading it moves on to the first call.
    in.get<Size>();
    while (!in.done()) {
        switch (in.get<Call>()) {
        case Call::BeginScreen: {
            auto viewport = in.get<Rect>();
            device.beginScreen(viewport, in.get<Color4F>());
            break;
        }
        case Call::BeginTarget: {
            Texture2D* target = readTexture(in);
            if (in.get<uint8_t>() != 0) {
                auto clear = in.get<Color4F>();
                device.beginTarget(target, &clear);
            } else {
                device.beginTarget(target, nullptr);
            }
            break;
        }
        case Call::EndTarget: device.endTarget(); break;
        case Call::Projection: device.setProjection(in.get<Mat4>()); break;
        case Call::UploadQuads: {
            auto first = static_cast<size_t>(in.get<uint64_t>());
            auto count = static_cast<size_t>(in.get<uint64_t>());
            // The count is final by now, so this one upload covers the quads of all the draws that
            // refer to it.
            device.uploadQuads(current_.quads.data() + first, count);
            break;
        }
        case Call::DrawQuads: {
            auto first = static_cast<size_t>(in.get<uint64_t>());
            auto count = static_cast<size_t>(in.get<uint64_t>());
            Texture2D* texture = readTexture(in);
            const ProgramState* state = readState(in);
            device.drawQuads(first, count, texture, state, in.get<BlendFunc>());
            // At most one read stands inside a device call. C++ does not fix the order in which
            // arguments are evaluated, so two reads there could swap fields.
            break;
        }
        case Call::DrawPrimitives: {
            PrimitiveDraw draw;
            draw.mode = in.get<Primitive>();
            draw.count = in.get<int32_t>();
            draw.first = 0;
            // These pointers lead into the record, so the device must be done with them before the
            // next begin.
            draw.position = readAttrib(in, draw.count);
            draw.color = readAttrib(in, draw.count);
            draw.texCoord = readAttrib(in, draw.count);
            draw.constantColor = in.get<Color4F>();
            draw.texture = readTexture(in);
            draw.program = readState(in);
            draw.blend = in.get<BlendFunc>();
            device.drawPrimitives(draw, in.get<Mat4>());
            break;
        }
        case Call::ResetState: device.resetState(); break;
        case Call::StencilMask: {
            auto level = in.get<int32_t>();
            bool inverted = in.get<uint8_t>() != 0;
            device.beginStencilMask(level, inverted, in.get<float>());
            break;
        }
        case Call::StencilContent: device.beginStencilContent(in.get<int32_t>()); break;
        case Call::StencilEnd: device.endStencil(in.get<int32_t>()); break;
        }
    }
}

}  // namespace engine
