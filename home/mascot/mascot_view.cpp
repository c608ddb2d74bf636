/*
 * Turns the view model's streams into stage movement, speech and outfit changes. Start subscribes
 * to them; a new state goes to SetMascotState, which either talks at once or queues a move through
 * MascotViewTransition. RunTransition hides the stage, runs the queued actions, shows it again and
 * signals _afterAnimSubject, with each step waiting for OnAnimationCompleted. The queue and
 * _isCheckingCommandBuffer are shared by moves and outfit swaps, so the two cannot start competing
 * transitions. Callbacks hold a Ref to the view and look it up again, because the view may be gone
 * when they run.
 */
#include "home/mascot/mascot_view.h"

#include <utility>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/container/di_container.h"
#include "foundation/data/outfit_data.h"
#include "foundation/events/analytics_event_extension.h"
#include "home/mascot/mascot.h"
#include "home/mascot/mascot_theme.h"
#include "home/mascot/mascot_view_dialogue_down.h"
#include "home/mascot/mascot_view_dialogue_up.h"
#include "home/outfit/outfit_ui_view_model.h"
#include "platform/anim/animator.h"
#include "platform/assets/object_template.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "ui/screen/gradient_background.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/theme/colors.h"
#include "ui/widgets/particle_system_player.h"

namespace Mirelo::HomeScene {

namespace {

// Maps 8-bit channels to the range 0 to 1: 255 becomes 1 and 26 becomes about 0.102.
Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Points above the host's bottom inset at which the stage stands in Down.
constexpr float kDownOffsetPoints = 64;

}  // namespace

// Any style other than Winter gets the second set. The header also uses this function to
// initialise _currentViewTheme, so there are colours to apply before the first theme event.
MascotView::MascotViewTheme MascotView::MascotViewThemes(ThemeStyle style) {
    if (style == ThemeStyle::Winter)
        return {{26, 41, 99, 255},
                {209, 230, 255, 255},
                Colors::GetGeneralColor("white_alpha", "800"),
                Colors::GetGeneralColor("white_alpha", "800")};
    return {{255, 255, 255, 255},
            {209, 230, 255, 255},
            Colors::GetGeneralColor("black_alpha", "200"),
            Colors::GetGeneralColor("black_alpha", "400")};
}

MascotView::MascotView() = default;

MascotView::MascotView(DIContainer& container)
    : _lazyScreenAspectManager(container), _lazyAudioBundleManager(container) {}

MascotView::~MascotView() = default;

// A failed lookup is logged and becomes null, so callers need a fallback for missing metrics.
ScreenAspectManager* MascotView::Screen() {
    try {
        return _lazyScreenAspectManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[MascotView] no screen metrics");
        return nullptr;
    }
}

// Goes by the position in the model's current state, not by where the stage stands. During a move
// the two can differ, and the result is then the bubble of the destination.
MascotViewDialogueGeneric* MascotView::CurrentDialog() {
    MascotViewModel* model = viewModel();
    if (!model) return nullptr;
    MascotViewStatePtr state = model->CurrentMascotViewState().Value();
    switch (state ? state->position() : Position::None) {
        case Position::Down: return dialogueDown.Get();
        case Position::Up: return dialogueUp.Get();
        case Position::None: break;
    }
    return nullptr;
}

void MascotView::CloseDialogue(MascotViewDialogueGeneric* dialogue) {
    if (dialogue && dialogue->isActive()) dialogue->Close();
}

// Records the position in the model first, then places the stage. The offset counts up from the
// bottom edge of the camera's view, and subtracting h / 2 makes it relative to the middle. With h
// = 10, Up gives 10 * 0.33 - 5 = -1.7, and None gives -2 - 5 = -7, which is below the edge.
void MascotView::SetPosition(Position pos) {
    if (MascotViewModel* model = viewModel()) model->SetCurrentPosition(pos);
    ScreenAspectManager* screen = Screen();
    const float h = screen ? screen->CurrentCameraSize().y : 0;
    float offset = 0;
    switch (pos) {
        case Position::None:
            if (Engine::GameObject* stage = mascotScene.Get()) stage->SetActive(false);
            offset = -2;
            break;
        case Position::Down: {
            const float pixels = ScreenAspectManager::CurrentScreen().height;
            const float bottom = screen ? screen->GetDeviceInfo().bottomPadding : 0;
            const float scale = screen ? screen->ScaleFactor() : 1;
            // Points times scale gives pixels, and h / pixels turns those into world units. With h
            // = 10, a bottom inset of 36, scale 2 and 2000 pixels, the offset is 10 * 100 * 2 /
            // 2000 = 1, so y becomes -4. A zero screen height gives 0 instead of a division by
            // zero.
            offset = pixels > 0 ? h * (bottom + kDownOffsetPoints) * scale / pixels : 0;
            break;
        }
        case Position::Up:
            offset = h * centerYPercentage;
            break;
    }
    if (Engine::GameObject* stage = mascotScene.Get())
        stage->transform().SetPosition({0, offset - h / 2, 0});
}

void MascotView::SetMascotState(const MascotViewStatePtr& state) {
    // Drops the previous state's pending talk, so an outdated line is not spoken after the move.
    // An action that state already queued stays in the buffer and still runs, but before the newer
    // one, so the newer position wins.
    _setPositionDisposable.Dispose();
    MascotViewModel* model = viewModel();
    if (!state || !model) return;
    Engine::Ref<MascotView> self(this);
    auto talk = [self, state] {
        MascotView* view = self.Get();
        if (!view) return;
        if (Mascot* mascot = view->currentMascot()) mascot->gameObject().SetActive(true);
        view->ExecuteTalk(state->talkOption(), true);
    };
    const Position target = state->position();
    // No move is needed when the stage already stands there. If Hide was the last state proposed,
    // the stage is hidden or on its way out, so even the same position has to go through a
    // transition before the line is spoken.
    if (target == model->CurrentPosition() &&
        model->lastProposedAnimationState() != MascotAnimationState::Hide) {
        talk();
        return;
    }
    // Both bubbles are closed because CurrentDialog follows the model's state and may no longer
    // name the one left open at the old position.
    CloseDialogue(dialogueDown.Get());
    CloseDialogue(dialogueUp.Get());
    _closeDialogueDisposable.Dispose();
    // SetPosition(None) switched the stage off, so it is switched on again before the transition
    // starts, not in the queued action.
    if (model->CurrentPosition() == Position::None)
        if (Engine::GameObject* stage = mascotScene.Get()) stage->SetActive(true);
    // The move runs while the stage is hidden; the talk waits for the signal that follows the
    // show.
    _setPositionDisposable.Reset(MascotViewTransition([self, target] {
                                     if (MascotView* view = self.Get())
                                         if (target != Position::None) view->SetPosition(target);
                                 }).Subscribe([talk](const Rx::Unit&) { talk(); }));
}

void MascotView::ExecuteTalk(TalkOption option, bool playSpeakAnimation) {
    // The timer of the previous line goes first; otherwise it could close the new bubble early.
    _closeDialogueDisposable.Dispose();
    MascotViewDialogueGeneric* dialogue = CurrentDialog();
    const std::string key = TalkOptionExtensions::GetLokaliseKey(option);
    // An option without a text key means silence: the bubble closes, and neither the timer nor the
    // speak animation starts.
    if (key.empty()) {
        CloseDialogue(dialogue);
        return;
    }
    // The final true makes the bubble split the localized text at blank lines and shuffle the
    // pieces, so one key can hold several lines.
    if (dialogue) dialogue->ShowDialogue(TalkOptionExtensions::GetDialogType(option), key, true);
    if (ParticleSystemPlayer* particles = shineParticle.Get()) particles->StopParticle();
    if (!TalkOptionExtensions::AlwaysOn(option)) {
        Engine::Ref<MascotView> self(this);
        // Closes whichever bubble is current when the 6 seconds are over, not necessarily the one
        // opened above.
        _closeDialogueDisposable.Reset(Rx::Timer(6).Subscribe([self](const int64_t&) {
            if (MascotView* view = self.Get()) view->CloseDialogue(view->CurrentDialog());
        }));
    }
    if (playSpeakAnimation)
        if (Mascot* mascot = currentMascot()) mascot->SetState(Mascot::MascotState::Speak);
}

Rx::Observable<Rx::Unit> MascotView::MascotViewTransition(std::function<void()> action) {
    // Queued before the check, so the action is in the buffer when RunTransition begins. While a
    // transition runs, queuing is all that happens here.
    _animationStateCommandBuffer.push_back(std::move(action));
    // A transition ends only on the stage animator's later report, so the
    // caller subscribes before its signal.
    if (!_isCheckingCommandBuffer) RunTransition();
    return _afterAnimSubject.AsObservable().Take(1);
}

// The flag stays set from the first hide until a show ends with an empty queue. Example: A is
// queued, the stage hides, A runs and the stage shows; if B arrived during that show, the flag
// stays set and a second hide starts at once. Actions that arrive while the stage is still hiding
// join the same batch.
void MascotView::RunTransition() {
    _isCheckingCommandBuffer = true;
    CloseDialogue(CurrentDialog());
    Engine::Ref<MascotView> self(this);
    _currentAnimationDisposable.Reset(
        SetAnimationState(MascotAnimationState::Hide).Subscribe([self](const int&) {
            MascotView* view = self.Get();
            if (!view) return;
            std::deque<std::function<void()>> actions;
            // Swapping the queue into a local lets an action queue another one without disturbing
            // this loop. The newcomer waits in the member for the next transition.
            actions.swap(view->_animationStateCommandBuffer);
            for (auto& action : actions)
                if (action) action();
            // An action may have destroyed the view, so it is checked again before its members are
            // used.
            if (!self) return;
            view->_currentAnimationDisposable.Reset(
                view->SetAnimationState(MascotAnimationState::Show).Subscribe([self](const int&) {
                    MascotView* v = self.Get();
                    if (!v) return;
                    // The flag or the next run is settled before the signal goes out. A subscriber
                    // that asks for another transition in its callback therefore starts one if the
                    // view is idle, or queues behind the one just started.
                    if (!v->_animationStateCommandBuffer.empty())
                        v->RunTransition();
                    else
                        v->_isCheckingCommandBuffer = false;
                    v->_afterAnimSubject.OnNext(Rx::unit);
                }));
        }));
}

// Sends one value to the stage animator, the backdrop and the character, but the returned stream
// follows this view's own OnAnimationCompleted alone. There is one slot per state: asking again
// for the same state completes the earlier stream without a value, so its OnNext handler does not
// run.
Rx::Observable<int> MascotView::SetAnimationState(MascotAnimationState state) {
    auto& slot = _animationObservers[state];
    if (slot) slot->OnCompleted();
    slot = std::make_shared<Rx::Subject<int>>();
    auto stream = slot->AsObservable();
    const int value = static_cast<int>(state);
    if (Anim::Animator* stage = animator.Get()) stage->SetInteger("state", value);
    // The animator is checked here because SetAnimatorState would otherwise log a warning on each
    // transition of a backdrop that has none.
    if (MascotTheme* theme = currentTheme(); theme && theme->animator.Get())
        theme->SetAnimatorState(value);
    if (Mascot* mascot = currentMascot()) mascot->SetShowState(value);
    // SetMascotState reads this to learn whether the stage is hidden or hiding.
    if (MascotViewModel* model = viewModel()) model->SetLastProposedAnimationState(state);
    return stream;
}

void MascotView::OnAnimationCompleted(int state) {
    auto it = _animationObservers.find(static_cast<MascotAnimationState>(state));
    if (it == _animationObservers.end() || !it->second) return;
    // The slot is emptied before the signal because subscribers call SetAnimationState from inside
    // it. Report 2 runs the queued actions and fills the slot for 1; report 1 may start another
    // hide and fill the slot for 2. A repeated report finds no slot and is ignored.
    std::shared_ptr<Rx::Subject<int>> subject = std::move(it->second);
    _animationObservers.erase(it);
    subject->OnNext(state);
    subject->OnCompleted();
}

bool MascotView::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName != "OnAnimationCompleted") return false;
    OnAnimationCompleted(intParameter);
    return true;
}

void MascotView::UpdateUIByTheme(const MascotViewTheme& theme) {
    // Kept so that CreateMascot can colour a backdrop that is created after the theme was set.
    _currentViewTheme = theme;
    if (MascotViewDialogueDown* down = dialogueDown.Get()) down->OnWinterThemeChanged(theme);
    if (MascotViewDialogueUp* up = dialogueUp.Get()) up->OnWinterThemeChanged(theme);
    if (GradientBackground* gradient = _gradientBackground.Get()) {
        // Both ends get the same colour, so the gradient draws as a flat fill.
        gradient->_topColor = ToColor(theme.BackgroundColor);
        gradient->_bottomColor = ToColor(theme.BackgroundColor);
        // Switched off and on so that it draws again.
        gradient->gameObject().SetActive(false);
        gradient->gameObject().SetActive(true);
    }
    if (MascotTheme* backdrop = currentTheme()) {
        backdrop->SetMaskColor(ToColor(theme.BackgroundColor));
        backdrop->SetBackgroundColor(ToColor(theme.MascotThemeBackgroundColor));
    }
}

// Takes down the old character and backdrop before creating the new ones. A prefab that is not set
// leaves its part empty, so callers must expect currentMascot and currentTheme to be null
// afterwards.
void MascotView::CreateMascot(const Data::OutfitData& data) {
    if (Mascot* old = currentMascot()) {
        Engine::Object::Destroy(old->gameObject());
        _currentMascot = nullptr;
        _mascotDisposables.Dispose();
        if (MascotViewModel* model = viewModel()) model->ReleaseLastOutfitData();
    }
    if (MascotTheme* oldTheme = currentTheme()) {
        Engine::Object::Destroy(oldTheme->gameObject());
        _currentTheme = nullptr;
    }
    try {
        if (data.mascotPrefab) {
            Engine::GameObject& go = data.mascotPrefab->Instantiate(mascotParent.Get());
            // At scale zero the new character is out of sight until something scales it up;
            // nothing in this method does.
            go.transform().SetLocalScale({0, 0, 0});
            _currentMascot = go.GetComponentInChildren<Mascot>(true);
            if (!_currentMascot) Engine::Log::Warning("[MascotView] the outfit's character has no Mascot");
        }
        if (data.themePrefab) {
            Engine::GameObject& go = data.themePrefab->Instantiate(themeParent.Get());
            _currentTheme = go.GetComponentInChildren<MascotTheme>(true);
        }
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[MascotView] cannot dress the mascot");
    }
    // Runs after a failure too: if the backdrop throws, a character created before it is still
    // bound to its taps.
    UpdateUIByTheme(_currentViewTheme);
    if (Mascot* mascot = currentMascot()) BindMascot(*mascot);
}

void MascotView::BindMascot(Mascot& mascot) {
    Engine::Ref<MascotView> self(this);
    // Replaced, not reused: CreateMascot may have disposed of the old composite, and in Rx a
    // disposed composite disposes of later additions at once.
    _mascotDisposables = Rx::CompositeDisposable();
    _mascotDisposables.Add(mascot.MascotDidClick()
                               .Do([self](const Rx::Unit&) {
                                   MascotView* view = self.Get();
                                   MascotViewModel* model = view ? view->viewModel() : nullptr;
                                   Events::AnalyticsEventExtension::Log(
                                       "component_click", {{"component_name", "tada"}},
                                       model ? model->eventStore() : nullptr);
                               })
                               .ObserveOnMainThread()
                               .Subscribe([self](const Rx::Unit&) {
                                   if (MascotView* view = self.Get()) view->OnMascotClick();
                               }));
    _mascotDisposables.Add(mascot.MascotDidPress()
                               .Do([self](const Rx::Unit&) {
                                   MascotView* view = self.Get();
                                   MascotViewModel* model = view ? view->viewModel() : nullptr;
                                   Events::AnalyticsEventExtension::Log(
                                       "component_action",
                                       {{"type", "tada"},
                                        {"user_action", "long_press"},
                                        {"app_action", "long_press"},
                                        {"location", "home_page"}},
                                       model ? model->eventStore() : nullptr);
                               })
                               .ObserveOnMainThread()
                               .Subscribe([self](const Rx::Unit&) {
                                   MascotView* view = self.Get();
                                   if (MascotViewModel* model = view ? view->viewModel() : nullptr)
                                       model->OpenOutfitUIView();
                               }));
}

void MascotView::PlayTapSound() {
    try {
        AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
        const GeneralAudioSets* sets = bundles ? bundles->generalAudioSets() : nullptr;
        // The player is fetched only when the sound sets exist, so a non-null player also means
        // that sets can be used below. Failures are logged, and the click reaction goes on without
        // sound.
        GameAudioPlayer* player = sets ? GameAudioPlayer::instance() : nullptr;
        if (player) player->PlaySoundEffect(sets->TapBtn());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[MascotView] no tap sound");
    }
}

void MascotView::OnMascotClick() {
    PlayTapSound();
    MascotViewModel* model = viewModel();
    // A true result ends the handling here, so this method adds no click reaction or repeated line
    // of its own.
    if (!model || model->UpdateMascotViewStateIfNeeded()) return;
    if (Mascot* mascot = currentMascot()) mascot->SetState(Mascot::MascotState::Click);
    MascotViewStatePtr state = model->CurrentMascotViewState().Value();
    // Passing false keeps the Speak state from replacing the Click state set just above.
    ExecuteTalk(state ? state->talkOption() : TalkOption::None, false);
}

// The bubbles are initialised and the stage is put off screen before the state subscription is
// made, so a first state with a visible position enters through a transition. Without a view model
// nothing is set up.
void MascotView::Start() {
    MascotViewModel* model = viewModel();
    if (!model) return;
    if (MascotViewDialogueDown* down = dialogueDown.Get()) down->Init();
    if (MascotViewDialogueUp* up = dialogueUp.Get()) up->Init();
    SetPosition(Position::None);
    OutfitUIViewModel* outfits = _outfitUIViewModel.Get();
    if (outfits) outfits->Init();

    Engine::Ref<MascotView> self(this);
    std::vector<Rx::Observable<Rx::Unit>> taps;
    if (MascotViewDialogueDown* down = dialogueDown.Get()) taps.push_back(down->DialogueDidClick());
    if (MascotViewDialogueUp* up = dialogueUp.Get()) taps.push_back(up->DialogueDidClick());
    // Both bubbles share one handler. What a tap does depends on the model's state when the tap
    // arrives, not on which bubble was tapped, and talk options other than these two are ignored.
    _disposables.Add(Rx::Merge(taps).ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
        MascotView* view = self.Get();
        MascotViewModel* m = view ? view->viewModel() : nullptr;
        if (!m) return;
        MascotViewStatePtr state = m->CurrentMascotViewState().Value();
        switch (state ? state->talkOption() : TalkOption::None) {
            case TalkOption::CaptureIdea: m->StartCapturingIdea(); break;
            case TalkOption::DailyReview: m->StartDailyReview(); break;
            default: break;
        }
    }));

    _disposables.Add(model->CurrentMascotViewState().AsObservable().Subscribe(
        [self](const MascotViewStatePtr& state) {
            if (MascotView* view = self.Get()) view->SetMascotState(state);
        }));

    try {
        // Skip(1) drops the first value of the stream, so the text is redrawn for later changes
        // only. An exception here is logged, and the theme and outfit subscriptions below are
        // still made.
        _disposables.Add(model->SetLanguageCode().Skip(1).ObserveOnMainThread().Subscribe(
            [self](const std::string&) {
                MascotView* view = self.Get();
                if (MascotViewDialogueGeneric* dialogue = view ? view->CurrentDialog() : nullptr)
                    dialogue->RefreshTextDialog();
            }));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[MascotView] follows no language");
    }

    _disposables.Add(model->OnThemeChanged().ObserveOnMainThread().Subscribe(
        [self](const ThemeStyle& style) {
            MascotView* view = self.Get();
            if (!view) return;
            if (Engine::GameObject* snow = view->_winterThemeSnow.Get())
                snow->SetActive(style == ThemeStyle::Winter);
            view->UpdateUIByTheme(MascotViewThemes(style));
        }));

    if (outfits) {
        _disposables.Add(outfits->OnMascotOutfitChanged().ObserveOnMainThread().Subscribe(
            [self](const int& id) {
                MascotView* view = self.Get();
                MascotViewModel* m = view ? view->viewModel() : nullptr;
                if (!m) return;
                view->_disposables.Add(
                    m->LoadOutfit(id).Subscribe([self](const OutfitManager::OutfitRef& outfit) {
                        MascotView* v = self.Get();
                        if (!v || !outfit) return;
                        // With no character on the stage there is nothing to hide, so the outfit
                        // is put on directly.
                        if (!v->currentMascot()) {
                            v->CreateMascot(*outfit);
                            return;
                        }
                        // The swap runs between hide and show, so the Show state that follows
                        // already reaches the new character and backdrop.
                        v->_disposables.Add(v->MascotViewTransition([self, outfit] {
                                                 if (MascotView* w = self.Get())
                                                     if (outfit) w->CreateMascot(*outfit);
                                             }).Subscribe());
                    }));
            }));
    }
}

// Ends the pending talk, the bubble timer, the wait of a running transition and the character's
// taps before the base class does its own teardown.
void MascotView::OnDestroy() {
    _setPositionDisposable.Dispose();
    _closeDialogueDisposable.Dispose();
    _currentAnimationDisposable.Dispose();
    _mascotDisposables.Dispose();
    UIView<MascotViewModel>::OnDestroy();
}

}  // namespace Mirelo::HomeScene
