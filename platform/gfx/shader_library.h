// The GLSL ES 3.00 sources of shaders by name: the committed ones under
// platform/gfx/shaders/ (embedded into the library at build time, "Group/Name"
// from Group/Name.vert and Group/Name.frag) and any registered at run time.
// Any thread.
//
// Conventions every shader follows:
//   attributes  a_Position (vec3, location 0), a_TexCoord (vec2, 1),
//               a_Color (vec4, 2), a_InstanceMatrix (mat4, 3 to 6; the
//               identity outside instanced draws)
//   uniforms    mirelo_ObjectToWorld, mirelo_MatrixV, mirelo_MatrixP,
//               mirelo_MatrixVP (mat4), mirelo_Time (float seconds), and the
//               material's named properties ("_Color", "_MainTex", ...)
//   comments    "// @queue <number|Background|Geometry|AlphaTest|Transparent|Overlay>",
//               "// @blend <opaque|alpha|premultiplied|additive|multiply>",
//               "// @default <property> <1 to 4 numbers>" set the shader's
//               defaults.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Gfx {

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

namespace ShaderLibrary {

// Run-time registrations first (they can replace a committed shader), then the
// committed ones; nullopt for an unknown name.
std::optional<ShaderSource> Find(std::string_view name);
// Adds or replaces a shader; Devices compile it on their next lookup of the
// name that has not been cached yet.
void Register(ShaderSource source);
void Unregister(std::string_view name);
// Every name, committed and registered, sorted.
std::vector<std::string> Names();

}  // namespace ShaderLibrary

namespace detail {
struct EmbeddedShader {
    const char* name;
    const char* vertex;
    const char* fragment;
};
// Defined in the generated embedded_shaders.cpp.
extern const EmbeddedShader kEmbeddedShaders[];
extern const size_t kEmbeddedShaderCount;
}  // namespace detail

}  // namespace Gfx
