/*
 * Leads the user to the island select screen in four phases that share one touch lock, taken in
 * the first and released in the last. The second phase does most of the work: it waits several
 * times and, after each wait that precedes a use of the screens, checks that they still exist. A
 * missing screen ends that phase early without an error.
 */
#include "tutorial/tutorial11.h"

#include <exception>
#include <string>

#include "host_link/api/api_provider.h"
#include "island/screens/island_select_ui_view.h"
#include "island/screens/island_ui_view.h"
#include "platform/engine/log.h"
#include "tutorial/scripts/script_steps.h"
#include "tutorial/tools/tool_box.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::Tutorial {

namespace {
constexpr const char* kPrefix = "[Tutorial_11] ";
}

Tutorial11::Tutorial11(IslandScene::IslandUIView* islandUIView, DIContainer* container)
    : TutorialScript(typeid(Tutorial11), kName),
      _LocalizationManager(ScriptSteps::From<LocalizationManager>(container)),
      _apiProvider(ScriptSteps::From<Utility::APIProvider>(container)),
      _bridgeHolder(ScriptSteps::From<Bridge::BridgeHolder>(container)),
      _islandUIView(islandUIView) {}

std::vector<TutorialScript::Phase> Tutorial11::GetAllPhases() {
    return {
        [this] { return PointoutSelectIslandButton(); },
        [this] { return OpenIslandSelectUIView(); },
        [this] { return PresentOnBoardingDialog(); },
        [this] { return MarkAchievementGoalAsCompleted(); },
    };
}

Async::Task<> Tutorial11::PointoutSelectIslandButton() {
    auto keep = weak_from_this().lock();
    // Stays in force across the phases that follow; MarkAchievementGoalAsCompleted releases it.
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), false);
    IslandScene::IslandUIView* view = _islandUIView.Get();
    co_await ScriptSteps::PointOnceAt(view ? view->btnSwitchIsland.Get() : nullptr,
                                      "switch-island button");
}

Async::Task<> Tutorial11::OpenIslandSelectUIView() {
    auto keep = weak_from_this().lock();
    IslandScene::IslandUIView* view = _islandUIView.Get();
    IslandScene::IslandUIViewModel* model = view ? view->viewModel() : nullptr;
    // The view is tested through the model, which is null whenever the view is, so reading
    // islandSelectUIView here is valid.
    if (!model || !view->islandSelectUIView) {
        Engine::Log::Warning(std::string(kPrefix) + "no island select screen to open");
        co_return;
    }
    // The price list synced; the select screen reads it itself.
    co_await ScriptSteps::Signal(model->GetGemProductIslandPreviews());
    // The pointers taken before the wait may be stale, so the view and its select screen are both
    // read again.
    view = _islandUIView.Get();
    if (!view || !view->islandSelectUIView) co_return;
    // Held as a Ref rather than a plain pointer, so that the checks after the next two waits can
    // tell whether the screen is gone.
    Engine::Ref<IslandScene::IslandSelectUIView> select = view->islandSelectUIView;
    co_await ScriptSteps::Signal(select->WaitForIslandInit(kIslandId, kSelectIndex));
    if (!select) co_return;
    co_await select->PlaySyncGemProductsAnim(false, false);
    view = _islandUIView.Get();
    if (!view || !select) co_return;
    // Pushed only after the island is initialised and the sync animation has played. The island
    // view is the stack's root and the select screen the element put on it.
    Navigation::StackRootElementExtensions::Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(view),
        Navigation::StackElementRef<Navigation::IStackElement>(select.Get()));
    co_await ScriptSteps::Wait(kOpenDelay);
}

Async::Task<> Tutorial11::PresentOnBoardingDialog() {
    auto keep = weak_from_this().lock();
    // A list with a single phrase, which makes this one dialog.
    std::vector<std::string> phrases{_LocalizationManager->GetLocalizedString("onboarding_island_2")};
    co_await ScriptSteps::Signal(Tools::ToolBox::PresentDialog(phrases));
}

Async::Task<> Tutorial11::MarkAchievementGoalAsCompleted() {
    auto keep = weak_from_this().lock();
    // A failed goal is logged and swallowed, unlike in Tutorial10, where the error is rethrown
    // after the cleanup.
    try {
        co_await ScriptSteps::CompleteGoal(*_apiProvider, kGoalId);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "goal 11");
    }
    // Placed after the handler so that it runs on both paths; without it the host would stay
    // locked from the first phase on.
    ScriptSteps::SetTouchEventEnable(_bridgeHolder.Value(), true);
}

}  // namespace Mirelo::Tutorial
