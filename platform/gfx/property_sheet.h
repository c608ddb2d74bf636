// Named shader property values: floats, vectors, colours, matrices, textures
// and float or vector arrays. Materials hold one (their own values),
// MaterialPropertyBlock is one (per-renderer overrides), and shaders hold one
// (their defaults). A property reaches the shader uniform of the same name.
// Plain values: any thread, though the textures they hold are main-thread objects.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/math.h"
#include "platform/gfx/fwd.h"

namespace Gfx {

// Colours travel as vectors (r, g, b, a).
using PropertyValue =
    std::variant<float, Engine::Vector4, Engine::Matrix4x4, std::shared_ptr<Texture>,
                 std::vector<float>, std::vector<Engine::Vector4>>;

class PropertySheet {
  public:
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Engine::Vector4 value);
    void SetColor(std::string_view name, Engine::Color value);
    void SetMatrix(std::string_view name, const Engine::Matrix4x4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Copies the values; a shader array uniform takes as many as it holds.
    void SetFloatArray(std::string_view name, std::span<const float> values);
    void SetVectorArray(std::string_view name, std::span<const Engine::Vector4> values);

    // Missing or differently typed properties read as zero (null texture,
    // empty array); a float reads the x of a vector and a vector (v, 0, 0, 0)
    // of a float.
    float GetFloat(std::string_view name) const;
    Engine::Vector4 GetVector(std::string_view name) const;
    Engine::Color GetColor(std::string_view name) const;
    Engine::Matrix4x4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::vector<float> GetFloatArray(std::string_view name) const;
    std::vector<Engine::Vector4> GetVectorArray(std::string_view name) const;

    bool HasProperty(std::string_view name) const;
    const PropertyValue* Find(std::string_view name) const;
    void Set(std::string_view name, PropertyValue value);
    void Remove(std::string_view name);
    void Clear() { _values.clear(); }
    bool isEmpty() const { return _values.empty(); }
    size_t size() const { return _values.size(); }
    const std::map<std::string, PropertyValue, std::less<>>& values() const { return _values; }

  private:
    std::map<std::string, PropertyValue, std::less<>> _values;
};

// Per-renderer overrides of a material's properties, passed with a draw.
class MaterialPropertyBlock : public PropertySheet {};

}  // namespace Gfx
