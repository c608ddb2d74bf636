#version 300 es
// Instanced soft circles (a water ball's droplets) added into its field
// texture. Each instance is placed by its matrix in the field's normalised
// space (no view or projection) and sized by its entry of _Radius, a ratio
// of its quad: 1 fills the quad's inscribed circle.
// @queue Transparent
// @blend additive
// @default _Radius 1
uniform mat4 mirelo_ObjectToWorld;
// One entry per instance; instances past the end use the last entry.
uniform float _Radius[32];

in vec3 a_Position;
in vec2 a_TexCoord;
in mat4 a_InstanceMatrix;

out vec2 v_Offset;
flat out float v_Radius;

void main() {
    v_Offset = a_TexCoord * 2.0 - 1.0;
    v_Radius = _Radius[min(gl_InstanceID, 31)];
    vec4 p = mirelo_ObjectToWorld * a_InstanceMatrix * vec4(a_Position, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
}
