/*
 * Stores shader property values by name in one ordered map, each entry holding exactly one of the
 * variant's types. The typed setters all go through Set, and the typed getters go through Find and
 * turn a missing name or a wrong type into a zero, null or empty result. Code that must tell
 * "absent" from "zero" has to use Find or HasProperty.
 */
#include "platform/gfx/property_sheet.h"

namespace Gfx {

using Engine::Vector4;

// An existing entry is overwritten even when the new value has another type, so a name never holds
// two values. The lookup works on the view itself, and a string is built only for a new name.
void PropertySheet::Set(std::string_view name, PropertyValue value) {
    auto it = _values.find(name);
    if (it != _values.end()) {
        it->second = std::move(value);
    } else {
        _values.emplace(std::string(name), std::move(value));
    }
}

void PropertySheet::SetFloat(std::string_view name, float value) {
    Set(name, value);
}
void PropertySheet::SetVector(std::string_view name, Vector4 value) {
    Set(name, value);
}
void PropertySheet::SetColor(std::string_view name, Engine::Color value) {
    Set(name, Vector4{value.r, value.g, value.b, value.a});
}
void PropertySheet::SetMatrix(std::string_view name, const Engine::Matrix4x4& value) {
    Set(name, value);
}
// A null texture is stored like any other value, so HasProperty then returns true for the name.
void PropertySheet::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Set(name, std::move(texture));
}
void PropertySheet::SetFloatArray(std::string_view name, std::span<const float> values) {
    Set(name, std::vector<float>(values.begin(), values.end()));
}
void PropertySheet::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    Set(name, std::vector<Vector4>(values.begin(), values.end()));
}

// The pointer refers into the map. Adding other names leaves it valid, but removing this name or
// clearing the sheet does not.
const PropertyValue* PropertySheet::Find(std::string_view name) const {
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

bool PropertySheet::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}

void PropertySheet::Remove(std::string_view name) {
    auto it = _values.find(name);
    if (it != _values.end()) _values.erase(it);
}

float PropertySheet::GetFloat(std::string_view name) const {
    const PropertyValue* value = Find(name);
    if (!value) return 0.0f;
    if (auto f = std::get_if<float>(value)) return *f;
    if (auto v = std::get_if<Vector4>(value)) return v->x;
    return 0.0f;
}

Vector4 PropertySheet::GetVector(std::string_view name) const {
    const PropertyValue* value = Find(name);
    if (!value) return {};
    if (auto v = std::get_if<Vector4>(value)) return *v;
    if (auto f = std::get_if<float>(value)) return {*f, 0, 0, 0};
    return {};
}

// Goes through GetVector, so a property stored as the float 0.5 reads as the colour (0.5, 0, 0,
// 0), with zero alpha.
Engine::Color PropertySheet::GetColor(std::string_view name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

Engine::Matrix4x4 PropertySheet::GetMatrix(std::string_view name) const {
    const PropertyValue* value = Find(name);
    if (auto m = value ? std::get_if<Engine::Matrix4x4>(value) : nullptr) return *m;
    // Each element is zeroed explicitly, so the result does not depend on what a
    // default-constructed matrix holds.
    Engine::Matrix4x4 zero;
    for (float& f : zero.m)
        f = 0.0f;
    return zero;
}

std::shared_ptr<Texture> PropertySheet::GetTexture(std::string_view name) const {
    const PropertyValue* value = Find(name);
    if (auto t = value ? std::get_if<std::shared_ptr<Texture>>(value) : nullptr) return *t;
    return nullptr;
}

std::vector<float> PropertySheet::GetFloatArray(std::string_view name) const {
    const PropertyValue* value = Find(name);
    if (auto a = value ? std::get_if<std::vector<float>>(value) : nullptr) return *a;
    return {};
}

std::vector<Vector4> PropertySheet::GetVectorArray(std::string_view name) const {
    const PropertyValue* value = Find(name);
    if (auto a = value ? std::get_if<std::vector<Vector4>>(value) : nullptr) return *a;
    return {};
}

}  // namespace Gfx
