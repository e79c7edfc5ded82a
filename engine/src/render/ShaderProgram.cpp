/*
 * Builds shader programs from source text or from a fragment file, and keeps named uniform values
 * for a program in a ProgramState. Nothing is compiled here: creating a program only stores its
 * name and its two sources. Uniforms set on a state go into a list of up to four floats each, from
 * which getUniform reads them back by name.
 */
#include "engine/render/ShaderProgram.h"

#include <atomic>

#include "engine/base/Log.h"
#include "render/ShaderSources.h"
#include "engine/storage/FileUtils.h"

namespace engine {

ShaderProgram::ShaderProgram() {
    static std::atomic<uint64_t> last{0};
    // The count goes up atomically from 1, so programs made on different threads still get
    // different serials.
    serial_ = ++last;
}

ShaderProgram::~ShaderProgram() = default;

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource,
                                                const std::string& name) {
    auto* program = new ShaderProgram();
    program->name_ = name;
    program->vertexSource_ = vertexSource;
    program->fragmentSource_ = fragmentSource;
    program->autorelease();
    return program;
}

ShaderProgram* ShaderProgram::createWithFragmentSource(const std::string& fragmentSource, const std::string& name) {
    return createWithSources(shaders::positionTextureColorVertex, fragmentSource, name);
}

ShaderProgram* ShaderProgram::createWithFragmentFile(const std::string& fileName) {
    std::string path = FileUtils::shared().fullPathForFilename(fileName);
    std::string source = path.empty() ? std::string() : FileUtils::shared().getStringFromFile(path);
    // An empty file counts as missing too. The fallback program still carries the requested file
    // name.
    if (source.empty()) {
        logTagged(LogLevel::Error, "render", "fragment shader %s not found; using the default sprite shader",
                  fileName.c_str());
        return createWithFragmentSource(shaders::positionTextureColorFragment, fileName);
    }
    return createWithFragmentSource(source, fileName);
}

const char* ShaderProgram::standardVertexSource() { return shaders::positionTextureColorVertex; }

ProgramState* ProgramState::create(ShaderProgram* program) {
    auto* state = new ProgramState();
    state->program_ = program;
    state->autorelease();
    return state;
}

ProgramState::Uniform& ProgramState::slot(const std::string& name) {
    for (Uniform& u : uniforms_)
        if (u.name == name) return u;
    // A new name starts with four components; both setters then overwrite the value and the count
    // at once.
    uniforms_.push_back(Uniform{name, {}, 4});
    return uniforms_.back();
}

void ProgramState::setUniform4f(const std::string& name, float x, float y, float z, float w) {
    Uniform& u = slot(name);
    u.value = {x, y, z, w};
    u.components = 4;
}

void ProgramState::setUniform1f(const std::string& name, float x) {
    Uniform& u = slot(name);
    // Zeroing the rest leaves nothing behind from an earlier setUniform4f under this name.
    u.value = {x, 0, 0, 0};
    u.components = 1;
}

bool ProgramState::getUniform(const std::string& name, std::array<float, 4>& out) const {
    for (const Uniform& u : uniforms_) {
        if (u.name == name) {
            out = u.value;
            return true;
        }
    }
    // On failure, out keeps what the caller put there.
    return false;
}

}  // namespace engine
