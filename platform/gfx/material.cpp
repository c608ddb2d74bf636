/*
 * Copies draw state from the shader into the material and looks up the main colour in the
 * material, then the shader's defaults, then white.
 */
#include "platform/gfx/material.h"

#include "platform/gfx/device.h"

namespace Gfx {

Material::Material(std::shared_ptr<Shader> shader, std::string name) : _name(std::move(name)) {
    SetShader(std::move(shader));
}

std::shared_ptr<Material> Material::FromShader(std::string_view shaderName) {
    return std::make_shared<Material>(Shader::Find(shaderName), std::string(shaderName));
}

// Overwrites earlier SetRenderQueue and SetBlendMode calls, so make those afterwards. A null
// shader leaves both values as they were.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    _shader = std::move(shader);
    if (_shader) {
        _renderQueue = _shader->renderQueue();
        _blendMode = _shader->blendMode();
    }
}

Engine::Color Material::color() const {
    if (HasProperty("_Color")) return GetColor("_Color");
    if (_shader && _shader->defaults().HasProperty("_Color")) {
        return _shader->defaults().GetColor("_Color");
    }
    return Engine::Color::white();
}

}  // namespace Gfx
