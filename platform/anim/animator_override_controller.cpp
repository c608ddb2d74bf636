/*
 * Keeps a list of clip replacements keyed by original clip name and applies them to a copy of a
 * base controller. SetClip edits the list, GetClip looks a name up, and Build copies the base and
 * swaps the clips in. FromJson fills the same list through SetClip after checking each entry
 * against the base, so the base must be there before any override is read.
 */
#include "platform/anim/animator_override_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace Anim {

void AnimatorOverrideController::SetClip(std::string originalClipName,
                                         std::shared_ptr<const AnimationClip> replacement) {
    // The search comes before originalClipName is moved from. A hit is replaced in place and only
    // a miss appends, so each name occurs once.
    auto it = std::find_if(_overrides.begin(), _overrides.end(),
                           [&](const auto& o) { return o.first == originalClipName; });
    if (!replacement) {
        if (it != _overrides.end()) _overrides.erase(it);
    } else if (it != _overrides.end()) {
        it->second = std::move(replacement);
    } else {
        _overrides.emplace_back(std::move(originalClipName), std::move(replacement));
    }
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::GetClip(
    std::string_view originalClipName) const {
    for (const auto& [original, clip] : _overrides)
        if (original == originalClipName) return clip;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorOverrideController::Build() const {
    if (!_base) return nullptr;
    // The base is shared and const, so the swaps go into a copy. Later edits to the list do not
    // reach a controller already built.
    auto built = std::make_shared<AnimatorController>(*_base);
    if (!name.empty()) built->name = name;
    // Each state is looked up once, by its clip's name before the swap, so replacements do not
    // chain: with walk to run and run to sprint, a state playing walk gets run.
    for (auto& layer : built->layers)
        for (auto& state : layer.states)
            if (state.motion)
                if (auto replacement = GetClip(state.motion->name)) state.motion = replacement;
    return built;
}

AnimatorOverrideController AnimatorOverrideController::FromJson(
    const nlohmann::ordered_json& j, std::shared_ptr<const AnimatorController> base,
    const AnimatorController::ClipResolver& resolver) {
    AnimatorOverrideController out(std::move(base));
    auto fail = [&](const std::string& what) {
        throw AnimationFormatError("AnimatorOverrideController '" + out.name + "': " + what);
    };
    if (!j.is_object()) fail("the JSON must be an object");
    // Read first, so that later messages from fail can quote the name.
    if (j.contains("name")) {
        if (!j.at("name").is_string()) fail("\"name\" must be a string");
        out.name = j.at("name").get<std::string>();
    }
    if (!out._base) fail("there is no base controller");
    auto played = [&](const std::string& clipName) {
        for (const auto& layer : out._base->layers)
            for (const auto& state : layer.states)
                if (state.motion && state.motion->name == clipName) return true;
        return false;
    };
    if (!j.contains("overrides")) return out;
    const auto& overrides = j.at("overrides");
    if (!overrides.is_array()) fail("\"overrides\" must be an array");
    for (size_t i = 0; i < overrides.size(); ++i) {
        const auto& o = overrides[i];
        std::string where = "override " + std::to_string(i);
        if (!o.is_object() || !o.contains("original") || !o.at("original").is_string())
            fail(where + " needs an \"original\" clip name");
        std::string original = o.at("original").get<std::string>();
        if (!played(original)) fail(where + ": no state of the base plays '" + original + "'");
        if (!o.contains("clip")) fail(where + " needs a \"clip\"");
        const auto& c = o.at("clip");
        std::shared_ptr<const AnimationClip> clip;
        if (c.is_string()) {
            if (resolver) clip = resolver(c.get<std::string>());
            // Also reached when no resolver was given. A null clip must not get to SetClip, which
            // would take it as a removal.
            if (!clip) fail(where + ": unknown clip '" + c.get<std::string>() + "'");
        } else if (c.is_object()) {
            try {
                clip = std::make_shared<const AnimationClip>(AnimationClip::FromJson(c));
            } catch (const AnimationFormatError& e) {
                fail(where + ": " + e.what());
            }
        } else {
            fail(where + " \"clip\" must be a clip name or a clip");
        }
        // A repeated original replaces the earlier entry, so the last one in the array wins.
        out.SetClip(std::move(original), std::move(clip));
    }
    return out;
}

}  // namespace Anim
