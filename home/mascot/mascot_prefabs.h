// MascotPrefabs: the mascot's object templates and animator controllers,
// built in code. Each outfit's content names its character
// ("HomeScene/Mascot_Outfit_{id}": the body sprite of the "general_ui" sheet,
// a collider for touches, a Mascot with its idle cycle and an animator whose
// click and speak animations report their end) and its backdrop
// ("HomeScene/MascotTheme_Outfit_{id}": the backdrop sprite, a MascotTheme and
// an animator growing it in and out). StageController is the stage
// animator's controller: put on the MascotView's object, its "state" shows
// (1) or hides (2) the stage object named by the path and reports the end to
// MascotView::OnAnimationCompleted. Register before the first outfit loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Anim {
class AnimatorController;
}
namespace Gfx {
class Sprite;
}

namespace Mirelo::HomeScene {

struct MascotPrefabs {
    MascotPrefabs() = delete;

    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.2f;

    static std::string MascotTemplateName(int outfitId);
    static std::string ThemeTemplateName(int outfitId);

    // The two templates of each outfit id; registering again replaces them.
    static void Register(const std::vector<int>& outfitIds = {0, 1, 2});
    static void Unregister(const std::vector<int>& outfitIds = {0, 1, 2});

    // "state" 0 invisible, 1 show, 2 hide, animating the local scale of the
    // object at `path` ("" for the animator's own object); the end of show
    // and hide calls OnAnimationCompleted with the state.
    static std::shared_ptr<const Anim::AnimatorController> StageController(const std::string& path);
    // The character's: "state" with the trigger "change" plays idle 1, idle 2,
    // click or speak (click and speak call OnAnimationCompleted at their end);
    // "showState" grows it in and out like the stage, on a layer of its own.
    static std::shared_ptr<const Anim::AnimatorController> MascotController();

    // A sprite of the "general_ui" sheet; null (logged) when missing.
    static std::shared_ptr<Gfx::Sprite> GeneralSprite(const std::string& name);
};

}  // namespace Mirelo::HomeScene
