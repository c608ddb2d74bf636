/*
 * Fills the question bubble, types its text in a routine and closes it at most once per question.
 * SetOption clears the closing flag, applies the colours, enters the Open state and starts the
 * typing. The clicks wired in Start lead to Close, which sets the flag, stops the routine and
 * enters the Close state. Until SetOption runs again, further calls to Close are ignored.
 */
#include "island/story/option_node_item_view.h"

#include <algorithm>

#include "core/container/di_container.h"
#include "island/story/option_node_item_view_animator_delegate.h"
#include "platform/engine/log.h"
#include "platform/uikit/image.h"
#include "ui/states/default_ui_component_state.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::IslandScene {

namespace {

// Reads the length of a UTF-8 character from its first byte, for example 3 for 0xE2. ASCII and
// stray continuation bytes count as 1, so the typing loop always moves on.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

Engine::Color Palette(const char* type, const char* shade) {
    return Widgets::ToColor(Colors::GetGeneralColor(type, shade));
}

}  // namespace

OptionNodeItemView::OptionNodeItemView() : _lazyLocalizationManager() {}

OptionNodeItemView::OptionNodeItemView(DIContainer& container)
    : UIComponent(container), _lazyLocalizationManager(container) {}

OptionNodeItemView::~OptionNodeItemView() = default;

bool OptionNodeItemView::isTyping() const {
    return Async::RoutineRunner::Current().IsRunning(_typing);
}

void OptionNodeItemView::Start() {
    Engine::Ref<OptionNodeItemView> self(this);
    const std::pair<ZtTextButton*, int> buttons[] = {{btnOption1.Get(), 0}, {btnOption2.Get(), 1}};
    for (const auto& [button, index] : buttons) {
        if (!button) continue;
        // The handler holds a Ref instead of this, so a click delivered after the view is gone
        // finds null and does nothing.
        _disposables.Add(button->ThrottledClick().ObserveOnMainThread().Subscribe(
            [self, index = index](const Rx::Unit&) {
                if (OptionNodeItemView* view = self.Get()) view->Close(index);
            }));
    }
}

void OptionNodeItemView::OnDestroy() {
    _disposables.Dispose();
}

void OptionNodeItemView::SetOption(const UI::Dialogue::OptionNodeItemData& data) {
    _closing = false;
    UpdateUI();
    if (UiKit::Image* bg = imageBg.Get()) bg->SetEnabled(true);
    SetState(DefaultUIComponentState::Open, true);
    if (ZtTextButton* button = btnOption1.Get()) button->SetTextByKey(data.option1);
    if (ZtTextButton* button = btnOption2.Get()) button->SetTextByKey(data.option2);
    std::string question;
    try {
        // If the lookup throws, the question stays empty but the bubble remains open with its
        // answers, so the player can still go on.
        question = _lazyLocalizationManager->GetLocalizedString(data.question);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[OptionNodeItemView :] no question");
    }
    StartTyping(question);
}

void OptionNodeItemView::StartTyping(const std::string& text) {
    // Two routines writing to the same text would mix their output, so the earlier one stops
    // first.
    StopRoutine(_typing);
    if (ZtText* question = textQuestion.Get()) question->SetText("");
    _typing = StartRoutine(TypeQuestion(text));
}

// Takes the text by value because the routine outlives the call that started it.
Async::Routine OptionNodeItemView::TypeQuestion(std::string text) {
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        // Cut to the bytes left: a three-byte lead with only two bytes remaining gives 2.
        const size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        shown.append(text, i, length);
        i += length;
        if (ZtText* question = textQuestion.Get()) question->SetText(shown);
        // The wait follows the text, so the first character shows without delay. Dividing by
        // 1000.0 keeps the fraction: 80 becomes 0.08 s, where integer division would give 0.
        co_yield Async::WaitForSecondsRealtime{_typingDelay / 1000.0};
    }
}

void OptionNodeItemView::Close(int selectedIndex) {
    if (_closing) return;
    _closing = true;
    StopRoutine(_typing);
    // The index is stored before the state changes, so it is in place when the Close animation
    // ends and the delegate passes it on.
    if (OptionNodeItemViewAnimatorDelegate* d = animatorDelegate.Get())
        d->selectedIndex = selectedIndex;
    SetState(DefaultUIComponentState::Close, true);
    if (UiKit::Image* bg = imageBg.Get()) bg->SetEnabled(false);
}

void OptionNodeItemView::UpdateUI() {
    if (UiKit::Image* background = imageDialougeBackground.Get())
        background->SetColor(Palette("white_alpha", "1000"));
    if (ZtText* question = textQuestion.Get()) question->SetColor(Palette("black_alpha", "600"));
    for (ZtTextButton* button : {btnOption1.Get(), btnOption2.Get()}) {
        if (!button) continue;
        button->SetBackgroundColor(Palette("secondary_gray", "100"));
        button->SetTextColor(Palette("secondary_gray", "800"));
    }
}

}  // namespace Mirelo::IslandScene
