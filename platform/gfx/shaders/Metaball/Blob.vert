#version 300 es
// A water ball's own blob in its field texture. The field spans the square
// -1..1 of the ball's radius-normalised space, so the blob is placed by its
// object-space position alone: no view or projection. Added into the field.
// @queue Transparent
// @blend additive
uniform mat4 mirelo_ObjectToWorld;

in vec3 a_Position;

out vec2 v_Local;

void main() {
    v_Local = a_Position.xy;
    vec4 p = mirelo_ObjectToWorld * vec4(a_Position, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
}
