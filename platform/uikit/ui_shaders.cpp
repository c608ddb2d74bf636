// The UI toolkit's shaders, registered with the gfx shader library at run
// time so the toolkit keeps its sources to itself.
#include <mutex>

#include "platform/gfx/shader_library.h"
#include "platform/uikit/ui_renderer.h"

namespace UiKit {

namespace {

const char* const kVertex = R"(#version 300 es
// @queue Transparent
// @blend alpha
// @default _Color 1 1 1 1
// @default _UVRect 0 0 1 1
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
)";

const char* const kImageFragment = R"(#version 300 es
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_TexCoord;
in vec4 v_Color;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_TexCoord) * v_Color * _Color;
}
)";

// Glyph atlases are single-channel coverage.
const char* const kTextFragment = R"(#version 300 es
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;

in vec2 v_TexCoord;
in vec4 v_Color;

out vec4 fragColor;

void main() {
    float coverage = texture(_MainTex, v_TexCoord).r;
    fragColor = vec4(v_Color.rgb, v_Color.a * coverage) * _Color;
}
)";

// The texture coordinates run 0..1 over the rect; _UVRect maps them into the
// sprite, _RectSize holds the rect's size (xy) and the corner radius (z).
const char* const kRoundedFragment = R"(#version 300 es
precision highp float;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _UVRect;
uniform vec4 _RectSize;

in vec2 v_TexCoord;
in vec4 v_Color;

out vec4 fragColor;

void main() {
    vec2 size = _RectSize.xy;
    float radius = min(_RectSize.z, 0.5 * min(size.x, size.y));
    vec2 p = v_TexCoord * size;
    vec2 q = abs(p - 0.5 * size) - (0.5 * size - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float width = max(fwidth(d), 1e-4);
    float coverage = clamp(0.5 - d / width, 0.0, 1.0);
    vec4 c = texture(_MainTex, _UVRect.xy + v_TexCoord * _UVRect.zw) * v_Color * _Color;
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

}  // namespace

void RegisterUiShaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        Gfx::ShaderLibrary::Register({"UI/Default", kVertex, kImageFragment});
        Gfx::ShaderLibrary::Register({"UI/Text", kVertex, kTextFragment});
        Gfx::ShaderLibrary::Register({"UI/RoundedCorners", kVertex, kRoundedFragment});
    });
}

}  // namespace UiKit
