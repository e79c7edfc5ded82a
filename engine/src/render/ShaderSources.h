/*
 * Holds the GLSL text of the built-in vertex and fragment shaders as compile-time constants. A
 * vertex and a fragment source work together only if the varyings the fragment reads are written
 * by the vertex source under the same names.
 */
#pragma once
// GLSL ES 1.00 sources of the built-in programs.

namespace engine::shaders {

// Also the vertex half of programs made from a fragment source alone, so renaming a varying here
// breaks those fragments too.
inline constexpr const char* positionTextureColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The precision line is required, since GLSL ES has no default float precision in fragment
// shaders.
inline constexpr const char* positionTextureColorFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The test uses the texel's own alpha, before the vertex colour is applied, so fading does not
// move the cut-out edge. With u_alphaValue 0.5 a texel of alpha 0.5 is discarded and one of 0.6 is
// kept.
inline constexpr const char* alphaTestFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaValue) discard;
    gl_FragColor = v_fragmentColor * texel;
}
)";

inline constexpr const char* positionColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

inline constexpr const char* positionColorFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

inline constexpr const char* positionTextureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

inline constexpr const char* positionTextureFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

}  // namespace engine::shaders
