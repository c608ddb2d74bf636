#version 300 es
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_TexCoord;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_TexCoord) * _Color;
}
