#version 300 es
// Sprites and batched quads: the texture times the vertex colour times _Color.
// @queue Transparent
// @blend alpha
// @default _Color 1 1 1 1
uniform mat4 mirelo_ObjectToWorld;
uniform mat4 mirelo_MatrixVP;

in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;

out vec2 v_TexCoord;
out vec4 v_Color;

void main() {
    v_TexCoord = a_TexCoord;
    v_Color = a_Color;
    gl_Position = mirelo_MatrixVP * mirelo_ObjectToWorld * vec4(a_Position, 1.0);
}
