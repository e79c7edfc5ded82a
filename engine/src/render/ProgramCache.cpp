/*
 * Hands out shader programs from one shared cache. Built-in programs are compiled when first asked
 * for and kept by their enum value; others are stored and found by name, in a separate map.
 */
#include "engine/render/ProgramCache.h"

#include "render/ShaderSources.h"
#include "render/SharedCache.h"

namespace engine {

ProgramCache& ProgramCache::shared() { return SharedCache<ProgramCache>::get(); }

void ProgramCache::resetShared() { SharedCache<ProgramCache>::reset(); }

// If creation gives null the slot stays empty, so the next request tries again. AlphaTest reuses
// the vertex shader of PositionTextureColor and differs only in its fragment shader.
ShaderProgram* ProgramCache::getBuiltin(BuiltinProgram which) {
    auto index = static_cast<size_t>(which);
    if (!builtins_[index]) {
        switch (which) {
        case BuiltinProgram::PositionTextureColor:
            builtins_[index] = ShaderProgram::createWithSources(
                shaders::positionTextureColorVertex, shaders::positionTextureColorFragment, "position_texture_color");
            break;
        case BuiltinProgram::PositionColor:
            builtins_[index] = ShaderProgram::createWithSources(shaders::positionColorVertex,
                                                                shaders::positionColorFragment, "position_color");
            break;
        case BuiltinProgram::AlphaTest:
            builtins_[index] = ShaderProgram::createWithSources(shaders::positionTextureColorVertex,
                                                                shaders::alphaTestFragment, "alpha_test");
            break;
        case BuiltinProgram::PositionTexture:
            builtins_[index] = ShaderProgram::createWithSources(shaders::positionTextureVertex,
                                                                shaders::positionTextureFragment, "position_texture");
            break;
        }
    }
    return builtins_[index].get();
}

// An existing entry of the same name is replaced. A null program or an empty name is ignored, so
// null from getProgram means that the name is unknown.
void ProgramCache::addProgram(const std::string& name, ShaderProgram* program) {
    if (!program || name.empty()) return;
    programs_[name] = program;
}

ShaderProgram* ProgramCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

// An unknown name does nothing, and the built-in programs cannot be removed this way.
void ProgramCache::removeProgram(const std::string& name) { programs_.erase(name); }

}  // namespace engine
