/*
 * Draws the engine's quads and primitives with OpenGL ES 2 on a GraphicsSurface. A frame goes
 * through beginScreen, uploadQuads, the draw calls and present, with beginTarget and endTarget
 * around drawing into a texture. GL textures and programs are made on first use by prepare and
 * owned by the Texture2D or ShaderProgram they serve; the device keeps only raw pointers, so that
 * its destructor can release them. Members such as currentProgram_ and currentTexture_ mirror the
 * GL state to skip repeated calls, so code that changes that state has to update them or call
 * resetState.
 */
#include "engine/render/gl/GlRenderDevice.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "render/gl/GlHandles.h"

namespace engine {

namespace {

constexpr GLuint attribPosition = 0, attribColor = 1, attribTexCoord = 2;
// The most that 16-bit indices can reach: 16384 quads of 4 vertices use indices 0 to 65535. A
// single drawQuads call must not ask for more quads than this.
constexpr size_t indexedQuads = 16384;

// In these switches the return after the last case is reached only by a value outside the enum.
GLenum toGl(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum toGl(Primitive p) {
    switch (p) {
    case Primitive::Points: return GL_POINTS;
    case Primitive::Lines: return GL_LINES;
    case Primitive::LineStrip: return GL_LINE_STRIP;
    case Primitive::Triangles: return GL_TRIANGLES;
    case Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLenum toGl(AttribType t) {
    switch (t) {
    case AttribType::Float: return GL_FLOAT;
    case AttribType::Byte: return GL_BYTE;
    case AttribType::UnsignedByte: return GL_UNSIGNED_BYTE;
    case AttribType::Short: return GL_SHORT;
    case AttribType::UnsignedShort: return GL_UNSIGNED_SHORT;
    }
    return GL_FLOAT;
}

GLint toGl(Texture2D::Filter f) { return f == Texture2D::Filter::Nearest ? GL_NEAREST : GL_LINEAR; }
GLint toGl(Texture2D::Wrap w) { return w == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
GLint roundPixel(float v) { return static_cast<GLint>(std::lround(v)); }

class GlDevice;

// The GL side of one texture, owned by that texture. The versions record what was last sent, and
// prepare compares them with the texture's own to decide what to send again. framebuffer and
// stencil are filled only for render targets.
struct GlTexture final : GpuResource {
    GlTexture(GlDevice* device, Texture2D* texture);
    ~GlTexture() override;
    GlDevice* device;
    Texture2D* texture;
    gl::Texture name;
    gl::Framebuffer framebuffer;
    gl::Renderbuffer stencil;
    uint32_t contentVersion = 0;
    uint32_t paramsVersion = 0;
};

// The GL side of one shader program, owned by that program. A failed build keeps this object with
// ok false, so it is not compiled again at every draw. A location of -1 means that the shader has
// no such uniform.
struct GlProgram final : GpuResource {
    GlProgram(GlDevice* device, ShaderProgram* program);
    ~GlProgram() override;
    GlDevice* device;
    ShaderProgram* program;
    gl::Program name;
    bool ok = false;
    GLint mvp = -1;
    GLint alphaValue = -1;
    std::unordered_map<std::string, GLint> uniforms;
    GLint location(const std::string& uniform) {
        auto it = uniforms.find(uniform);
        if (it != uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(name.get(), uniform.c_str());
        // A missing uniform is remembered as -1 too, so GL is asked only once per name.
        uniforms.emplace(uniform, loc);
        return loc;
    }
};

class GlDevice final : public RenderDevice {
public:
    explicit GlDevice(std::unique_ptr<GraphicsSurface> surface) : surface_(std::move(surface)) {}
    ~GlDevice() override;
    bool init();

    const char* getName() const override { return "gles2"; }
    Size getDrawableSize() const override { return surface_->getDrawableSize(); }
    GraphicsSurface* getSurface() override { return surface_.get(); }

    void beginScreen(const Rect& viewport, const Color4F& clearColor) override;
    void beginTarget(Texture2D* target, const Color4F* clearColor) override;
    void endTarget() override;
    void setProjection(const Mat4& projection) override { projection_ = projection; }
    void uploadQuads(const Quad* quads, size_t count) override;
    void drawQuads(size_t firstQuad, size_t count, Texture2D* texture, const ProgramState* state,
                   BlendFunc blend) override;
    void drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView) override;
    void resetState() override;
    void beginStencilMask(int level, bool inverted, float alphaThreshold) override;
    void beginStencilContent(int level) override;
    void endStencil(int level) override;
    bool readPixels(const Rect& area, Image& out) override;
    void present() override;

    // Called from the destructors of GlTexture and GlProgram, so the sets never keep a pointer
    // whose GL side is gone.
    void forget(Texture2D* texture) { textures_.erase(texture); }
    void forget(ShaderProgram* program) { programs_.erase(program); }

private:
    GlTexture* prepare(Texture2D* texture);
    GlProgram* prepare(ShaderProgram* program);
    GlProgram* compile(ShaderProgram* program);
    // The program for a draw: the state's, the alpha test inside a mask, the default on failure.
    GlProgram* choose(const ProgramState* state, bool textured);
    void use(GlProgram* program, const Mat4& mvp, const ProgramState* state);
    void bindTexture(Texture2D* texture);
    void setBlend(BlendFunc blend);
    void checkErrors(const char* where);

    // Declared first and therefore destroyed last, after the members that hold GL names.
    std::unique_ptr<GraphicsSurface> surface_;
    gl::Buffer vertexBuffer_;
    gl::Buffer indexBuffer_;
    size_t vertexCapacity_ = 0;  // bytes
    // Bound when a draw has no texture: sampling white leaves the vertex colour as it is.
    RefPtr<Texture2D> white_;
    std::unordered_set<Texture2D*> textures_;
    std::unordered_set<ShaderProgram*> programs_;

    Mat4 projection_;
    Rect screenViewport_;
    // Zero here and in currentTexture_ means unknown, which forces the next use or bind to reach
    // GL.
    GLuint currentProgram_ = 0;
    GLuint currentTexture_ = 0;
    BlendFunc blend_;
    bool blendKnown_ = false;
    // True while the three vertex arrays are known to be enabled for drawQuads. drawPrimitives
    // clears it because it may disable some of them.
    bool quadArrays_ = false;
    bool inMask_ = false;
    // Below 1, mask shapes are drawn with the alpha test program; at 1 they use their normal
    // program.
    float maskThreshold_ = 1;
    bool reportedError_ = false;
};

GlTexture::GlTexture(GlDevice* d, Texture2D* t) : GpuResource(d), device(d), texture(t) {}
GlTexture::~GlTexture() { device->forget(texture); }
GlProgram::GlProgram(GlDevice* d, ShaderProgram* p) : GpuResource(d), device(d), program(p) {}
GlProgram::~GlProgram() { device->forget(program); }

bool GlDevice::init() {
    if (!surface_ || !surface_->makeCurrent()) {
        logTagged(LogLevel::Error, "render", "cannot make the GL context current");
        return false;
    }
    logTagged(LogLevel::Info, "render", "OpenGL ES: %s, %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), surface_->getName());
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    // Comes before the device creates any texture, so the driver's limit is known to Image from
    // then on.
    if (maxTexture > 0) Image::setMaxTextureSize(maxTexture);
    vertexBuffer_ = gl::genBuffer();
    indexBuffer_ = gl::genBuffer();
    std::vector<GLushort> indices(indexedQuads * 6);
    for (size_t q = 0; q < indexedQuads; ++q) {
        auto base = static_cast<GLushort>(q * 4);
        GLushort* i = &indices[q * 6];
        // Quad 1 gets the indices 4, 5, 6, 7, 6, 5. Both triangles share the edge from br to tl
        // and wind the same way.
        i[0] = base;          // bl
        i[1] = base + 1;      // br
        i[2] = base + 2;      // tl
        i[3] = base + 3;      // tr
        i[4] = base + 2;      // tl
        i[5] = base + 1;      // br
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = Texture2D::createWithRGBA(whitePixel, 1, 1, true);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    resetState();
    // Compiled now because choose falls back to this program whenever another one fails. prepare
    // does not return null, since a failed build still yields an object with ok false.
    if (!prepare(ProgramCache::shared().getBuiltin(BuiltinProgram::PositionTextureColor))->ok) {
        logTagged(LogLevel::Error, "render", "the default sprite program does not compile");
        return false;
    }
    checkErrors("init");
    return true;
}

GlDevice::~GlDevice() {
    // Deleting GL names acts on the current context, so this one has to be current first.
    if (surface_) surface_->makeCurrent();
    // Detach what this device put on textures and programs (their GL names go with it).
    std::vector<Texture2D*> textures(textures_.begin(), textures_.end());
    for (Texture2D* t : textures) t->releaseGpu();
    std::vector<ShaderProgram*> programs(programs_.begin(), programs_.end());
    for (ShaderProgram* p : programs) p->releaseGpu();
    white_.reset();
    vertexBuffer_.reset();
    indexBuffer_.reset();
}

void GlDevice::checkErrors(const char* where) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    // GL may hold several error flags; they are drained so that an old one is not blamed on a
    // later step.
    while (glGetError() != GL_NO_ERROR) {
    }
    // One message per device, so an error that returns every frame does not flood the log.
    if (!reportedError_) {
        logTagged(LogLevel::Error, "render", "GL error 0x%04x during %s", error, where);
        reportedError_ = true;
    }
}

// Forgets the mirrored state and sets the fixed state that all drawing here relies on. It has to
// run after other code has used the GL context.
void GlDevice::resetState() {
    currentProgram_ = 0;
    currentTexture_ = 0;
    blendKnown_ = false;
    quadArrays_ = false;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
}

// Brings the GL side of a texture up to date in four steps: object, pixels, parameters and
// framebuffer. Each step is skipped when nothing changed, so it is cheap enough to call for every
// draw. It may change the texture binding, but it restores the framebuffer binding.
GlTexture* GlDevice::prepare(Texture2D* texture) {
    // Gives null both for a texture with no GL side and for a resource of another type; setGpu
    // then replaces it.
    auto* gpu = dynamic_cast<GlTexture*>(texture->getGpu());
    if (gpu && gpu->owner() != this) {
        texture->releaseGpu();
        gpu = nullptr;
    }
    if (!gpu) {
        auto fresh = std::make_unique<GlTexture>(this, texture);
        gpu = fresh.get();
        gpu->name = gl::genTexture();
        textures_.insert(texture);
        texture->setGpu(std::move(fresh));
    }
    if (gpu->contentVersion != texture->getContentVersion()) {
        glBindTexture(GL_TEXTURE_2D, gpu->name.get());
        // Recorded with every bind; otherwise bindTexture could compare with a stale name and skip
        // a bind that is needed.
        currentTexture_ = gpu->name.get();
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        if (texture->isRenderTarget()) {
            // Null data allocates storage with undefined contents, which is cleared below when the
            // framebuffer is made.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        } else {
            const Image& pixels = texture->pixelsForUpload();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
            // May empty the image that pixels refers to, so nothing may read it after this call.
            texture->didUpload();
        }
        gpu->contentVersion = texture->getContentVersion();
        // Forces the filter and wrap settings to be sent again after an upload.
        gpu->paramsVersion = 0;
    }
    if (gpu->paramsVersion != texture->getParamsVersion()) {
        glBindTexture(GL_TEXTURE_2D, gpu->name.get());
        currentTexture_ = gpu->name.get();
        const Texture2D::Params& p = texture->getTexParameters();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, toGl(p.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, toGl(p.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, toGl(p.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, toGl(p.wrapT));
        gpu->paramsVersion = texture->getParamsVersion();
    }
    if (texture->isRenderTarget() && !gpu->framebuffer) {
        GLint previous = 0;
        // This can run in the middle of drawing, when a target texture is first used as a source,
        // so the bound framebuffer is saved here and restored at the end.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        gpu->framebuffer = gl::genFramebuffer();
        gpu->stencil = gl::genRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, gpu->stencil.get());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, texture->getPixelsWide(), texture->getPixelsHigh());
        glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu->name.get(), 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gpu->stencil.get());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Some drivers refuse a stencil-only attachment: draw without clipping then.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            gpu->stencil.reset();
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                logTagged(LogLevel::Error, "render", "render target %dx%d is not drawable", texture->getPixelsWide(),
                          texture->getPixelsHigh());
        }
        glClearColor(0, 0, 0, 0);
        // The stencil bit is included only if the attachment was kept.
        glClear(GL_COLOR_BUFFER_BIT | (gpu->stencil ? GL_STENCIL_BUFFER_BIT : 0));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    return gpu;
}

GlProgram* GlDevice::prepare(ShaderProgram* program) {
    auto* gpu = dynamic_cast<GlProgram*>(program->getGpu());
    if (gpu && gpu->owner() == this) return gpu;
    if (gpu) program->releaseGpu();
    return compile(program);
}

namespace {

// Returns an empty handle on failure and fills error with the stage, the program's name and the
// driver's log.
gl::Shader compileShader(GLenum type, const std::string& source, const std::string& name, std::string& error) {
    gl::Shader shader(glCreateShader(type));
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
    // The log length may be 0, so at least one byte is reserved; the trailing zeros are then
    // trimmed.
    std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader.get(), length, nullptr, info.data());
    while (!info.empty() && (info.back() == '\0' || info.back() == '\n')) info.pop_back();
    error = (type == GL_VERTEX_SHADER ? "vertex shader of " : "fragment shader of ") + name + ": " + info;
    return {};
}

// Fragment shaders in OpenGL ES 2 have no default precision for floats, so a source without one
// would not compile. The word is searched for anywhere in the text, and a source with #version is
// left alone because that directive must come first.
std::string withPrecision(const std::string& fragment) {
    if (fragment.find("precision") != std::string::npos || fragment.find("#version") != std::string::npos)
        return fragment;
    return "precision mediump float;\n" + fragment;
}

}  // namespace

GlProgram* GlDevice::compile(ShaderProgram* program) {
    auto fresh = std::make_unique<GlProgram>(this, program);
    GlProgram* gpu = fresh.get();
    programs_.insert(program);
    // Attached before compiling, so a failure is remembered as well. The raw pointer stays valid
    // because the program now owns the object.
    program->setGpu(std::move(fresh));

    std::string error;
    gl::Shader vs = compileShader(GL_VERTEX_SHADER, program->getVertexSource(), program->getName(), error);
    gl::Shader fs;
    if (vs) fs = compileShader(GL_FRAGMENT_SHADER, withPrecision(program->getFragmentSource()), program->getName(), error);
    if (vs && fs) {
        gl::Program linked(glCreateProgram());
        glAttachShader(linked.get(), vs.get());
        glAttachShader(linked.get(), fs.get());
        // Attribute locations take effect only at linking, so they are bound before it. With the
        // same three numbers in every program, the vertex setup does not depend on which program
        // is in use.
        glBindAttribLocation(linked.get(), attribPosition, "a_position");
        glBindAttribLocation(linked.get(), attribColor, "a_color");
        glBindAttribLocation(linked.get(), attribTexCoord, "a_texCoord");
        glLinkProgram(linked.get());
        GLint ok = GL_FALSE;
        glGetProgramiv(linked.get(), GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE) {
            gpu->name = std::move(linked);
            gpu->ok = true;
        } else {
            GLint length = 0;
            glGetProgramiv(linked.get(), GL_INFO_LOG_LENGTH, &length);
            std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(linked.get(), length, nullptr, info.data());
            while (!info.empty() && (info.back() == '\0' || info.back() == '\n')) info.pop_back();
            error = "linking " + program->getName() + ": " + info;
        }
    }
    if (!gpu->ok) {
        program->setFailed(true);
        logTagged(LogLevel::Error, "render", "shader program %s failed (%s); drawing with the default program",
                  program->getName().c_str(), error.c_str());
        return gpu;
    }
    GLuint id = gpu->name.get();
    gpu->mvp = glGetUniformLocation(id, "u_MVPMatrix");
    gpu->alphaValue = glGetUniformLocation(id, "u_alphaValue");
    GLint sampler = glGetUniformLocation(id, "u_texture");
    // glUniform1i writes to the program in use, so it has to be made current first. Unit 0 is the
    // one resetState activates.
    glUseProgram(id);
    currentProgram_ = id;
    if (sampler >= 0) glUniform1i(sampler, 0);
    return gpu;
}

// An alpha-tested mask comes first, even over the state's own program, because the mask's shape
// depends on discarding fragments. Next come the state's program and the built-in one.
GlProgram* GlDevice::choose(const ProgramState* state, bool textured) {
    ProgramCache& cache = ProgramCache::shared();
    ShaderProgram* program = nullptr;
    if (inMask_ && maskThreshold_ < 1) program = cache.getBuiltin(BuiltinProgram::AlphaTest);
    else if (state && state->getProgram()) program = state->getProgram();
    else program = cache.getBuiltin(textured ? BuiltinProgram::PositionTextureColor : BuiltinProgram::PositionColor);
    GlProgram* gpu = prepare(program);
    // The textured program also serves draws without a texture, since bindTexture gives them the
    // white pixel.
    if (!gpu->ok) gpu = prepare(cache.getBuiltin(BuiltinProgram::PositionTextureColor));
    return gpu;
}

void GlDevice::use(GlProgram* program, const Mat4& mvp, const ProgramState* state) {
    if (currentProgram_ != program->name.get()) {
        glUseProgram(program->name.get());
        currentProgram_ = program->name.get();
    }
    // Sent on every call: uniform values belong to each program, and the matrix may have changed
    // since this program was last used.
    if (program->mvp >= 0) glUniformMatrix4fv(program->mvp, 1, GL_FALSE, mvp.m);
    if (program->alphaValue >= 0) glUniform1f(program->alphaValue, maskThreshold_);
    // When choose picked another program, the state's uniforms do not belong to it and are left
    // out.
    if (state && state->getProgram() && program->program == state->getProgram()) {
        for (const ProgramState::Uniform& u : state->getUniforms()) {
            GLint loc = program->location(u.name);
            if (loc < 0) continue;
            // One component is sent as a float, any other count as a vec4.
            if (u.components == 1) glUniform1f(loc, u.value[0]);
            else glUniform4fv(loc, 1, u.value.data());
        }
    }
}

void GlDevice::bindTexture(Texture2D* texture) {
    // prepare may already have bound this texture while uploading; the comparison below then skips
    // a second bind.
    GlTexture* gpu = prepare(texture ? texture : white_.get());
    if (currentTexture_ != gpu->name.get()) {
        glBindTexture(GL_TEXTURE_2D, gpu->name.get());
        currentTexture_ = gpu->name.get();
    }
}

void GlDevice::setBlend(BlendFunc blend) {
    if (blendKnown_ && blend == blend_) return;
    glBlendFunc(toGl(blend.src), toGl(blend.dst));
    blend_ = blend;
    blendKnown_ = true;
}

// Clears twice: the whole surface to opaque black, then only the viewport to clearColor. On a
// 1000x600 surface with an 800x600 viewport at x = 100, a black strip 100 pixels wide stays on
// each side.
void GlDevice::beginScreen(const Rect& viewport, const Color4F& clearColor) {
    surface_->makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor and the write masks, so whatever the last frame left of them is
    // undone before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    screenViewport_ = viewport;
    GLint x = roundPixel(viewport.getMinX()), y = roundPixel(viewport.getMinY());
    GLint w = roundPixel(viewport.size.width), h = roundPixel(viewport.size.height);
    // The viewport does not limit glClear, so the scissor does it here.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(x, y, w, h);
    inMask_ = false;
    resetState();
}

void GlDevice::beginTarget(Texture2D* target, const Color4F* clearColor) {
    // Creates the framebuffer if this is the target's first use, so it has to come before the
    // bind.
    GlTexture* gpu = prepare(target);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->framebuffer.get());
    glViewport(0, 0, target->getPixelsWide(), target->getPixelsHigh());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Without a clear colour the target keeps what was drawn into it earlier.
    if (clearColor) {
        // The target holds premultiplied colours.
        glClearColor(clearColor->r * clearColor->a, clearColor->g * clearColor->a, clearColor->b * clearColor->a,
                     clearColor->a);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    inMask_ = false;
    resetState();
}

// Drawing goes back to the screen with the viewport that beginScreen stored, so beginScreen has to
// come first.
void GlDevice::endTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(roundPixel(screenViewport_.getMinX()), roundPixel(screenViewport_.getMinY()),
               roundPixel(screenViewport_.size.width), roundPixel(screenViewport_.size.height));
    inMask_ = false;
    checkErrors("render target");
}

// Replaces all quads of the previous upload; the firstQuad of drawQuads counts from the start of
// this one.
void GlDevice::uploadQuads(const Quad* quads, size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    quadArrays_ = false;
    size_t bytes = count * sizeof(Quad);
    if (bytes == 0) return;
    if (bytes > vertexCapacity_) {
        // Leaves room for half as many again, and for at least 1024 quads: 2000 quads reserve
        // space for 3000, while 10 reserve 1024. This keeps a slowly growing scene from
        // reallocating every frame.
        vertexCapacity_ = std::max(bytes + bytes / 2, sizeof(Quad) * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous frame.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads);
}

// Quad vertices are transformed by projection_ alone, with no model matrix, so they must already
// be in the space it expects.
void GlDevice::drawQuads(size_t firstQuad, size_t count, Texture2D* texture, const ProgramState* state,
                         BlendFunc blend) {
    if (count == 0) return;
    GlProgram* program = choose(state, true);
    use(program, projection_, state);
    bindTexture(texture);
    setBlend(blend);
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind has to
    // come before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
    if (!quadArrays_) {
        glEnableVertexAttribArray(attribPosition);
        glEnableVertexAttribArray(attribColor);
        glEnableVertexAttribArray(attribTexCoord);
        quadArrays_ = true;
    }
    // The start is moved through the attribute offsets and not through the indices. Quad 20000
    // begins at vertex 80000, which a 16-bit index could not reach, yet the indices of this draw
    // still start at 0.
    auto base = static_cast<uintptr_t>(firstQuad * sizeof(Quad));
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(attribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(attribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
    glVertexAttribPointer(attribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
}

// Draws straight from the caller's arrays, which must stay valid until this returns. A draw
// without usable positions, with no vertices or with a negative start is ignored.
void GlDevice::drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView) {
    const VertexAttrib& pos = draw.position;
    if (!pos.data || pos.components < 1 || pos.components > 4 || draw.count <= 0 || draw.first < 0) return;
    bool textured = draw.texture != nullptr;
    GlProgram* program = nullptr;
    // Inside an alpha-tested mask the draw's own program is passed over, and choose then selects
    // the alpha test.
    if (draw.program && draw.program->getProgram() && !(inMask_ && maskThreshold_ < 1)) {
        program = prepare(draw.program->getProgram());
        // A program that failed is replaced below by the built-in one that matches the texture.
        if (!program->ok) program = nullptr;
    }
    if (!program) program = choose(nullptr, textured);
    use(program, projection_ * modelView, draw.program);
    bindTexture(draw.texture);
    setBlend(draw.blend);

    // With no buffer bound, GL takes the attribute pointers as memory addresses and not as buffer
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    quadArrays_ = false;
    auto bindAttrib = [](GLuint index, const VertexAttrib& a) {
        if (a.data && a.components >= 1 && a.components <= 4) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, a.components, toGl(a.type), a.normalized ? GL_TRUE : GL_FALSE, a.stride,
                                  a.data);
            return true;
        }
        // Turned off so that GL uses the constant value set below and does not read an array left
        // from an earlier draw.
        glDisableVertexAttribArray(index);
        return false;
    };
    bindAttrib(attribPosition, pos);
    if (!bindAttrib(attribColor, draw.color)) {
        const Color4F& c = draw.constantColor;
        glVertexAttrib4f(attribColor, c.r, c.g, c.b, c.a);
    }
    if (!bindAttrib(attribTexCoord, draw.texCoord)) glVertexAttrib4f(attribTexCoord, 0, 0, 0, 1);
    glDrawArrays(toGl(draw.mode), draw.first, draw.count);
}

// Starts drawing the shape of a mask into one stencil bit: level 1 uses bit value 1, level 3 uses
// 4. Levels count from 1 and have to fit the 8 stencil bits.
void GlDevice::beginStencilMask(int level, bool inverted, float alphaThreshold) {
    auto bit = static_cast<GLuint>(1u << (level - 1));
    glEnable(GL_STENCIL_TEST);
    // This level's bit starts clear (set when inverted); the mask's fragments flip it.
    glStencilMask(bit);
    // Only the bit chosen by glStencilMask is cleared, so the masks of outer levels survive.
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // GL_NEVER makes every fragment fail, and the fail action GL_REPLACE then writes the reference
    // value into this level's bit. Fragments discarded by the alpha test never reach the stencil
    // and leave no mark.
    glStencilFunc(GL_NEVER, inverted ? 0 : bit, bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    inMask_ = true;
    maskThreshold_ = alphaThreshold;
}

// Content passes only where the bits of this level and all outer ones are set. Level 3 gives (1 <<
// 3) - 1 = 7, so all three masks have to cover a pixel.
void GlDevice::beginStencilContent(int level) {
    auto mask = static_cast<GLuint>((1u << level) - 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Content must not change the stencil, or later siblings would be clipped wrongly.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    inMask_ = false;
    maskThreshold_ = 1;
}

// Returns to the clipping of the enclosing level: leaving level 3 tests against 3, the bits of
// levels 1 and 2. The old bit is not erased here, since beginStencilMask clears it before reusing
// it.
void GlDevice::endStencil(int level) {
    if (level <= 1) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    auto mask = static_cast<GLuint>((1u << (level - 1)) - 1);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(mask), mask);
}

// Reads from the screen and leaves its framebuffer bound. On failure it returns false and out is
// unchanged.
bool GlDevice::readPixels(const Rect& area, Image& out) {
    GLint x = roundPixel(area.getMinX()), y = roundPixel(area.getMinY());
    GLint w = roundPixel(area.size.width), h = roundPixel(area.size.height);
    if (w <= 0 || h <= 0 || w > Image::maxDimension || h > Image::maxDimension) return false;
    Image image(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logTagged(LogLevel::Error, "render", "reading pixels failed: GL error 0x%04x", error);
        return false;
    }
    // GL returns the bottom row first.
    image.flipVertically();
    out = std::move(image);
    return true;
}

void GlDevice::present() {
    checkErrors("the frame");
    surface_->present();
}

}  // namespace

// Takes over the surface in every case: when init fails, the surface goes away together with the
// device and the result is null.
std::unique_ptr<RenderDevice> createGlRenderDevice(std::unique_ptr<GraphicsSurface> surface) {
    auto device = std::make_unique<GlDevice>(std::move(surface));
    if (!device->init()) return nullptr;
    return device;
}

}  // namespace engine
