// Shader effects placed on authored island objects: each pushes its reactive
// values into its renderer's material properties through the renderer's
// property block (the current value at start, then every change). Without a
// material an effect does nothing.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/property_sheet.h"
#include "platform/rx/disposable.h"
#include "platform/rx/reactive_property.h"

namespace Gfx {
class Material;
class Renderer;
}  // namespace Gfx

namespace Mirelo::AnimationHelper::ShaderEffects {

class ShaderEffect : public Engine::Component {
  public:
    ~ShaderEffect() override;

    // Set in the content.
    std::shared_ptr<Gfx::Material> material;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  protected:
    // Subscribes every reactive value in its order.
    virtual void Bind() = 0;
    void WriteFloat(Rx::ReactiveProperty<float>& value, std::string_view property);
    void WriteColor(Rx::ReactiveProperty<Engine::Color>& value, std::string_view property);
    // Read, set and write back the renderer's block.
    void Write(std::string_view property, Gfx::PropertyValue value);
    void Subscribe(Rx::Disposable subscription) {
        _subscriptions.push_back(std::move(subscription));
    }

    Engine::Ref<Gfx::Renderer> _renderer;
    Gfx::MaterialPropertyBlock _propertyBlock;

  private:
    std::vector<Rx::Disposable> _subscriptions;
};

class BlendTint : public ShaderEffect {
  public:
    Rx::ReactiveProperty<float> blendWeight{0.0f};

  protected:
    void Bind() override;
};

class Distortion : public ShaderEffect {
  public:
    Rx::ReactiveProperty<float> offset{0.0f};
    Rx::ReactiveProperty<Engine::Color> color{Engine::Color(1, 1, 1, 1)};
    Rx::ReactiveProperty<float> distortionSpeed{1.0f};
    Rx::ReactiveProperty<float> distortionScale{1.0f};

  protected:
    void Bind() override;
};

class Doodle : public ShaderEffect {
  public:
    Rx::ReactiveProperty<float> offset{0.0f};
    Rx::ReactiveProperty<Engine::Color> color{Engine::Color(1, 1, 1, 1)};
    Rx::ReactiveProperty<float> snappedTime{1.0f};
    Rx::ReactiveProperty<float> doodleScale{1.0f};

  protected:
    void Bind() override;
};

// On a sprite renderer. When enabled with a material it also writes "_Rect":
// the sprite's place in its texture in 0..1 units (xMin, yMin, xMax, yMax).
class Swing : public ShaderEffect {
  public:
    Rx::ReactiveProperty<bool> useVertexShader{false};
    Rx::ReactiveProperty<Engine::Vector2> pivot{Engine::Vector2(0, 0)};
    Rx::ReactiveProperty<float> offset{0.0f};
    Rx::ReactiveProperty<Engine::Color> color{Engine::Color(1, 1, 1, 1)};
    Rx::ReactiveProperty<float> swingSpeed{1.0f};
    Rx::ReactiveProperty<float> swingScale{1.0f};

    void OnEnable() override;

  protected:
    void Bind() override;
};

}  // namespace Mirelo::AnimationHelper::ShaderEffects
