// IAnimatableProperties: how a component offers float properties to animation
// clips. Transform values and the active flag are bound by the engine types;
// everything else a clip names (colour channels "color.a", an alpha
// "m_Alpha", material floats "material._Progress", anchored positions) is
// answered by the components that own it, through this interface.
//
// A clip binding to (path, property) goes to the first component on the
// target object whose GetAnimatedFloat answers for that property.
#pragma once

#include <optional>
#include <string_view>

namespace Anim {

class IAnimatableProperties {
  public:
    virtual ~IAnimatableProperties() = default;
    // The property's current value; nullopt when this component has no such
    // property. Used to find the component and as the base of a partial
    // (weighted) layer.
    virtual std::optional<float> GetAnimatedFloat(std::string_view property) const = 0;
    // False when this component has no such property.
    virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
};

}  // namespace Anim
