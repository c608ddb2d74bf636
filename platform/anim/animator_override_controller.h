// AnimatorOverrideController: the states of a base controller playing other
// clips. A state whose clip has a replacement here (matched by the original
// clip's name) plays the replacement; parameters, states, transitions and
// behaviours are the base's. An Animator takes Build()'s result, which like
// any new controller starts it over.
//
// JSON form, read against a base controller (a clip is inline or a name
// asked of the resolver):
//   {"name": "figure_b", "overrides": [{"original": "walk", "clip": "walk_b"}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animator_controller.h"

namespace Anim {

class AnimatorOverrideController {
  public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base)
        : _base(std::move(base)) {}

    std::string name;

    const std::shared_ptr<const AnimatorController>& baseController() const { return _base; }
    void SetBaseController(std::shared_ptr<const AnimatorController> base) {
        _base = std::move(base);
    }

    // A null replacement removes the override of that clip.
    void SetClip(std::string originalClipName, std::shared_ptr<const AnimationClip> replacement);
    // Null when the clip is not overridden.
    std::shared_ptr<const AnimationClip> GetClip(std::string_view originalClipName) const;
    int overridesCount() const { return static_cast<int>(_overrides.size()); }

    // A copy of the base with the replacements; null without a base.
    std::shared_ptr<const AnimatorController> Build() const;

    // Throws AnimationFormatError, also for an original clip no state of the
    // base plays.
    static AnimatorOverrideController FromJson(
        const nlohmann::ordered_json& json, std::shared_ptr<const AnimatorController> base,
        const AnimatorController::ClipResolver& resolver = {});

  private:
    std::shared_ptr<const AnimatorController> _base;
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> _overrides;
};

}  // namespace Anim
