/*
 * Builds a GL program from two GLSL sources and records what drawing needs from it. Compile first
 * reads the "// @" lines of both sources into the queue, blend mode and defaults, then compiles
 * the stages, links them and lists the active uniforms. That order matters: a malformed directive
 * throws before any GL object exists, and uniforms can be read only from a linked program. A
 * failing step throws ShaderError, so a caller never gets a half-built shader.
 */
#include "platform/gfx/shader.h"

#include <charconv>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/shader_library.h"

namespace Gfx {

namespace {

// Splits on spaces, tabs and carriage returns, so sources with CRLF line ends parse the same as
// others. The tokens are views into the text and must not outlive it; runs of blanks give no empty
// tokens.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
            ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// The whole token has to be a number: "0.5" passes, while "0.5f" stops early at the f and fails.
// from_chars ignores the locale and takes no leading plus sign.
bool ParseFloat(std::string_view text, float& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseInt(std::string_view text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// GL's length counts the closing null and is 0 when there is no log. The buffer therefore has at
// least one byte, and the text is cut at its first null afterwards.
std::string ShaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    log.resize(std::char_traits<char>::length(log.c_str()));
    return log;
}

std::string ProgramInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    log.resize(std::char_traits<char>::length(log.c_str()));
    return log;
}

// Compiles one stage; the caller deletes the returned shader object.
GLuint CompileStage(const std::string& name, GLenum stage, std::string_view source) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    GLuint shader = glCreateShader(stage);
    if (shader == 0)
        throw ShaderError(name, std::string("GL could not make a ") + stageName + " shader");
    const char* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null.
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it has to be read before the delete.
        std::string log = ShaderInfoLog(shader);
        glDeleteShader(shader);
        throw ShaderError(name, std::string(stageName) + " shader failed to compile", log);
    }
    return shader;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    return detail::RequireDevice("Shader::Find").FindShader(name);
}

// Each call builds a new program, even for a name that was compiled before; Find is the one that
// goes through the device.
std::shared_ptr<Shader> Shader::FromLibrary(const std::string& name) {
    std::optional<ShaderSource> source = ShaderLibrary::Find(name);
    if (!source) throw ShaderError(name, "no shader of that name in the shader library");
    return Compile(name, source->vertex, source->fragment);
}

std::shared_ptr<Shader> Shader::Compile(std::string name, std::string_view vertexSource,
                                        std::string_view fragmentSource) {
    // Called only for its check that a device exists, before any GL call is made.
    detail::RequireDevice("Shader::Compile");
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Shader> shader(new Shader());
    shader->_name = std::move(name);
    // The vertex source is read first, so when both stages set a queue or blend mode the
    // fragment's wins.
    shader->ParseDirectives(vertexSource);
    shader->ParseDirectives(fragmentSource);

    GLuint vertex = CompileStage(shader->_name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = CompileStage(shader->_name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // Plain GL names have no destructor, so the vertex shader must be freed by hand when the
        // fragment stage throws.
        glDeleteShader(vertex);
        throw;
    }
    GLuint program = glCreateProgram();
    if (program == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        throw ShaderError(shader->_name, "GL could not make a program");
    }
    // From here on the handle owns the program, and a later throw frees it together with the
    // shader.
    shader->_program = detail::GlHandle::Adopt(detail::GlKind::Program, program);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect only at link time, so they must be bound before it. They are the same
    // for every shader, which lets one vertex layout serve them all. A mat4 attribute fills four
    // locations in a row, so an a_InstanceMatrix of that type takes 3 to 6.
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_TexCoord");
    glBindAttribLocation(program, 2, "a_Color");
    glBindAttribLocation(program, 3, "a_InstanceMatrix");
    glLinkProgram(program);
    // The linked program no longer needs its stages. A shader that is still attached is only
    // marked for deletion, so detaching first frees it at once. This runs before the link check so
    // that both outcomes clean up.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) throw ShaderError(shader->_name, "failed to link", ProgramInfoLog(program));
    shader->ReadUniforms();
    MIRELO_GL_CHECK("Shader::Compile");
    return shader;
}

// Built-in matrices and time are not in this list, so asking for them gives false.
bool Shader::HasProperty(std::string_view name) const {
    for (const ShaderUniform& u : _properties) {
        if (u.name == name) return true;
    }
    return false;
}

// Scans line by line and acts only on lines that begin with "//" and whose first word starts with
// '@'. Other comments and code are passed over, but an '@' word that is not known throws, so a
// misspelt directive cannot go unnoticed. Fields that no directive sets keep their defaults: the
// Geometry queue and opaque blending.
void Shader::ParseDirectives(std::string_view source) {
    size_t lineStart = 0;
    while (lineStart < source.size()) {
        size_t lineEnd = source.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = source.size();
        std::string_view line = source.substr(lineStart, lineEnd - lineStart);
        // Moved on before the checks below, so that each continue goes to the next line and the
        // loop ends.
        lineStart = lineEnd + 1;

        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line.substr(first, 2) != "//") continue;
        std::vector<std::string_view> tokens = Tokens(line.substr(first + 2));
        if (tokens.empty() || tokens[0].empty() || tokens[0][0] != '@') continue;
        std::string_view tag = tokens[0];
        auto bad = [&](const std::string& why) {
            return ShaderError(_name,
                               "bad directive \"" + std::string(line.substr(first)) + "\": " + why);
        };
        if (tag == "@queue") {
            if (tokens.size() != 2) throw bad("expected one queue");
            static const std::pair<std::string_view, int> kQueues[] = {
                {"Background", RenderQueue::Background},
                {"Geometry", RenderQueue::Geometry},
                {"AlphaTest", RenderQueue::AlphaTest},
                {"Transparent", RenderQueue::Transparent},
                {"Overlay", RenderQueue::Overlay}};
            bool found = false;
            for (auto [queueName, value] : kQueues) {
                if (tokens[1] == queueName) {
                    _renderQueue = value;
                    found = true;
                }
            }
            // Names are tried before numbers: "AlphaTest" gives 2450, and "2460" is taken as it
            // stands. "Geometry+10" is neither, so it throws.
            if (!found && !ParseInt(tokens[1], _renderQueue)) throw bad("unknown queue");
        } else if (tag == "@blend") {
            if (tokens.size() != 2) throw bad("expected one blend mode");
            static const std::pair<std::string_view, BlendMode> kModes[] = {
                {"opaque", BlendMode::Opaque},
                {"alpha", BlendMode::Alpha},
                {"premultiplied", BlendMode::Premultiplied},
                {"additive", BlendMode::Additive},
                {"multiply", BlendMode::Multiply}};
            bool found = false;
            for (auto [modeName, mode] : kModes) {
                if (tokens[1] == modeName) {
                    _blendMode = mode;
                    found = true;
                }
            }
            if (!found) throw bad("unknown blend mode");
        } else if (tag == "@default") {
            // The upper limit also guards the array below: with 6 tokens the last index is 5 - 2 =
            // 3.
            if (tokens.size() < 3 || tokens.size() > 6)
                throw bad("expected a name and 1 to 4 numbers");
            float values[4] = {0, 0, 0, 0};
            for (size_t i = 2; i < tokens.size(); ++i) {
                if (!ParseFloat(tokens[i], values[i - 2])) throw bad("not a number");
            }
            // The count of numbers picks the type. "@default _Cutoff 0.5" stores a float;
            // "@default _Tint 1 0.5 0" stores the vector (1, 0.5, 0, 0), with missing parts left
            // at 0.
            if (tokens.size() == 3) {
                _defaults.SetFloat(tokens[1], values[0]);
            } else {
                _defaults.SetVector(tokens[1], {values[0], values[1], values[2], values[3]});
            }
        } else {
            throw bad("unknown directive");
        }
    }
}

// Sorts the active uniforms into built-in locations and material properties. Uniforms that the
// GLSL compiler removed as unused are not reported, so their built-in locations stay -1.
void Shader::ReadUniforms() {
    const GLuint program = _program.get();
    GLint count = 0, maxLength = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::string buffer(size_t(std::max(maxLength, 1)), '\0');

    GLint previousProgram = 0;
    // glUniform1i below acts on the program in use, so this one is made current for the loop and
    // the caller's is put back at the end.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(program);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(buffer.size()), &length, &size, &type,
                           buffer.data());
        std::string name(buffer.data(), size_t(length));
        GLint location = glGetUniformLocation(program, name.c_str());
        if (location < 0) continue;  // a uniform-block member
        // GL reports an array by its first element: "_Weights[0]" is stored as "_Weights", with
        // the element count in size.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0) {
            name.resize(name.size() - 3);
        }
        if (name == "mirelo_ObjectToWorld") {
            _builtins.objectToWorld = location;
        } else if (name == "mirelo_MatrixV") {
            _builtins.matrixV = location;
        } else if (name == "mirelo_MatrixP") {
            _builtins.matrixP = location;
        } else if (name == "mirelo_MatrixVP") {
            _builtins.matrixVP = location;
        } else if (name == "mirelo_Time") {
            _builtins.time = location;
        } else {
            ShaderUniform uniform{name, location, type, size, -1};
            if (type == GL_SAMPLER_2D) {
                // Samplers get units in the order GL lists them: with a float, a sampler, a vec4
                // and a sampler, the samplers get 0 and 1. The program keeps this value, so
                // drawing only has to bind each texture to its recorded unit.
                uniform.textureUnit = nextUnit++;
                glUniform1i(location, uniform.textureUnit);
            }
            _properties.push_back(std::move(uniform));
        }
    }
    glUseProgram(GLuint(previousProgram));
}

}  // namespace Gfx
