#version 300 es
// The visible water ball: its field texture (_WaterTex) cut at a threshold
// and coloured with _Color, shaded towards _ShadowColor at the rim, the whole
// ball scaled about its centre by _Scale (0 hidden, 1 full size).
// @queue Transparent
// @blend alpha
// @default _Scale 1
// @default _Color 1 1 1 1
// @default _ShadowColor 0 0 0 1
uniform mat4 mirelo_ObjectToWorld;
uniform mat4 mirelo_MatrixVP;
uniform float _Scale;

in vec3 a_Position;
in vec2 a_TexCoord;

out vec2 v_TexCoord;

void main() {
    // The ball's quad carries v = 1 at its bottom edge, and the field's bottom
    // row is row 0: flip v to read the field upright.
    v_TexCoord = vec2(a_TexCoord.x, 1.0 - a_TexCoord.y);
    vec3 p = vec3(a_Position.xy * _Scale, a_Position.z);
    gl_Position = mirelo_MatrixVP * mirelo_ObjectToWorld * vec4(p, 1.0);
}
