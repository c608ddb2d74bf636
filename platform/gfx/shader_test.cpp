/*
 * Checks shader compilation from source text to usable object: the committed shaders build, broken
 * stages report which step failed, directives in comments become defaults, and names resolve
 * through the library. Most cases start from one small working vertex and fragment pair and change
 * a single piece of text with Replace, so a failure points at that piece. Tests that register a
 * source share the process-wide library and have to take it out again.
 */
#include "platform/gfx/shader.h"

#include <gtest/gtest.h>

#include "platform/gfx/gfx_error.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/shader_library.h"

namespace Gfx {
namespace {

// Uses two of the built-in matrices but not mirelo_Time, which the property test relies on when it
// expects a location for the first two and -1 for the third.
constexpr const char* kVertex = R"(#version 300 es
uniform mat4 mirelo_ObjectToWorld;
uniform mat4 mirelo_MatrixVP;
in vec3 a_Position;
out vec2 v_Uv;
void main() { v_Uv = a_Position.xy; gl_Position = mirelo_MatrixVP * mirelo_ObjectToWorld * vec4(a_Position, 1.0); }
)";
// Both material uniforms feed the output colour. A uniform that did not would be inactive, and the
// linker could drop it from the property list.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 _Tint;
uniform float _Amount;
in vec2 v_Uv;
out vec4 fragColor;
void main() { fragColor = _Tint * _Amount + vec4(v_Uv, 0.0, 0.0); }
)";

class ShaderTest : public Testing::GfxTest {};

TEST_F(ShaderTest, EveryCommittedShaderCompilesAndLinks) {
    std::vector<std::string> names = ShaderLibrary::Names();
    for (const char* needed : {"Sprites/Default", "Unlit/Texture", "Unlit/Color", "Metaball/Blob",
                               "Metaball/SoftCircle", "Metaball/Threshold"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    }
    for (const std::string& name : names) {
        EXPECT_NO_THROW(device().FindShader(name)) << name;
    }
    // Compares the pointers, so a second compile of the same name would fail here even if the
    // result were identical.
    EXPECT_EQ(device().FindShader("Unlit/Color"), Shader::Find("Unlit/Color")) << "not cached";
}

struct BrokenShaderCase {
    std::string label;
    std::string vertex;
    std::string fragment;
    std::string stage;
};

class BrokenShaderTest : public Testing::GfxTest,
                         public ::testing::WithParamInterface<BrokenShaderCase> {};

TEST_P(BrokenShaderTest, FailsWithAnErrorNamingTheShaderAndCarryingTheLog) {
    const BrokenShaderCase& c = GetParam();
    try {
        Shader::Compile("Broken/" + c.label, c.vertex, c.fragment);
        // Reached only when Compile returns normally. FAIL records the failure and returns from
        // the test; it is not caught by the handler below.
        FAIL() << "compiled";
    } catch (const ShaderError& error) {
        EXPECT_EQ(error.shaderName(), "Broken/" + c.label);
        const std::string what = error.what();
        EXPECT_NE(what.find("Shader 'Broken/" + c.label + "'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.stage), std::string::npos) << what;
        EXPECT_FALSE(error.infoLog().empty());
        EXPECT_NE(what.find(error.infoLog()), std::string::npos);
    }
}

// Changes the first occurrence only. The searched text has to be present: find would otherwise
// give npos, and replace throws std::out_of_range for that position.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Each case breaks one step and leaves the earlier ones intact: an undeclared identifier in the
// vertex stage, a stray "+;" in the fragment stage, and two stages that compile alone but disagree
// on a varying. The last string is the wording the error must contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenShaderTest,
    ::testing::Values(
        BrokenShaderCase{"Vertex",
                         Replace(kVertex, "gl_Position =", "gl_Position = undefinedThing +"),
                         kFragment, "vertex shader failed to compile"},
        BrokenShaderCase{"Fragment", kVertex,
                         Replace(kFragment, "fragColor =", "fragColor = 1.0 +;"),
                         "fragment shader failed to compile"},
        // The fragment stage reads an input the vertex stage never writes.
        BrokenShaderCase{"Link", kVertex,
                         Replace(Replace(kFragment, "in vec2 v_Uv", "in vec2 v_Missing"),
                                 "vec4(v_Uv", "vec4(v_Missing"),
                         "failed to link"}),
    [](const auto& info) { return info.param.label; });

TEST_F(ShaderTest, AnUnknownNameIsAnErrorAndTryFindLogsItOnce) {
    EXPECT_THROW(Shader::Find("No/SuchShader"), ShaderError);
    EXPECT_EQ(device().TryFindShader("No/OtherShader"), nullptr);
    EXPECT_EQ(device().TryFindShader("No/OtherShader"), nullptr);
    // One entry in total for three failed lookups: the throwing Find adds none, and the repeated
    // TryFindShader stays quiet.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("Shader 'No/OtherShader'"));
}

TEST_F(ShaderTest, ListsItsPropertiesWithoutTheBuiltIns) {
    auto shader = Shader::Compile("Test/Properties", kVertex, kFragment);
    EXPECT_TRUE(shader->HasProperty("_Tint"));
    EXPECT_TRUE(shader->HasProperty("_Amount"));
    EXPECT_FALSE(shader->HasProperty("mirelo_MatrixVP"));
    // 0 is a valid uniform location, so the test is for at least 0; GL reports an inactive uniform
    // as -1.
    EXPECT_GE(shader->builtins().matrixVP, 0);
    EXPECT_GE(shader->builtins().objectToWorld, 0);
    EXPECT_EQ(shader->builtins().time, -1);
}

TEST_F(ShaderTest, ReadsQueueBlendAndDefaultsFromItsDirectives) {
    // The directives go in front of "precision", not at the start of the text, because #version
    // has to stay the first line of a GLSL ES 3.00 source.
    std::string fragment = Replace(kFragment, "precision",
                                   "// @queue Overlay\n// @blend additive\n"
                                   "// @default _Tint 0.5 0.25 1 1\n// @default _Amount 2\n"
                                   "precision");
    auto shader = Shader::Compile("Test/Directives", kVertex, fragment);
    EXPECT_EQ(shader->renderQueue(), RenderQueue::Overlay);
    EXPECT_EQ(shader->blendMode(), BlendMode::Additive);
    EXPECT_EQ(shader->defaults().GetVector("_Tint"), (Engine::Vector4{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(shader->defaults().GetFloat("_Amount"), 2.0f);
}

class BadDirectiveTest : public Testing::GfxTest,
                         public ::testing::WithParamInterface<std::string> {};

TEST_P(BadDirectiveTest, IsAShaderError) {
    std::string fragment = Replace(kFragment, "precision", GetParam() + "\nprecision");
    try {
        Shader::Compile("Test/BadDirective", kVertex, fragment);
        FAIL() << "accepted " << GetParam();
    } catch (const ShaderError& error) {
        EXPECT_NE(std::string(error.what()).find("bad directive"), std::string::npos);
    }
}

// In order: an unknown queue, an unknown blend mode, a default with no number, one with a word for
// a number, one with five numbers where four is the limit, and an unknown directive.
INSTANTIATE_TEST_SUITE_P(Cases, BadDirectiveTest,
                         ::testing::Values("// @queue Sometimes", "// @blend screen",
                                           "// @default _Tint", "// @default _Tint one",
                                           "// @default _Tint 1 2 3 4 5", "// @colour red"));

TEST_F(ShaderTest, ARegisteredShaderIsFoundByName) {
    ShaderLibrary::Register({"Test/Registered", kVertex, kFragment});
    auto shader = Shader::Find("Test/Registered");
    EXPECT_EQ(shader->name(), "Test/Registered");
    EXPECT_TRUE(shader->HasProperty("_Tint"));
    // The registry outlives the test, so the entry is removed to keep later tests from seeing it
    // in Names.
    ShaderLibrary::Unregister("Test/Registered");
    EXPECT_FALSE(ShaderLibrary::Find("Test/Registered").has_value());
}

}  // namespace
}  // namespace Gfx
