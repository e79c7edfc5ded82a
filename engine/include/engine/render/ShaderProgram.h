#pragma once
// Shader programs (GLSL ES 1.00) and per-node program states.
//
// What a sprite fragment shader receives (the standard sprite vertex shader feeds it):
//   varying vec4 v_fragmentColor;  // vertex colour: tint x opacity, premultiplied
//   varying vec2 v_texCoord;       // texture coordinate
//   uniform sampler2D u_texture;   // the sprite's texture (premultiplied alpha), unit 0
// Vertex attributes: a_position (canvas points), a_color, a_texCoord; the uniform u_MVPMatrix is
// projection x model-view (sprite vertices arrive in world space, so for them it is the
// projection). A fragment source without a precision statement gets "precision mediump float;".
//
// Programs are compiled by the backend at their first draw. A program that fails to compile or
// link writes one log line (with the compiler's message) and draws as the default sprite program.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GpuResource.h"

#include <memory>

namespace engine {

class ShaderProgram : public Ref {
public:
    static ShaderProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                            const std::string& name = "custom");
    // The standard sprite vertex shader with this fragment shader.
    static ShaderProgram* createWithFragmentSource(const std::string& fragmentSource,
                                                   const std::string& name = "custom");
    // The fragment shader read from a file through FileUtils::shared(). A missing file: one log
    // line and the default sprite program's fragment shader.
    static ShaderProgram* createWithFragmentFile(const std::string& fileName);

    static const char* standardVertexSource();

    const std::string& getName() const { return name_; }
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    // A number no other program of the run has (a program's sources never change).
    uint64_t getSerial() const { return serial_; }

    // Set by the backend: true after a failed compile or link (the program draws as the default).
    bool hasFailed() const { return failed_; }
    void setFailed(bool failed) { failed_ = failed; }

    GpuResource* getGpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuResource> gpu) { gpu_ = std::move(gpu); }
    void releaseGpu() { gpu_.reset(); }

    ~ShaderProgram() override;

private:
    ShaderProgram();
    uint64_t serial_ = 0;
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    bool failed_ = false;
    std::unique_ptr<GpuResource> gpu_;
};

// A program with its own uniform values, held by one node (or shared on purpose). Quads drawn with
// different states are never batched together; the values in force at a draw are the ones set
// last before the frame is drawn.
class ProgramState : public Ref {
public:
    struct Uniform {
        std::string name;
        std::array<float, 4> value{};
        int components = 4;
    };

    static ProgramState* create(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }
    void setUniform4f(const std::string& name, float x, float y, float z, float w);
    void setUniform1f(const std::string& name, float x);
    // False when the uniform was never set.
    bool getUniform(const std::string& name, std::array<float, 4>& out) const;
    const std::vector<Uniform>& getUniforms() const { return uniforms_; }

private:
    ProgramState() = default;
    Uniform& slot(const std::string& name);
    RefPtr<ShaderProgram> program_;
    std::vector<Uniform> uniforms_;
};

}  // namespace engine
