#version 300 es
// An opaque texture, unlit.
// @queue Geometry
// @blend opaque
uniform mat4 mirelo_ObjectToWorld;
uniform mat4 mirelo_MatrixVP;

in vec3 a_Position;
in vec2 a_TexCoord;

out vec2 v_TexCoord;

void main() {
    v_TexCoord = a_TexCoord;
    gl_Position = mirelo_MatrixVP * mirelo_ObjectToWorld * vec4(a_Position, 1.0);
}
