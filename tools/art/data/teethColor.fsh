// Monster mouth: tints the teeth (the light pixels of the mouth frame) with the uniform colour, leaving
// lips, tongue and the inside of the mouth as drawn. The texture is premultiplied; so is the result.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 color;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec3 straight = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    float light = min(straight.r, min(straight.g, straight.b));
    float teeth = smoothstep(0.75, 0.9, light);
    vec3 rgb = mix(texel.rgb, texel.rgb * color.rgb, teeth);
    gl_FragColor = vec4(rgb, texel.a) * v_fragmentColor;
}
