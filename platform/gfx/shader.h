// A compiled and linked GLSL ES 3.00 program with what drawing needs to know
// about it: its uniforms (material properties and the built-in matrices), the
// render queue and blend mode it asks for, and its property defaults. Shaders
// come from the shader library by name (Shader::Find, cached per Device) or
// from source (Shader::Compile). One pass per shader: pass 0.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gl_handle.h"
#include "platform/gfx/property_sheet.h"

namespace Gfx {

enum class BlendMode {
    Opaque,         // no blending
    Alpha,          // src * a + dst * (1 - a)
    Premultiplied,  // src + dst * (1 - a)
    Additive,       // src + dst
    Multiply,       // src * dst
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// One active uniform of a program. Arrays are named without "[0]".
struct ShaderUniform {
    std::string name;
    int location = -1;
    unsigned type = 0;  // GL type enum (GL_FLOAT_VEC4, GL_SAMPLER_2D, ...)
    int arraySize = 1;
    int textureUnit = -1;  // samplers only
};

class Shader {
  public:
    // The current Device's cached shader of that name. Throws ShaderError for
    // an unknown name or one that fails to compile or link.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Compiles the library's source of `name`, uncached.
    static std::shared_ptr<Shader> FromLibrary(const std::string& name);
    // Throws ShaderError naming `name` with GL's info log when a stage fails
    // to compile or the program fails to link, or when an "// @" line is malformed.
    static std::shared_ptr<Shader> Compile(std::string name, std::string_view vertexSource,
                                           std::string_view fragmentSource);

    const std::string& name() const { return _name; }
    int renderQueue() const { return _renderQueue; }
    BlendMode blendMode() const { return _blendMode; }
    const PropertySheet& defaults() const { return _defaults; }
    int passCount() const { return 1; }

    // Material-property uniforms (built-ins excluded).
    const std::vector<ShaderUniform>& properties() const { return _properties; }
    bool HasProperty(std::string_view name) const;

    // Internal: the program and its built-in uniform locations (-1 when unused).
    unsigned GlProgram() const { return _program.get(); }
    struct Builtins {
        int objectToWorld = -1, matrixV = -1, matrixP = -1, matrixVP = -1, time = -1;
    };
    const Builtins& builtins() const { return _builtins; }

  private:
    Shader() = default;
    void ParseDirectives(std::string_view source);
    void ReadUniforms();

    std::string _name;
    detail::GlHandle _program;
    int _renderQueue = RenderQueue::Geometry;
    BlendMode _blendMode = BlendMode::Opaque;
    PropertySheet _defaults;
    std::vector<ShaderUniform> _properties;
    Builtins _builtins;
};

}  // namespace Gfx
