#version 300 es
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_TexCoord;
in vec4 v_Color;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_TexCoord) * v_Color * _Color;
}
