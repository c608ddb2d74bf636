// The project's object layers (an object's layer is an int from 0 to 31) and
// the bit masks that ray casts and pointer events filter with: bit n of a
// mask selects layer n. The layer numbers are the ones authored content uses.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Physics2D {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;  // skipped by the default query mask
inline constexpr int UI = 5;
inline constexpr int WaterBall = 9;  // the home board's tap targets
}  // namespace Layers

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kNothing = 0;
    static constexpr int kEverything = ~0;
    // Every layer but "Ignore Raycast": the default of every query.
    static constexpr int kDefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);

    // The layer of that name (exact, case-sensitive), or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed layer or a number outside
    // [0, 32).
    static std::string_view LayerToName(int layer);

    // The mask of the named layers. An unknown name adds nothing and logs a
    // warning naming it.
    template <class... Names>
    static int GetMask(const Names&... names) {
        const std::array<std::string_view, sizeof...(Names)> list{std::string_view(names)...};
        return MaskOf(list.data(), list.size());
    }
    static int MaskOf(const std::string_view* names, size_t count);

    // Whether the mask selects the layer; a layer outside [0, 32) is in no
    // mask.
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount &&
               ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
    }
    static constexpr int MaskOfLayer(int layer) {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(1u << layer) : 0;
    }
};

}  // namespace Physics2D
