/*
 * Shows a dialogue entry with its speaker and types its text out page by page, moved on by finger
 * taps. SetDialogue translates the text, splits it into pages and starts a routine that types the
 * first one. A tap during typing shows the whole page at once; a tap on a finished page starts the
 * next or, after the last, closes the view. What a tap does depends on dialogueState, which the
 * typing routine and the tap handling both change. Taps pass through a subject: the touch
 * subscription follows enabling and disabling, while the throttled handler behind it is set up
 * once in Start.
 */
#include "island/story/dialogue_node_item_view.h"

#include <algorithm>

#include "core/container/di_container.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::IslandScene {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts
// as one, so broken text still types to its end.
size_t SequenceLength(unsigned char lead) {
    // Tested from the highest value down, since a four-byte lead such as 0xF0 would also pass the
    // lower limits. 0xE3 gives 3, and a continuation byte such as 0xA9 falls through to 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

void Mirror(ZtText* text) {
    UiKit::RectTransform* rect = text ? UiKit::RectTransform::Of(text->gameObject()) : nullptr;
    if (!rect) return;
    Engine::Vector2 position = rect->anchoredPosition();
    // With x at 40 and a width of 300 the new x is -340. A second pass would give -(-340 + 300) =
    // 40, the old place again, so this may run only once per layout.
    position.x = -(position.x + rect->rect().width);
    rect->SetAnchoredPosition(position);
}

}  // namespace

DialogueNodeItemView::DialogueNodeItemView() : _lazyLocalizationManager() {}

DialogueNodeItemView::DialogueNodeItemView(DIContainer& container)
    : UIComponent(container), _lazyLocalizationManager(container) {}

DialogueNodeItemView::~DialogueNodeItemView() = default;

// Turns a failure to get the service into a logged null. Callers then go on with an empty text and
// without the right-to-left layout.
LocalizationManager* DialogueNodeItemView::Localization() {
    try {
        return _lazyLocalizationManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[DialogueNodeItemView :] no texts");
        return nullptr;
    }
}

// The result has at least one page: empty content gives one empty page, and a break at the very
// end gives an empty last page.
std::vector<std::string> DialogueNodeItemView::SplitPages(const std::string& content) {
    std::vector<std::string> pages;
    size_t start = 0;
    for (;;) {
        const size_t end = content.find(kPageBreak, start);
        if (end == std::string::npos) break;
        pages.push_back(content.substr(start, end - start));
        // Skips the break itself. The step is a fixed 2, so it has to change together with the
        // length of kPageBreak.
        start = end + 2;
    }
    pages.push_back(content.substr(start));
    return pages;
}

void DialogueNodeItemView::Start() {
    // The callback holds a reference it must check, not a plain `this`, so a tap arriving after
    // the view is gone does nothing.
    Engine::Ref<DialogueNodeItemView> self(this);
    Rx::Observable<Rx::Unit> taps = _pointerDidClickSubject;
    // Lets the first tap through and drops those that follow within the interval, so a quick
    // double tap does not finish a page and leave it in one go.
    _disposables.Add(taps.ThrottleFirst(kTapThrottleSeconds, Rx::Scheduler::RealTime())
                         .Subscribe([self](const Rx::Unit&) {
                             if (DialogueNodeItemView* view = self.Get()) view->OnTap();
                         }));
}

void DialogueNodeItemView::OnEnable() {
    Engine::Ref<DialogueNodeItemView> self(this);
    _tapSubscription = Input::Touch::Current().OnFingerTap.Subscribe([self](const Input::Finger&) {
        // Passes the tap on instead of handling it here, so that taps cannot get around the
        // throttle set up in Start.
        if (DialogueNodeItemView* view = self.Get()) view->_pointerDidClickSubject.OnNext(Rx::unit);
    });
}

void DialogueNodeItemView::OnDisable() {
    _tapSubscription.Reset();
}

void DialogueNodeItemView::OnDestroy() {
    _tapSubscription.Reset();
    _disposables.Dispose();
}

void DialogueNodeItemView::OnTap() {
    switch (dialogueState) {
        case State::Typing:
            StopTyping();
            break;
        case State::Idle:
            // With two pages, index 0 gives 1 < 2 and moves on, while index 1 gives 2 >= 2 and
            // closes. The comparison also closes the view when there are no pages.
            if (_currentPageIndex + 1 >= static_cast<int>(_pageTexts.size())) {
                CloseDialogue();
            } else {
                ++_currentPageIndex;
                StartTyping();
            }
            break;
        // After closing there is nothing to finish or turn, so taps are ignored until SetDialogue
        // runs again.
        case State::Empty:
            break;
    }
}

void DialogueNodeItemView::SetDialogue(const UI::Dialogue::DialogueNodeItemData& data) {
    UpdateUI();
    // CloseDialogue switched the background off, so a view used again has to switch it back on.
    if (UiKit::Image* bg = imageBg.Get()) bg->SetEnabled(true);
    if (UiKit::Image* speaker = imageSpeaker.Get()) {
        speaker->SetSprite(data.speakerSprite);
        speaker->SetEnabled(data.speakerSprite != nullptr);
    }
    if (ZtText* name = textSpeaker.Get()) {
        // An empty name means no speaker and is not looked up as a text key.
        if (data.speakerName.empty())
            name->SetText("");
        else
            name->SetTextByKey(data.speakerName);
    }
    LocalizationManager* texts = Localization();
    // Without the localization service this makes one empty page; its typing ends without showing
    // anything, and the next tap closes the view.
    _pageTexts = SplitPages(texts ? texts->GetLocalizedString(data.content) : std::string());
    _currentPageIndex = 0;
    StartTyping();
}

void DialogueNodeItemView::StartTyping() {
    // An earlier routine must end first, or two of them would write into the same text.
    StopRoutine(_typing);
    shouldStopTyping = false;
    // Set before the routine starts: for an empty page the routine goes straight to Idle, and
    // setting Typing afterwards could undo that.
    dialogueState = State::Typing;
    if (ZtText* text = textContent.Get()) text->SetText("");
    const std::string page = _currentPageIndex < static_cast<int>(_pageTexts.size())
                                 ? _pageTexts[_currentPageIndex]
                                 : std::string();
    _typing = StartRoutine(TypePage(page));
}

// Takes the page by value, so the routine keeps its own copy when SetDialogue replaces the page
// list.
Async::Routine DialogueNodeItemView::TypePage(std::string page) {
    std::string shown;
    for (size_t i = 0; i < page.size();) {
        if (shouldStopTyping) co_return;
        // Adds whole characters: "é" is two bytes and appears in one step, never as a broken half.
        // The limit handles text cut off inside a character, where a three-byte lead with one byte
        // left gives length 1.
        const size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(page[i])), page.size() - i);
        shown.append(page, i, length);
        i += length;
        if (ZtText* text = textContent.Get()) text->SetText(shown);
        // The delay is in milliseconds, so 50 waits 0.05 seconds. The wait also follows the last
        // character, so a tap in that moment still counts as one during typing.
        co_yield Async::WaitForSecondsRealtime{_typingDelay / 1000.0};
    }
    dialogueState = State::Idle;
}

void DialogueNodeItemView::StopTyping() {
    // The stopped routine never reaches its own change to Idle, so this method writes the full
    // page and sets the state itself.
    shouldStopTyping = true;
    StopRoutine(_typing);
    if (ZtText* text = textContent.Get())
        text->SetText(_currentPageIndex < static_cast<int>(_pageTexts.size())
                          ? _pageTexts[_currentPageIndex]
                          : std::string());
    dialogueState = State::Idle;
}

void DialogueNodeItemView::CloseDialogue() {
    if (UiKit::Image* bg = imageBg.Get()) bg->SetEnabled(false);
    // Set before the component starts to close, so that a tap during closing has no effect.
    dialogueState = State::Empty;
    SetState(DefaultUIComponentState::Close, true);
}

void DialogueNodeItemView::UpdateUI() {
    if (UiKit::Image* background = imageDialogueBackground.Get())
        background->SetColor(Widgets::ToColor(Colors::GetGeneralColor("white_alpha", "1000")));
    if (ZtText* name = textSpeaker.Get())
        name->SetColor(Widgets::ToColor(Colors::GetGeneralColor("primary_blue", "500")));
    if (ZtText* content = textContent.Get())
        content->SetColor(Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "600")));
    if (UiKit::Image* arrow = imageArrow.Get())
        arrow->SetColor(Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "600")));
    LocalizationManager* texts = Localization();
    // The flag matters because UpdateUI runs for every dialogue, and mirroring a second time would
    // move the texts back.
    if (texts && texts->isRTLLanguage() && !_rtlLayoutApplied) ApplyRTLLayout();
}

void DialogueNodeItemView::ApplyRTLLayout() {
    _rtlLayoutApplied = true;
    if (UiKit::Image* speaker = imageSpeaker.Get()) {
        speaker->transform().SetLocalScale({1, 1, 1});
        // Anchors the speaker to the middle of the right edge.
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(speaker->gameObject()))
            rect->SetAnchors({1, 0.5f}, {1, 0.5f});
    }
    Mirror(textSpeaker.Get());
    Mirror(textContent.Get());
    if (UiKit::Image* arrow = imageArrow.Get()) {
        Engine::Transform& t = arrow->transform();
        // The half turn is added to the rotation the arrow already has, so like Mirror it would
        // cancel itself out if applied twice.
        t.SetLocalRotation(t.localRotation() * Engine::Quaternion::Euler(180, 0, 0));
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(arrow->gameObject()))
            rect->SetAnchors({0, 0}, {0, 0});
    }
}

}  // namespace Mirelo::IslandScene
