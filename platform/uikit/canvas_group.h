// CanvasGroup: alpha, interactability and ray-cast blocking for everything
// under its object. Groups nest: alpha multiplies down the hierarchy, and a
// false interactable or blocksRaycasts turns the subtree off; a group with
// ignoreParentGroups starts afresh from its own values.
//
// blocksRaycasts false makes the subtree invisible to UI ray casts (pointers
// fall through to what lies behind); interactable false keeps the hits (they
// still block) but no pointer event reaches a handler inside the group.
#pragma once

#include <optional>
#include <string_view>

#include "platform/anim/animatable_properties.h"
#include "platform/engine/component.h"

namespace UiKit {

class CanvasGroup : public Engine::Component, public Anim::IAnimatableProperties {
  public:
    float alpha() const { return _alpha; }
    // Clamped to [0, 1]; a value that is not a number is refused with a logged error.
    void SetAlpha(float value);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Animation clips: "m_Alpha".
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
    bool SetAnimatedFloat(std::string_view property, float value) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace UiKit
