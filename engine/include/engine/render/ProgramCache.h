#pragma once
// The built-in programs and programs registered by name.
//
// Built-ins:
//   PositionTextureColor   sprites: texture x vertex colour
//   PositionColor          coloured geometry: a_position, a_color (custom drawing)
//   AlphaTest              stencil writing: discards texels with alpha <= u_alphaValue
//   PositionTexture        texture only, no vertex colour

#include <string>
#include <unordered_map>

#include "engine/render/ShaderProgram.h"

namespace engine {

enum class BuiltinProgram { PositionTextureColor, PositionColor, AlphaTest, PositionTexture };

class ProgramCache {
public:
    static ProgramCache& shared();
    static void resetShared();

    ShaderProgram* getBuiltin(BuiltinProgram which);
    void addProgram(const std::string& name, ShaderProgram* program);
    // The program registered under this name, or null.
    ShaderProgram* getProgram(const std::string& name) const;
    void removeProgram(const std::string& name);

private:
    RefPtr<ShaderProgram> builtins_[4];
    std::unordered_map<std::string, RefPtr<ShaderProgram>> programs_;
};

}  // namespace engine
