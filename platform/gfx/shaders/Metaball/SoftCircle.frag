#version 300 es
precision highp float;

in vec2 v_Offset;
flat in float v_Radius;

out vec4 fragColor;

void main() {
    // (1 - (d / r)^2)^2: 1 at the centre, 0 from the rim outwards, smooth at both.
    float t = v_Radius > 0.0 ? dot(v_Offset, v_Offset) / (v_Radius * v_Radius) : 1.0;
    float k = clamp(1.0 - t, 0.0, 1.0);
    fragColor = vec4(k * k, 0.0, 0.0, 1.0);
}
