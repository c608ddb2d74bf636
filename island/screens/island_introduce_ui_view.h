// IslandIntroduceUIView: the island's introduction on the first visit: its
// name and description over the opening of the island. Show pushes it on the
// island screen's stack `introduceStartDelay` seconds after the call, keeps
// it for `introduceDuration` seconds or until a tap while it is open, pops
// it, and 0.5 s later signals the caller (then offers the review prompt).
// The island is marked seen at the call. An island seen before signals at
// once and shows nothing. Waits are in game time. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "foundation/data/island_data.h"
#include "island/screens/island_introduce_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/input/event.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/subject.h"
#include "ui/text/zt_text.h"
#include "ui/views/ui_view.h"

namespace UiKit {
class Image;
}

namespace Mirelo::IslandScene {

class IslandUIView;

class IslandIntroduceUIView : public Utility::UIView<IslandIntroduceUIViewModel> {
  public:
    // Game seconds from the pop to the caller's signal.
    static constexpr double kCloseSeconds = 0.5;

    // Scene settings.
    Engine::Ref<ZtText> textTitle;
    Engine::Ref<UiKit::Image> imageLine;
    Engine::Ref<ZtText> textDescription;
    float introduceStartDelay = 0.5f;
    float introduceDuration = 10;
    // Prepares the opening animation for the island and its object; the
    // island state animator of the view's root, when there is one.
    std::function<void(const Data::IslandData& island, Engine::GameObject* islandObj)>
        initStateAnimator;

    Rx::Observable<Rx::Unit> Show(IslandUIView& islandUIView, const Data::IslandData& islandData,
                                  Engine::GameObject* islandObj);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateUI() override;

    // A tap anywhere; it counts only while the view is open.
    void OnFingerTap();

  private:
    std::shared_ptr<Rx::Subject<Rx::Unit>> _showInfoSubject;
    Rx::Subject<Rx::Unit> _onFingerTap;
    Rx::SerialDisposable _run;
    Input::Subscription _tapSubscription;
};

}  // namespace Mirelo::IslandScene
