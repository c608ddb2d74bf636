// DialogueNodeItemView: the speech bubble of the dialogue screen. It shows
// what an inhabitant says, split into pages at every blank line ("\n\n";
// empty pages kept), typing each page one character per 80 ms of real time.
// While its object is enabled every finger tap anywhere on the screen is
// taken, the first of every 0.2 s of real time: a tap while a page types shows
// the whole page, a tap on a typed page types the next one, or on the last
// page closes the bubble. Its animator delegate moves the story on once the
// Close animation has ended.
//
// In a right-to-left language the bubble is mirrored the first time it is
// laid out; later bubbles keep that layout. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "island/story/story_node_item_data.h"
#include "platform/async/routine.h"
#include "platform/async/routine_runner.h"
#include "platform/engine/ref.h"
#include "platform/input/event.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/states/ui_component.h"

namespace UiKit {
class Image;
}

namespace Mirelo {

class LocalizationManager;
class ZtText;

// The speech bubble's own names for the default states.
class DialogueNodeItemViewState : public UIComponentState<DefaultUIComponentStateRawValue> {
  public:
    using RawValue = DefaultUIComponentStateRawValue;
    DialogueNodeItemViewState(RawValue state, std::string name)
        : UIComponentState(state, std::move(name)) {}
};

}  // namespace Mirelo

namespace Mirelo::IslandScene {

class DialogueNodeItemView : public UIComponent {
  public:
    enum class State { Empty = 0, Typing = 1, Idle = 2 };

    static constexpr double kTapThrottleSeconds = 0.2;
    static constexpr const char* kPageBreak = "\n\n";

    // Services come from the process-wide container.
    DialogueNodeItemView();
    // Services come from `container`, which must outlive this.
    explicit DialogueNodeItemView(DIContainer& container);
    ~DialogueNodeItemView() override;

    // Scene settings.
    Engine::Ref<UiKit::Image> imageSpeaker;
    Engine::Ref<ZtText> textSpeaker;
    Engine::Ref<ZtText> textContent;
    Engine::Ref<UiKit::Image> imageBg;
    Engine::Ref<UiKit::Image> imageArrow;
    Engine::Ref<UiKit::Image> imageDialogueBackground;

    // Milliseconds after each typed character.
    int typingDelay() const { return _typingDelay; }

    bool shouldStopTyping = false;
    State dialogueState = State::Empty;

    void SetDialogue(const UI::Dialogue::DialogueNodeItemData& data);
    // Types the current page from "".
    void StartTyping();
    // Shows the whole current page at once.
    void StopTyping();
    void CloseDialogue();
    // Colours, then the right-to-left layout when due.
    void UpdateUI();

    // Every finger tap while the object is enabled.
    Rx::Observable<Rx::Unit> PointerDidClickObservable() const { return _pointerDidClickSubject; }

    int currentPageIndex() const { return _currentPageIndex; }
    const std::vector<std::string>& pageTexts() const { return _pageTexts; }
    bool isRTLLayoutApplied() const { return _rtlLayoutApplied; }

    // The localized content split at every blank line, empty pages kept.
    static std::vector<std::string> SplitPages(const std::string& content);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnTap();
    void ApplyRTLLayout();
    Async::Routine TypePage(std::string page);
    LocalizationManager* Localization();

    int _typingDelay = 80;
    int _currentPageIndex = 0;
    std::vector<std::string> _pageTexts;
    bool _rtlLayoutApplied = false;
    Rx::Subject<Rx::Unit> _pointerDidClickSubject;
    Lazy<LocalizationManager> _lazyLocalizationManager;
    Input::Subscription _tapSubscription;
    Async::RoutineHandle _typing;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::IslandScene
