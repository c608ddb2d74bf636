/*
 * Draws the key screen from two inputs: the user record and the sync status. Sync states go
 * through the status gate to ApplySyncState, which picks a button state, repaints with UpdateUI
 * and, for the synchronising state, starts a hold. While isNeedUpdate is set, Update recomputes
 * the time left on each frame and moves the button between countdown, ready and no keys. Clicks
 * are wired in Start and answered according to the current button state. OnDestroy ends the gate
 * and its workers.
 */
#include "chest/key/chest_ui_view.h"

#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "chest/key/chest_status_gate.h"
#include "chest/music/chest_music_player.h"
#include "core/audio/audio_bundle_manager.h"
#include "core/container/di_container.h"
#include "foundation/save_system/user_save_data.h"
#include "foundation/utility/time_stamp_util.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "platform/uikit/image.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/widgets/non_clip_progressbar.h"
#include "ui/widgets/responsive_dialog_scaler.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::ChestScene {

namespace {

using SyncChestState = ChestUIViewModel::SyncChestState;

Engine::Color General(const char* type, const char* option) {
    return Widgets::ToColor(Colors::GetGeneralColor(type, option));
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool visible) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(visible);
}

template <class C>
void Show(const Engine::Ref<C>& component, bool visible) {
    if (C* c = component.Get()) c->gameObject().SetActive(visible);
}

void Tint(const Engine::Ref<UiKit::Image>& image, Engine::Color color) {
    if (UiKit::Image* i = image.Get()) i->SetColor(color);
}

}  // namespace

ChestUIView::ChestUIView() : _statusGate(std::make_unique<ChestStatusGate>()) {}

// Defined here because the header just forward-declares ChestStatusGate, and unique_ptr needs the
// full type to delete it.
ChestUIView::~ChestUIView() = default;

// Keeps the two largest units and drops the rest: 3725 gives 3725 / 3600 = 1 and 125 / 60 = 2, so
// "1h 2m", and the 5 seconds are lost. Exactly 3600 gives "1h 0m", and 125 gives "2m 5s".
std::string ChestUIView::FormatTimeLeft(int64_t timeLeft) {
    if (timeLeft >= 3600)
        return std::to_string(timeLeft / 3600) + "h " + std::to_string(timeLeft % 3600 / 60) + "m";
    if (timeLeft >= 60)
        return std::to_string(timeLeft / 60) + "m " + std::to_string(timeLeft % 60) + "s";
    return std::to_string(timeLeft) + "s";
}

// Passes the container on before the base class receives the model. A null model still reaches the
// base class, but nothing is subscribed.
void ChestUIView::SetViewModel(std::shared_ptr<ChestUIViewModel> model) {
    if (model) SetContainer(&model->container());
    TavrinUIView::SetViewModel(model);
    if (!model) return;
    // The handlers capture a Ref and test it, since a callback may arrive after the view has been
    // destroyed.
    Engine::Ref<ChestUIView> self(*this);
    Rx::AddTo(model->UserStatus().ObserveOnMainThread().Subscribe(
                  [self](const UserManager::Record& record) {
                      if (!self || !record) return;
                      self->UpdatePanelProgress(record->energy);
                      // A record that arrives during a sync must not replace the "---" placeholder
                      // with a number; UpdateUI writes the count once the state changes.
                      if (ZtText* text = self->textKeyCount.Get())
                          text->SetText(self->_state == BtnState::OnSynchronizing
                                            ? self->_synchronizingKeyCount
                                            : std::to_string(record->keysLeft));
                  }),
              *this);
    Rx::AddTo(model->currentChestStatus().Subscribe([self](SyncChestState state) {
        if (!self || !self->_statusGate) return;
        // The state is captured by value, so each change is applied as it was when it happened,
        // even if the status has moved on while the pass waited. The view is tested again because
        // it may be gone by then.
        self->_statusGate->Pass([self, state] {
            if (self) self->ApplySyncState(state);
        });
    }),
              *this);
}

// Sets the button state first, because UpdateUI chooses its colours, texts and visible parts from
// _state.
void ChestUIView::ApplySyncState(SyncChestState state) {
    switch (state) {
        // Leaves the screen as it is: no repaint and no hold.
        case SyncChestState::Default:
            return;
        case SyncChestState::Offline:
            SetBtnState(BtnState::NeedReconnect);
            break;
        case SyncChestState::OnSynchronizing:
            SetBtnState(BtnState::OnSynchronizing);
            break;
        case SyncChestState::Ready:
            SetBtnState(BtnState::ReadyToOpen);
            break;
    }
    UpdateUI();
    // Starts the hold after the synchronising look has been set. If the look appears at 0 s and
    // Ready arrives at 0.1 s, the pass for Ready waits until the hold ends, about 1 s in.
    if (state == SyncChestState::OnSynchronizing && _statusGate) _statusGate->Hold();
}

Rx::Observable<int> ChestUIView::Open(bool needAnimation) {
    // Close compares against this value, so it has to be reset at each opening.
    if (ChestMusicPlayer* music = chestMusicPlayer.Get())
        music->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::None);
    // Asking for the sync already switches the status to synchronising when syncing is enabled;
    // the subscription then runs the work.
    if (viewModel) Rx::AddTo(viewModel->SyncChestStatus().Subscribe(), *this);
    return TavrinUIView::Open(needAnimation);
}

Rx::Observable<int> ChestUIView::Close(bool needAnimation) {
    ChestMusicPlayer* music = chestMusicPlayer.Get();
    // Music stops here if the purpose is still None. If it was changed while the screen was open,
    // the music keeps playing after the close.
    if (music && music->PurposeOpenUIType() == ChestMusicPlayer::ChestOpenUIType::None)
        music->StopMusic();
    return TavrinUIView::Close(needAnimation);
}

// Returns null when there is no view model, so callers test the result before reading it.
UserManager::Record ChestUIView::CurrentRecord() {
    return viewModel ? viewModel->UserStatus().Value() : nullptr;
}

// Falls back to the key itself, so a missing localization manager shows a raw key instead of an
// empty label.
std::string ChestUIView::Text(const std::string& key) {
    LocalizationManager* texts = viewModel ? viewModel->localization() : nullptr;
    return texts ? texts->GetLocalizedString(key) : key;
}

// Repaints the screen from _state and the current record. It can be called repeatedly, since it
// sets values and adds no subscriptions.
void ChestUIView::UpdateUI() {
    if (!viewModel) return;
    if (ResponsiveDialogScaler* scaler = dialogScaler.Get()) scaler->UpdateScale();
    ZtText* description = textDescription.Get();
    if (description) description->SetText(Text("chest_description"));
    UserManager::Record record = CurrentRecord();
    // Without a record the earlier opening time is kept, and Update goes on counting down to it.
    if (record) _nextOpenTime = record->nextChestWithKeyAt;

    if (ZtButton* info = btnInfo.Get()) info->SetButtonColor(General("white_alpha", "1000"));
    if (description) description->SetColor(General("black_alpha", "400"));
    if (ZtText* remain = textRemainBallCount.Get()) remain->SetColor(General("black_alpha", "600"));
    Tint(imageKey, General("yellow", "600"));
    ITheme& theme = Colors::LightTheme();
    if (ZtTextButton* reconnect = btnReconnect.Get()) {
        reconnect->SetText(Text("commom_reconnect"));
        reconnect->SetButtonColor(Widgets::ToColor(theme.BrandPrimaryDark()));
        reconnect->SetTextColor(Widgets::ToColor(theme.BrandPrimaryDark()));
    }
    Tint(btnOnSynchronizingBackground, Widgets::ToColor(theme.ButtonDisable()));

    const bool reconnecting = _state == BtnState::NeedReconnect;
    const bool synchronizing = _state == BtnState::OnSynchronizing;
    // Replaces the normal description set above, so it has to come after it.
    if (reconnecting && description) description->SetText(Text("chest_offline_description"));
    Tint(imageHeaderBackground,
         reconnecting ? General("secondary_gray", "400") : General("primary_blue", "400"));
    Tint(imageKeyCount,
         reconnecting || synchronizing ? General("white_alpha", "400") : General("yellow", "600"));
    Tint(imageKeyCountBackground, General("black_alpha", "200"));
    // The progress bar and the sync animation exclude each other: exactly one of them is asked to
    // show.
    Show(progressbarKey, !synchronizing);
    Show(barAnimSynchronizing, synchronizing);
    if (NonClipProgressbar* bar = progressbarKey.Get()) {
        // While synchronising neither branch runs, because the bar is hidden; its colours are set
        // again by the repaint that follows the next state.
        if (reconnecting)
            bar->SetProgressbarColors(Colors::GetGeneralColor("secondary_gray", "400"),
                                      Colors::GetGeneralColor("secondary_gray", "600"),
                                      Colors::GetGeneralColor("secondary_gray", "200"));
        else if (!synchronizing)
            bar->SetProgressbarColors(Colors::GetGeneralColor("white_alpha", "1000"),
                                      Colors::GetGeneralColor("primary_blue", "700"),
                                      Colors::GetGeneralColor("black_alpha", "200"));
    }
    if (ZtText* keys = textKeyCount.Get()) {
        keys->SetText(synchronizing ? _synchronizingKeyCount
                                    : std::to_string(record ? record->keysLeft : 0));
        keys->SetColor(reconnecting || synchronizing ? General("white_alpha", "400")
                                                     : General("white_alpha", "900"));
    }
    if (record) UpdatePanelProgress(record->energy);
    // Taken from the sync status and not from _state, so the countdown and no-keys states still
    // show the normal chest once the status is Ready.
    const bool ready = viewModel->currentChestStatus().Value() == SyncChestState::Ready;
    Show(chestNormal, ready);
    Show(chestOffline, !ready);
}

// Shows the energy still missing and fills the bar. With 50 energy per key and a progress of 30,
// the text receives 50 - 30 = 20 and the bar is set to 30 of 50. During a sync the text is a fixed
// message instead.
void ChestUIView::UpdatePanelProgress(int progress) {
    if (!viewModel) return;
    const int energyPerKey = viewModel->EnergyPerKey();
    if (ZtText* remain = textRemainBallCount.Get()) {
        if (_state == BtnState::OnSynchronizing) {
            remain->SetText(Text("chest_key_sync"));
        } else {
            LocalizationManager* texts = viewModel->localization();
            remain->SetText(texts
                                ? texts->GetLocalizedStringWithArguments(
                                      "chest_key_progress", {Json::Value(energyPerKey - progress)})
                                : std::string("chest_key_progress"));
        }
    }
    if (NonClipProgressbar* bar = progressbarKey.Get())
        bar->SetProgress(static_cast<float>(progress), static_cast<float>(energyPerKey));
}

// Zero counts as elapsed, so the chest can become ready in the very second the countdown ends. A
// missing record is treated like having no keys: with timeLeft 0, two keys give ReadyToOpen, while
// zero keys or no record give NeedKeys.
void ChestUIView::UpdateBtnState(int64_t timeLeft) {
    if (timeLeft <= 0) {
        UserManager::Record record = CurrentRecord();
        SetBtnState(!record || record->keysLeft <= 0 ? BtnState::NeedKeys : BtnState::ReadyToOpen);
        return;
    }
    SetBtnState(BtnState::WaitForNextOpenTime);
    // Written on each call, because SetBtnState returns early while the countdown state stays the
    // same and the text would otherwise freeze.
    if (ZtTextButton* button = btnTimeLeft.Get()) button->SetText(FormatTimeLeft(timeLeft));
}

// An unchanged state returns at once, which keeps the calls made from Update cheap. It also means
// that isNeedUpdate is worked out again just when the state changes.
void ChestUIView::SetBtnState(BtnState state) {
    if (state == _state) return;
    _state = state;
    // Ready and no keys share one button; the colours below tell them apart, and
    // HandleButtonAction decides what a click does.
    Show(btnOpenChest, state == BtnState::ReadyToOpen || state == BtnState::NeedKeys);
    Show(btnTimeLeft, state == BtnState::WaitForNextOpenTime);
    Show(btnOnSynchronizing, state == BtnState::OnSynchronizing);
    Show(btnReconnect, state == BtnState::NeedReconnect);
    if (ZtTextButton* open = btnOpenChest.Get()) {
        if (state == BtnState::ReadyToOpen) {
            open->SetBackgroundColor(Widgets::ToColor(Colors::LightTheme().ButtonReward()));
            open->SetTextColor(General("black_alpha", "400"));
            open->SetButtonColor(General("black_alpha", "400"));
        } else if (state == BtnState::NeedKeys) {
            open->SetBackgroundColor(General("secondary_gray", "300"));
            open->SetTextColor(General("white_alpha", "1000"));
            open->SetButtonColor(General("white_alpha", "1000"));
        }
    }
    if (ZtTextButton* timeLeft = btnTimeLeft.Get();
        timeLeft && state == BtnState::WaitForNextOpenTime) {
        timeLeft->SetBackgroundColor(Widgets::ToColor(Colors::LightTheme().ButtonDisable()));
        timeLeft->SetTextColor(General("white_alpha", "1000"));
    }
    // Update must stay off while synchronising or offline, or the next frame would replace that
    // look with a countdown or an open button. It also stays off when syncing is disabled, so the
    // ReadyToOpen state set by Ready remains whatever the user's keys or opening time.
    isNeedUpdate = state != BtnState::OnSynchronizing && state != BtnState::NeedReconnect &&
                   viewModel && viewModel->shouldSyncChestStatus();
}

void ChestUIView::HandleButtonAction() {
    if (!viewModel) return;
    switch (_state) {
        case BtnState::ReadyToOpen:
            viewModel->OnClickOpenChest();
            break;
        case BtnState::WaitForNextOpenTime:
            viewModel->ShowUnopenableTimeDialog();
            break;
        case BtnState::NeedKeys:
            viewModel->ShowNotEnoughKeyDialog();
            break;
        // The other states have no action here; the reconnect button has its own handler in Start.
        default:
            break;
    }
}

void ChestUIView::Start() {
    Engine::Ref<ChestUIView> self(*this);
    ZtTextButton* open = btnOpenChest.Get();
    ZtTextButton* timeLeft = btnTimeLeft.Get();
    if (open && timeLeft) {
        // Both buttons feed one throttle, so a quick second tap is dropped even if the countdown
        // button has just been swapped for the open button. The action depends on _state when the
        // click is handled, not on which button sent it.
        Rx::AddTo(open->ButtonDidClick()
                      .Merge(timeLeft->ButtonDidClick())
                      .ThrottleFirst(ZtButtonBase::kButtonThrottleInSeconds,
                                     Rx::Scheduler::MainThreadIgnoreTimeScale())
                      .ObserveOnMainThread()
                      .Subscribe([self](Rx::Unit) {
                          if (self) self->HandleButtonAction();
                      }),
                  *this);
    }
    if (ZtButton* info = btnInfo.Get()) {
        Rx::AddTo(info->ButtonDidClick().Subscribe([self](Rx::Unit) {
            if (self && self->viewModel)
                Rx::AddTo(self->viewModel->ShowChestInfomationDialog().Subscribe(), *self);
        }),
                  *this);
    }
    if (ZtTextButton* reconnect = btnReconnect.Get()) {
        // Runs the same sync as Open, so the screen passes through the synchronising state again
        // before it shows a result.
        Rx::AddTo(reconnect->ButtonDidClick().Subscribe([self](Rx::Unit) {
            if (self && self->viewModel)
                Rx::AddTo(self->viewModel->SyncChestStatus().Subscribe(), *self);
        }),
                  *this);
    }
    if (!viewModel) return;
    // A failure to find the audio manager or start the load is logged, and the screen works on
    // without it.
    try {
        if (AudioBundleManager* audio = viewModel->container().GetObject<AudioBundleManager>())
            Rx::AddTo(audio->LoadChestAudio().Subscribe(), *this);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[ChestUIView] the chest audio sets could not be loaded");
    }
}

void ChestUIView::Update() {
    // Computed afresh from the stored opening time on each frame, so skipped frames cause no drift
    // in the countdown.
    if (isNeedUpdate)
        UpdateBtnState(Utility::TimeStampUtil::GetTimeLeftFromNowInSeconds(_nextOpenTime));
}

void ChestUIView::OnDestroy() {
    // Joins the workers and ends a running hold early. The null checks on _statusGate in
    // SetViewModel and ApplySyncState cover callbacks that arrive after this.
    _statusGate.reset();
}

}  // namespace Mirelo::ChestScene
