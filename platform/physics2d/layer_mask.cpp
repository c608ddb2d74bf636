/*
 * Translates between layer names and numbers by scanning one small table, which both lookups share
 * so that they cannot disagree. MaskOf builds on NameToLayer to turn a list of names into bits.
 */
#include "platform/physics2d/layer_mask.h"

#include <string>

#include "platform/engine/log.h"

namespace Physics2D {

namespace {

struct NamedLayer {
    int layer;
    std::string_view name;
};

// A layer missing from this table still works by number, but GetMask cannot select it.
constexpr NamedLayer kLayers[] = {
    {Layers::Default, "Default"},
    {Layers::IgnoreRaycast, "Ignore Raycast"},
    {Layers::UI, "UI"},
    {Layers::WaterBall, "WaterBall"},
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (const NamedLayer& l : kLayers)
        if (l.name == name) return l.layer;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    for (const NamedLayer& l : kLayers)
        if (l.layer == layer) return l.name;
    return {};
}

int LayerMask::MaskOf(const std::string_view* names, size_t count) {
    int mask = 0;
    for (size_t i = 0; i < count; ++i) {
        int layer = NameToLayer(names[i]);
        if (layer < 0) {
            Engine::Log::Warning("LayerMask.GetMask: no layer named \"" + std::string(names[i]) +
                                 "\"");
            continue;
        }
        // OR makes a repeated name harmless: UI twice still gives 32.
        mask |= MaskOfLayer(layer);
    }
    return mask;
}

}  // namespace Physics2D
