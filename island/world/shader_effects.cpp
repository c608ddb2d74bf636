/*
 * Keeps a renderer's material properties in step with reactive values. OnEnable finds the renderer
 * and gives it the material, then Start calls the subclass's Bind, which subscribes the values;
 * their callbacks end in Write. Both steps need the material to be set by then, and Write relies
 * on the renderer that OnEnable found. The subscriptions share one list that lives until the
 * effect is destroyed.
 */
#include "island/world/shader_effects.h"

#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/gfx/scene/renderer.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture.h"

namespace Mirelo::AnimationHelper::ShaderEffects {

ShaderEffect::~ShaderEffect() {
    for (Rx::Disposable& d : _subscriptions)
        d.Dispose();
}

void ShaderEffect::OnEnable() {
    if (!material) return;
    // The renderer is looked up once and kept when the effect is enabled again. If none is found
    // the reference stays empty and Write returns early.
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
    // Emptying the list leaves the destructor nothing to dispose a second time.
    _subscriptions.clear();
}

void ShaderEffect::Write(std::string_view property, Gfx::PropertyValue value) {
    Gfx::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    // Starts from the renderer's present block, so properties set earlier go back along with the
    // new one.
    renderer->GetPropertyBlock(_propertyBlock);
    _propertyBlock.Set(property, std::move(value));
    renderer->SetPropertyBlock(_propertyBlock);
}

void ShaderEffect::WriteFloat(Rx::ReactiveProperty<float>& value, std::string_view property) {
    // The callback holds a Ref and looks the effect up on each change, so a change after the
    // effect is gone does nothing. The name is copied into a string because the view may not
    // outlive this call.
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

void Swing::OnEnable() {
    ShaderEffect::OnEnable();
    if (!material) return;
    // Any other kind of renderer gives null here, and "_Rect" is then left unwritten.
    auto* sprites = dynamic_cast<Gfx::SpriteRenderer*>(_renderer.Get());
    const Gfx::Sprite* sprite = sprites ? sprites->sprite().get() : nullptr;
    if (!sprite || !sprite->texture()) return;
    const float w = static_cast<float>(sprite->texture()->width());
    const float h = static_cast<float>(sprite->texture()->height());
    // Both sizes are divisors below.
    if (w <= 0 || h <= 0) return;
    const Engine::Rect& r = sprite->rect();
    Write("_Rect", Engine::Vector4(r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h));
}

void Swing::Bind() {
    Engine::Ref<ShaderEffect> self(this);
    // A bool has no Write helper of its own, so it is sent as 1 or 0.
    Subscribe(useVertexShader.AsObservable().Subscribe([this, self](bool on) {
        if (self) Write("_UseVertexShader", on ? 1.0f : 0.0f);
    }));
    Subscribe(pivot.AsObservable().Subscribe([this, self](Engine::Vector2 p) {
        if (self) Write("_Pivot", Engine::Vector4(p.x, p.y, 0, 0));
    }));
    WriteFloat(offset, "_Offset");
    WriteColor(color, "_Color");
    WriteFloat(swingSpeed, "_SwingSpeed");
    WriteFloat(swingScale, "_SwingScale");
}

}  // namespace Mirelo::AnimationHelper::ShaderEffects
