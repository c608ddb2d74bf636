// A shader with its named property values and the draw state it asks for:
// render queue, blend mode and depth test and write. Renderers share
// materials and put per-renderer values in a MaterialPropertyBlock, which
// overrides the material's values for one draw. The shader's "// @default"
// values fill properties the material does not set; unset textures sample
// as white.
//
// Main thread only for drawing; setting values needs no GL.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/gfx/property_sheet.h"
#include "platform/gfx/shader.h"

namespace Gfx {

class Material : public PropertySheet {
  public:
    // Takes the shader's render queue and blend mode. A null shader (one that
    // failed to load) makes a material that draws nothing, with a logged error.
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // The named shader of the current Device; throws ShaderError.
    static std::shared_ptr<Material> FromShader(std::string_view shaderName);

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    // Keeps the property values; takes the new shader's queue and blend mode.
    void SetShader(std::shared_ptr<Shader> shader);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int renderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    BlendMode blendMode() const { return _blendMode; }
    void SetBlendMode(BlendMode mode) { _blendMode = mode; }
    bool depthTest() const { return _depthTest; }
    void SetDepthTest(bool on) { _depthTest = on; }
    bool depthWrite() const { return _depthWrite; }
    void SetDepthWrite(bool on) { _depthWrite = on; }

    // "_MainTex" and "_Color", the properties most shaders read.
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) {
        SetTexture("_MainTex", std::move(texture));
    }
    Engine::Color color() const;
    void SetColor(Engine::Color color) { PropertySheet::SetColor("_Color", color); }
    using PropertySheet::SetColor;

    // Internal: true the first time it is asked, so a fault with this
    // material is logged once rather than every frame.
    bool TakeFirstReport() const { return !std::exchange(_reported, true); }

  private:
    std::shared_ptr<Shader> _shader;
    std::string _name;
    int _renderQueue = RenderQueue::Geometry;
    BlendMode _blendMode = BlendMode::Opaque;
    bool _depthTest = false;
    bool _depthWrite = false;
    mutable bool _reported = false;
};

}  // namespace Gfx
