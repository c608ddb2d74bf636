// The table of sorting layers: named bands that renderers are drawn in, the
// first name drawn first (furthest back). Within a layer renderers draw by
// their order in layer. The table is process-wide, like a project setting,
// and "Default" is always in it. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Gfx {

class SortingLayer {
  public:
    static constexpr std::string_view kDefault = "Default";

    // Replaces the table with `names` in drawing order. "Default" is put first
    // when missing; empty and repeated names are dropped with a logged warning.
    static void SetLayers(std::vector<std::string> names);
    // Back to the built-in table: "Background", then "Default".
    static void ResetToDefaults();
    static std::vector<std::string> layers();

    // The layer's place in the drawing order (0 is drawn first); nullopt for
    // a name the table does not hold.
    static std::optional<int> GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name) { return GetLayerValueFromName(name).has_value(); }
    // The value of "Default".
    static int DefaultValue();
    // Moves on with every change of the table, so a renderer can keep the
    // value of its layer until the table changes.
    static uint64_t generation();
};

}  // namespace Gfx
