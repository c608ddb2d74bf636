/*
 * Shows a tooltip at the share button and then completes a server goal. PresentTooltip picks the
 * text from the last island id, loads the template and hands the tool box a setup callback and a
 * close signal built from the view's own events. The phase waits until that presentation ends.
 * With no share button it logs a warning and returns.
 */
#include "tutorial/tutorial13.h"

#include <string>

#include "host_link/api/api_provider.h"
#include "island/screens/island_ui_view.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/engine/log.h"
#include "tutorial/scripts/script_steps.h"
#include "tutorial/tools/share_tooltips.h"
#include "tutorial/tools/tool_box.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::Tutorial {

namespace {

constexpr const char* kPrefix = "[Tutorial_13] ";

// The first of: the island picture hidden (its current state counts), a tap
// of the share button, a tap of the close button. Every subscriber sees the
// same signal, as the tooltip and the phase both wait on it.
Rx::Observable<Rx::Unit> CloseSignal(IslandScene::IslandUIView& view) {
    // Only false passes the filter: a shown picture (true) is dropped, and the first false becomes
    // the closing unit.
    Rx::Observable<Rx::Unit> signal = view.IslandThemeViewStateChanged()
                                          .Where([](bool shown) { return !shown; })
                                          .AsUnitObservable();
    // A missing button is simply left out of the merge; the picture's state alone can still end
    // the signal.
    if (ZtButton* share = view.btnShare.Get()) signal = signal.Merge(share->ButtonDidClick());
    if (ZtButton* close = view.btnClose.Get()) signal = signal.Merge(close->ButtonDidClick());
    // Completes the signal at its first event, so a tap following the hiding of the picture does
    // not count again.
    return signal.Take(1);
}

void SetUpTooltip(Engine::GameObject& tooltip, Tutorial13::TooltipContentType type) {
    auto* button = tooltip.GetComponent<ZtTextButton>();
    // Without the component the tooltip keeps its template look and text, and still stays up until
    // the close signal.
    if (!button) {
        Engine::Log::Warning(std::string(kPrefix) + "the tooltip has no text button");
        return;
    }
    const Engine::Color bubble = Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "600"));
    button->SetBackgroundColor(bubble);
    button->SetButtonColor(bubble);
    button->SetTextColor(Widgets::ToColor(Colors::GetGeneralColor("white_alpha", "1000")));
    button->SetTextByKey(Tutorial13::GetKeyByType(type));
}

}  // namespace

std::string Tutorial13::GetKeyByType(TooltipContentType type) {
    // There is no default label, so a compiler that checks enum switches can point out a new
    // enumerator without a key.
    switch (type) {
        case TooltipContentType::Unlock:
            return "island_share_newuser_tooltips_content";
        case TooltipContentType::Enter:
            return "island_share_olduser_tooltips_content";
    }
    return {};
}

Tutorial13::Tutorial13(IslandScene::IslandUIView* islandUIView, DIContainer* container)
    : TutorialScript(typeid(Tutorial13), kName),
      _LocalizationManager(ScriptSteps::From<LocalizationManager>(container)),
      _apiProvider(ScriptSteps::From<Utility::APIProvider>(container)),
      _islandUIView(islandUIView) {}

std::vector<TutorialScript::Phase> Tutorial13::GetAllPhases() {
    return {
        [this] { return PresentTooltip(); },
        [this] { return MarkAchievementGoalAsCompleted(); },
    };
}

Async::Task<> Tutorial13::PresentTooltip() {
    auto keep = weak_from_this().lock();
    IslandScene::IslandUIView* view = _islandUIView.Get();
    ZtButton* share = view ? view->btnShare.Get() : nullptr;
    // This covers a missing view too, since share is null in that case, and so makes the uses of
    // view below valid.
    if (!share) {
        Engine::Log::Warning(std::string(kPrefix) + "no share button to show the tooltip at");
        co_return;
    }
    // A last island id of -1 selects Enter; any other id, such as 3, selects Unlock.
    const TooltipContentType type =
        view->LastIslandID() == -1 ? TooltipContentType::Enter : TooltipContentType::Unlock;
    auto origin = Assets::Resources::Load<Assets::ObjectTemplate>(Tools::ShareTooltips::kResourcePath);
    // The callback copies type instead of referring to it, so it does not depend on this frame.
    // The close signal is built before the wait, and view is not touched after it.
    co_await ScriptSteps::Signal(Tools::ToolBox::PresentUI(
        origin, &share->transform(),
        [type](Engine::GameObject& tooltip) { SetUpTooltip(tooltip, type); }, CloseSignal(*view)));
}

Async::Task<> Tutorial13::MarkAchievementGoalAsCompleted() {
    auto keep = weak_from_this().lock();
    // An error is not caught here and goes to whoever awaits the phase; there is no screen state
    // to restore first.
    co_await ScriptSteps::CompleteGoal(*_apiProvider, kGoalId);
}

}  // namespace Mirelo::Tutorial
