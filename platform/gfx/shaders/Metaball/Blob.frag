#version 300 es
precision highp float;

// Centre of the blob in normalised space (x, y).
uniform vec4 _Center;
// The ball's phase, so neighbouring balls do not wobble alike.
uniform float _Seed;

in vec2 v_Local;

out vec4 fragColor;

void main() {
    vec2 d = v_Local - _Center.xy;
    float angle = atan(d.y, d.x);
    // A slight, fixed unevenness of the rim, shifted by the seed.
    float wobble = 1.0 + 0.03 * sin(angle * 3.0 + _Seed) + 0.02 * sin(angle * 5.0 - _Seed * 0.7);
    // (1 - (r / R)^2)^2 with R = 1.5: the threshold 0.5 falls near r = 0.8,
    // and the falloff beyond it lets droplets close by merge with the ball.
    float reach = 1.5 * wobble;
    float k = clamp(1.0 - dot(d, d) / (reach * reach), 0.0, 1.0);
    fragColor = vec4(k * k, 0.0, 0.0, 1.0);
}
