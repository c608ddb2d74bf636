/*
 * Holds the state shared by renderers and maps animation paths onto material properties. A path is
 * parsed into a name and an optional channel; reads look in the block, the first material and the
 * shader's defaults in turn, while writes go to the block alone, so animating one renderer leaves
 * a shared material unchanged. The sorting layer is stored by name and turned into a number on
 * demand, cached against the layer table's generation.
 */
#include "platform/gfx/scene/renderer.h"

#include "platform/engine/log.h"
#include "platform/gfx/material.h"
#include "platform/gfx/scene/sorting_layer.h"
#include "platform/gfx/shader.h"

namespace Gfx {

namespace {

constexpr std::string_view kMaterialPrefix = "material.";

struct MaterialProperty {
    // A view into the string given to ParseMaterialProperty, so it must not outlive that string.
    std::string_view name;
    int channel = -1;  // -1: the whole float
};

// "material._Color.a" -> {"_Color", 3}; "material._Blend" -> {"_Blend", -1}.
std::optional<MaterialProperty> ParseMaterialProperty(std::string_view property) {
    if (!property.starts_with(kMaterialPrefix)) return std::nullopt;
    std::string_view rest = property.substr(kMaterialPrefix.size());
    if (rest.empty()) return std::nullopt;
    MaterialProperty out{rest, -1};
    // The size test keeps at least one character of name before the dot: "material..x" leaves
    // ".x", which stays a whole name. An unknown letter, as in "material._A.q", also leaves the
    // name whole, with channel -1.
    if (rest.size() > 2 && rest[rest.size() - 2] == '.') {
        const char c = rest.back();
        const std::string_view channels = "xyzw", colors = "rgba";
        size_t index = channels.find(c);
        // Both alphabets share the same indices, so "b" gives 2 just as "z" does.
        if (index == std::string_view::npos) index = colors.find(c);
        if (index != std::string_view::npos) {
            out.name = rest.substr(0, rest.size() - 2);
            out.channel = int(index);
        }
    }
    return out;
}

float Channel(const Engine::Vector4& v, int channel) {
    switch (channel) {
        case 0:
            return v.x;
        case 1:
            return v.y;
        case 2:
            return v.z;
        // Takes channel 3; callers deal with -1 before they get here.
        default:
            return v.w;
    }
}

void SetChannel(Engine::Vector4& v, int channel, float value) {
    switch (channel) {
        case 0:
            v.x = value;
            break;
        case 1:
            v.y = value;
            break;
        case 2:
            v.z = value;
            break;
        default:
            v.w = value;
            break;
    }
}

}  // namespace

Renderer::~Renderer() = default;

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
}

std::shared_ptr<Material> Renderer::material() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (!material) {
        // Null drops the materials of later sub-meshes too, whereas replacing the first keeps
        // them.
        _materials.clear();
    } else if (_materials.empty()) {
        _materials.push_back(std::move(material));
    } else {
        _materials.front() = std::move(material);
    }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = _block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block = block;
}

void Renderer::SetSortingLayerName(std::string_view name) {
    if (!SortingLayer::Exists(name)) {
        Engine::Log::Warning("[gfx] sorting layer '" + std::string(name) + "' of " + DebugName() +
                             " is not in the sorting layer table; 'Default' is used");
        _sortingLayerName = std::string(SortingLayer::kDefault);
    } else {
        _sortingLayerName = std::string(name);
    }
    // Without this a renderer whose cached generation still matches the table would go on
    // returning the old name's value.
    _layerGeneration = 0;
}

int Renderer::sortingLayerValue() const {
    const uint64_t generation = SortingLayer::generation();
    if (generation != _layerGeneration) {
        // The stored name is kept when the table lacks it, so it resolves again after a table
        // change brings it back.
        _layerValue = SortingLayer::GetLayerValueFromName(_sortingLayerName)
                          .value_or(SortingLayer::DefaultValue());
        _layerGeneration = generation;
    }
    return _layerValue;
}

std::optional<float> Renderer::GetAnimatedFloat(std::string_view property) const {
    auto parsed = ParseMaterialProperty(property);
    if (!parsed) return std::nullopt;
    // The block first, then the material, then the shader's default.
    const PropertyValue* value = _block.Find(parsed->name);
    std::shared_ptr<Material> first = material();
    if (!value && first) value = first->Find(parsed->name);
    if (!value && first && first->shader()) value = first->shader()->defaults().Find(parsed->name);
    // A well-formed path whose name is found nowhere reads as 0; nullopt is kept for paths outside
    // "material.".
    if (!value) return 0.0f;
    // A sheet of one entry lets the typed getters read the value as a float or a vector.
    PropertySheet single;
    single.Set(parsed->name, *value);
    if (parsed->channel < 0) return single.GetFloat(parsed->name);
    return Channel(single.GetVector(parsed->name), parsed->channel);
}

bool Renderer::SetAnimatedFloat(std::string_view property, float value) {
    auto parsed = ParseMaterialProperty(property);
    if (!parsed) return false;
    if (parsed->channel < 0) {
        _block.SetFloat(parsed->name, value);
        return true;
    }
    // One channel: start from what the renderer shows now.
    Engine::Vector4 v;
    const std::string vectorName = std::string(kMaterialPrefix) + std::string(parsed->name);
    for (int c = 0; c < 4; ++c) {
        static constexpr const char* kSuffix[] = {".x", ".y", ".z", ".w"};
        SetChannel(v, c, GetAnimatedFloat(vectorName + kSuffix[c]).value_or(0.0f));
    }
    // The block stores whole vectors, so the other three channels are written as well. With _Color
    // at (1, 0.5, 0, 1), setting "material._Color.g" to 0.2 stores (1, 0.2, 0, 1), and from then
    // on the block hides later changes to the material's _Color.
    SetChannel(v, parsed->channel, value);
    _block.SetVector(parsed->name, v);
    return true;
}

}  // namespace Gfx
