/*
 * Supplies three coroutines as the phases of a script, together with the page data that the second
 * one shows. GetAllPhases wraps them in lambdas over a bare this, so each coroutine first takes a
 * shared pointer to its own object. The second phase turns host touches off and the third turns
 * them back on, so the two belong together, and a run that starts at phase 3 just turns them on.
 */
#include "tutorial/tutorial2.h"

#include <exception>
#include <string>
#include <utility>

#include "host_link/api/api_provider.h"
#include "island/screens/island_ui_view.h"
#include "island/story/dialogue_ui_view.h"
#include "platform/engine/log.h"
#include "tutorial/scripts/script_steps.h"
#include "tutorial/tools/tool_box.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::Tutorial {

namespace {
constexpr const char* kPrefix = "[Tutorial_2] ";
}

Tutorial2::Tutorial2(IslandScene::IslandUIView* islandUIView,
                     std::shared_ptr<StoryEditor::StoryGraph> storyTutorial, DIContainer* container)
    : TutorialScript(typeid(Tutorial2), kName),
      _LocalizationManager(ScriptSteps::From<LocalizationManager>(container)),
      _apiProvider(ScriptSteps::From<Utility::APIProvider>(container)),
      _bridgeHolder(ScriptSteps::From<Bridge::BridgeHolder>(container)),
      _islandUIView(islandUIView),
      _storyTutorial(std::move(storyTutorial)) {}

std::vector<TutorialScript::Phase> Tutorial2::GetAllPhases() {
    return {
        [this] { return ShowOnboardingMessage(); },
        [this] { return PresentOnboardingDialog(); },
        [this] { return MarkAchievementGoalAsCompleted(); },
    };
}

std::vector<Tools::Page> Tutorial2::Pages(LocalizationManager& localization) {
    std::vector<Tools::Page> pages;
    // The number goes into the id and both text keys: page 1 gives "island_onboarding_1" and
    // "onboarding_island_dialog_1_title".
    for (int page : {1, 2}) {
        const std::string n = std::to_string(page);
        pages.emplace_back("island_onboarding_" + n,
                           localization.GetLocalizedString("onboarding_island_dialog_" + n + "_title"),
                           localization.GetLocalizedString("onboarding_island_dialog_" + n + "_content"));
    }
    return pages;
}

Async::Task<> Tutorial2::ShowOnboardingMessage() {
    // Keeps the script alive across the co_await below; it is null, without throwing, when no
    // shared pointer owns the script.
    auto keep = weak_from_this().lock();
    IslandScene::IslandUIView* view = _islandUIView.Get();
    IslandScene::DialogueUIView* dialogue = view ? view->dialogueUIView.Get() : nullptr;
    // A missing view or dialogue ends this phase normally, so the pages still follow.
    if (!dialogue) {
        Engine::Log::Warning(std::string(kPrefix) + "no dialogue screen to play the story on");
        co_return;
    }
    co_await ScriptSteps::Signal(dialogue->StartStory(_storyTutorial, false));
}

Async::Task<> Tutorial2::PresentOnboardingDialog() {
    auto keep = weak_from_this().lock();
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), false);
    co_await ScriptSteps::Signal(Tools::ToolBox::PresentPages(Pages(*_LocalizationManager)));
}

Async::Task<> Tutorial2::MarkAchievementGoalAsCompleted() {
    auto keep = weak_from_this().lock();
    try {
        co_await ScriptSteps::CompleteGoal(*_apiProvider, kGoalId);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "goal 2");
    }
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), true);
}

}  // namespace Mirelo::Tutorial
