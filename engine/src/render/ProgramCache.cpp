#include "engine/render/ProgramCache.h"

#include <memory>

#include "render/ShaderSources.h"

namespace engine {

namespace {
std::unique_ptr<ProgramCache>& sharedCache() {
    static std::unique_ptr<ProgramCache> cache;
    return cache;
}
}  // namespace

ProgramCache& ProgramCache::shared() {
    auto& cache = sharedCache();
    if (!cache) cache = std::make_unique<ProgramCache>();
    return *cache;
}

void ProgramCache::resetShared() { sharedCache().reset(); }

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

void ProgramCache::addProgram(const std::string& name, ShaderProgram* program) {
    if (!program || name.empty()) return;
    programs_[name] = program;
}

ShaderProgram* ProgramCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ProgramCache::removeProgram(const std::string& name) { programs_.erase(name); }

}  // namespace engine
