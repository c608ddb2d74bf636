#version 300 es
precision mediump float;

uniform sampler2D _WaterTex;
uniform vec4 _Color;
uniform vec4 _ShadowColor;

in vec2 v_TexCoord;

out vec4 fragColor;

void main() {
    float field = texture(_WaterTex, v_TexCoord).r;
    float inside = smoothstep(0.46, 0.54, field);
    float body = smoothstep(0.55, 0.8, field);
    vec4 color = mix(_ShadowColor, _Color, body);
    fragColor = vec4(color.rgb, color.a * inside);
}
