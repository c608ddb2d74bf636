// OptionNodeItemView: the question bubble of the dialogue screen. It types
// the question one character per 80 ms of real time and offers two answers;
// a click on an answer closes the bubble with that answer's index (0 or 1),
// which its animator delegate hands on once the Close animation has ended.
// Closing also stops the question's typing, so a following question starts
// from an empty text. Main thread only.
#pragma once

#include <string>

#include "core/container/lazy.h"
#include "island/story/story_node_item_data.h"
#include "platform/async/routine.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "ui/states/ui_component.h"

namespace UiKit {
class Image;
}

namespace Mirelo {
class LocalizationManager;
class ZtText;
class ZtTextButton;
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class OptionNodeItemViewAnimatorDelegate;

class OptionNodeItemView : public UIComponent {
  public:
    // Services come from the process-wide container.
    OptionNodeItemView();
    // Services come from `container`, which must outlive this.
    explicit OptionNodeItemView(DIContainer& container);
    ~OptionNodeItemView() override;

    // Scene settings.
    Engine::Ref<OptionNodeItemViewAnimatorDelegate> animatorDelegate;
    Engine::Ref<ZtText> textQuestion;
    Engine::Ref<ZtTextButton> btnOption1;
    Engine::Ref<ZtTextButton> btnOption2;
    Engine::Ref<UiKit::Image> imageBg;
    Engine::Ref<UiKit::Image> imageDialougeBackground;

    int typingDelay() const { return _typingDelay; }

    void SetOption(const UI::Dialogue::OptionNodeItemData& data);
    // Types `text` into the question from "".
    void StartTyping(const std::string& text);
    // Closes the bubble with answer `selectedIndex`; ignored while closing.
    void Close(int selectedIndex);
    void UpdateUI();

    bool isTyping() const;

    void Start() override;
    void OnDestroy() override;

  private:
    Async::Routine TypeQuestion(std::string text);

    int _typingDelay = 80;
    bool _closing = false;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Async::RoutineHandle _typing;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::IslandScene
