#version 300 es
// One flat colour, _Color, unlit and opaque.
// @queue Geometry
// @blend opaque
// @default _Color 1 1 1 1
uniform mat4 mirelo_ObjectToWorld;
uniform mat4 mirelo_MatrixVP;

in vec3 a_Position;

void main() {
    gl_Position = mirelo_MatrixVP * mirelo_ObjectToWorld * vec4(a_Position, 1.0);
}
