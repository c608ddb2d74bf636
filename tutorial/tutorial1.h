// Tutorial1: the first home tutorial script, "Tutorial_1", of six phases.
// While it has not finished the module is in tutorial mode. Start-up builds
// it without a home view, only for its name and its phase count.
//
// The phases' bodies come with the home screen's tutorial; until then each
// phase is over at once.
#pragma once

#include <vector>

#include "tutorial/tutorial_script.h"

namespace Mirelo::Tutorial {

class Tutorial1 : public TutorialScript {
  public:
    static constexpr const char* kName = "Tutorial_1";

    Tutorial1() : TutorialScript(typeid(Tutorial1), kName) {}

    std::vector<Phase> GetAllPhases() override {
        // PresentDialog, ExplodeTutorialWaterBall, OpenChestUIView,
        // OpenRewardView, WaitForClickButton, MarkAchievementGoalAsCompleted.
        return std::vector<Phase>(6, [] { return Async::Task<>::CompletedTask(); });
    }
};

}  // namespace Mirelo::Tutorial
