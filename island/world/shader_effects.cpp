#include "island/world/shader_effects.h"

#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/gfx/scene/renderer.h"

namespace Mirelo::AnimationHelper::ShaderEffects {

ShaderEffect::~ShaderEffect() {
    for (Rx::Disposable& d : _subscriptions)
        d.Dispose();
}

void ShaderEffect::OnEnable() {
    if (!material) return;
    if (!_renderer) {
        if (Gfx::Renderer* found = gameObject().GetComponent<Gfx::Renderer>()) _renderer = found;
    }
    _propertyBlock = Gfx::MaterialPropertyBlock();
    if (_renderer) _renderer->SetMaterial(material);
}

void ShaderEffect::Start() {
    if (!material) return;
    Bind();
}

void ShaderEffect::OnDestroy() {
    for (Rx::Disposable& d : _subscriptions)
        d.Dispose();
    _subscriptions.clear();
}

void ShaderEffect::Write(std::string_view property, Gfx::PropertyValue value) {
    Gfx::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    renderer->GetPropertyBlock(_propertyBlock);
    _propertyBlock.Set(property, std::move(value));
    renderer->SetPropertyBlock(_propertyBlock);
}

void ShaderEffect::WriteFloat(Rx::ReactiveProperty<float>& value, std::string_view property) {
    Engine::Ref<ShaderEffect> self(this);
    _subscriptions.push_back(
        value.AsObservable().Subscribe([self, name = std::string(property)](float v) {
            if (ShaderEffect* effect = self.Get()) effect->Write(name, v);
        }));
}

void ShaderEffect::WriteColor(Rx::ReactiveProperty<Engine::Color>& value,
                              std::string_view property) {
    Engine::Ref<ShaderEffect> self(this);
    _subscriptions.push_back(
        value.AsObservable().Subscribe([self, name = std::string(property)](Engine::Color v) {
            if (ShaderEffect* effect = self.Get())
                effect->Write(name, Engine::Vector4(v.r, v.g, v.b, v.a));
        }));
}

void BlendTint::Bind() {
    WriteFloat(blendWeight, "_BlendWeight");
}

void Distortion::Bind() {
    WriteFloat(offset, "_Offset");
    WriteColor(color, "_Color");
    WriteFloat(distortionSpeed, "_DistortionSpeed");
    WriteFloat(distortionScale, "_DistortionScale");
}

void Doodle::Bind() {
    WriteFloat(offset, "_Offset");
    WriteColor(color, "_Color");
    WriteFloat(snappedTime, "_SnappedTime");
    WriteFloat(doodleScale, "_DoodleScale");
}

}  // namespace Mirelo::AnimationHelper::ShaderEffects
