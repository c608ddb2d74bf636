/*
 * Drives the home screen by turning the view model's streams into changes on the widgets. Start
 * wires the streams, pushes the view on the navigation stack and then reports the scene ready.
 * Each view state fades widgets in or out and may start a flow, such as a charge, a new key or
 * received gems; when the flow ends, the view tells the model, which chooses the next state. Theme
 * and chest colours share one repaint that reads the stored gold flag. Callbacks that run later
 * hold references to the view and check them before use.
 */
#include "home/scenes/home_ui_view.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/container/di_container.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/board/water_ball_container_view.h"
#include "home/mascot/mascot_view_model.h"
#include "home/outfit/outfit_ui_view.h"
#include "home/scenes/i_chest_flow_launcher.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/rx/add_to.h"
#include "platform/rx/operators/creation.h"
#include "platform/rx/operators/time.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/ui_system.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/theme/colors.h"
#include "ui/views/scene_router_context_stack_element.h"

namespace Mirelo::HomeScene {

using namespace HomeUIViewStates;

namespace {

constexpr const char* kPrefix = "[HomeUIView :] ";

// A missing widget gives an empty handle, which Join leaves out, so a state change works even when
// some widgets are not assigned.
template <class W>
Tween::TweenHandle Fade(W* widget, bool show) {
    if (!widget) return {};
    return show ? Tween::TweenHandle(widget->FadeIn()) : Tween::TweenHandle(widget->FadeOut());
}

void Join(Tween::SequenceHandle& sequence, const Tween::TweenHandle& tween) {
    if (tween.IsActive()) sequence.Join(tween);
}

// Maps byte channels from 0 to 255 onto floats from 0 to 1: 105 becomes about 0.41 and an alpha of
// 255 becomes 1.
Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Gfx::Color32 General(const char* type, const char* option) {
    return Colors::GetGeneralColor(type, option);
}

// The container of the view's model, or the process-wide one.
template <class T>
T* ServiceOf(HomeUIView& view) {
    HomeUIViewModel* model = view.viewModel();
    DIContainer& container = model ? model->services() : DIContainer::instance();
    return container.GetObject<T>();
}

}  // namespace

// Used for each style other than Winter. The two Gold entries replace the plain chest colours
// while _chestBtnIsGold is set.
HomeUIView::HomeUIViewTheme HomeUIView::HomeUIViewThemes::Default() {
    return {
        .SettingColor = General("secondary_gray", "800"),
        .DateColor = General("secondary_gray", "800"),
        .ChestButtonColor = General("white_alpha", "1000"),
        .ChestButtonBackgroundColor = General("secondary_gray", "500"),
        .ChestButtonGoldColor = General("black_alpha", "400"),
        .ChestButtonGoldBackgroundColor = Colors::LightTheme().ButtonReward(),
        .GemBackgroundColor = General("black_alpha", "400"),
        .ProgressFillColor = General("primary_blue", "400"),
        .ProgressBackgroundColor = General("secondary_gray", "200"),
        .KeyColor = General("black_alpha", "600"),
    };
}

// Mixes fixed RGBA bytes with palette colours. The settings button and the date share one blue, so
// a change to one should be made to the other if they are to keep matching.
HomeUIView::HomeUIViewTheme HomeUIView::HomeUIViewThemes::Winter() {
    return {
        .SettingColor = {105, 126, 201, 255},
        .DateColor = {105, 126, 201, 255},
        .ChestButtonColor = General("white_alpha", "1000"),
        .ChestButtonBackgroundColor = {65, 86, 164, 255},
        .ChestButtonGoldColor = General("black_alpha", "600"),
        .ChestButtonGoldBackgroundColor = General("premium_yellow", "400"),
        .GemBackgroundColor = General("white_alpha", "200"),
        .ProgressFillColor = Colors::LightTheme().BrandPrimaryDark(),
        .ProgressBackgroundColor = General("secondary_gray", "400"),
        .KeyColor = General("white_alpha", "800"),
    };
}

// The lambdas look for the model and its container only when they run. The constructor therefore
// does not need a model to be present yet.
HomeUIView::HomeUIView()
    : _lazyScreenAspectManager([this] { return ServiceOf<ScreenAspectManager>(*this); }),
      _lazyAudioBundleManager([this] { return ServiceOf<AudioBundleManager>(*this); }) {}

HomeUIView::~HomeUIView() = default;

// The order matters: subscriptions first, the ready signal last, so whoever reacts to the signal
// finds the view listening and already on the stack. Without a model the screen still opens, but
// nothing updates it.
void HomeUIView::Start() {
    HomeUIViewModel* model = viewModel();
    if (model) WireStreams(*model);
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this));
    Open();
    if (model) model->PublishSceneReady();
}

// Each subscription is tied to this view through AddTo. Values from the model are moved to the
// main thread first, because the handlers touch widgets.
void HomeUIView::WireStreams(HomeUIViewModel& model) {
    Engine::Ref<HomeUIView> self(this);
    Engine::Ref<HomeUIViewModel> modelRef(&model);
    // Wraps a handler so that it receives the view as an argument and is skipped once the view is
    // gone. The handlers below can then go without captures of their own.
    auto on = [self](auto f) {
        return [self, f](const auto& value) {
            if (HomeUIView* view = self.Get()) f(*view, value);
        };
    };

    if (ZtButton* menu = btnMenu.Get())
        Rx::AddTo(menu->ThrottledClick().Subscribe(on([](HomeUIView& view, Rx::Unit) {
            if (HomeUIViewModel* m = view.viewModel()) m->InvokeMenuButtonDidClick();
        })),
                  *this);
    // Each click starts its own chest flow. StartChestFlow turns a failed flow into an empty
    // stream, so the button keeps working for the next click.
    if (ZtButton* chest = btnChest.Get())
        Rx::AddTo(chest->ThrottledClick()
                      .SelectMany([self](Rx::Unit) {
                          HomeUIView* view = self.Get();
                          return view ? view->StartChestFlow() : Rx::Empty<Rx::Unit>();
                      })
                      .Subscribe(),
                  *this);
    if (MascotViewModel* mascot = mascotViewModel.Get())
        Rx::AddTo(mascot->OpenOutfitUIViewEvent().ObserveOnMainThread().Subscribe(
                      on([](HomeUIView& view, Rx::Unit) { view.ShowOutfitScreen(); })),
                  *this);

    // totalAddKeys decides how far StartChargeFlow fills the bar, and latestLoginEnergy is where
    // UpdateViewState may start it. Both are cleaned up together with the bar, so a later charge
    // does not build on the cleared user's values.
    Rx::AddTo(model.clearUserDataEvent().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, Rx::Unit) {
                      HomeUIViewModel* m = view.viewModel();
                      if (!m) return;
                      m->CleanUpTotalAddKeys();
                      m->CleanUpLatestLoginEnergy();
                      if (NonClipProgressbar* bar = view.progressbarKey.Get())
                          bar->SetProgress(0, 0);
                  })),
              *this);
    Rx::AddTo(model.ViewState().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, const HomeUIViewStatePtr& state) {
                      view.UpdateViewState(state);
                  })),
              *this);
    // The event is handled on a later turn of the main thread, so both the view and the model are
    // looked up again at that point. With no script to play, the event ends in a single unit that
    // nobody reads.
    Rx::AddTo(model.StartHomeTutorialEvent()
                  .ObserveOnMainThread()
                  .SelectMany([self, modelRef](Rx::Unit) {
                      HomeUIView* view = self.Get();
                      HomeUIViewModel* m = modelRef.Get();
                      if (!view || !m) return Rx::Return(Rx::unit);
                      std::optional<IHomeTutorialLauncher::Script> script =
                          m->CreateHomeTutorial(*view);
                      if (!script) return Rx::Return(Rx::unit);
                      return m->StartTutorial(std::move(*script));
                  })
                  .Subscribe(),
              *this);
    Rx::AddTo(model.GemAmountDidChange().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, int amount) { view.UpdateTextGemAmount(amount); })),
              *this);
    Rx::AddTo(model.CharityEnergyAmountDidChange().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, int amount) { view.UpdateTextEnergyAmount(amount); })),
              *this);
    Rx::AddTo(model.ShouldChestButtonTurnGold().AsObservable().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, bool gold) { view.UpdateChestButton(gold); })),
              *this);
    // No timer here refreshes the date, so an app that was left in the background overnight would
    // otherwise come back showing yesterday.
    Rx::AddTo(model.AppWillEnterForeground().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, Rx::Unit) { view.UpdateTextToday(); })),
              *this);
    // The energy that comes with the failure is set directly, without the fill animation.
    Rx::AddTo(model.UpdateChargeEnergyFailed().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, int energy) {
                      HomeUIViewModel* m = view.viewModel();
                      if (NonClipProgressbar* bar = view.progressbarKey.Get(); bar && m)
                          bar->SetProgress(static_cast<float>(energy),
                                           static_cast<float>(m->EnergyPerKey()));
                  })),
              *this);
    // Takes the style from the event, whereas UpdateUI and UpdateChestButton read
    // CurrentThemeStyle from the model.
    Rx::AddTo(model.OnThemeChanged().ObserveOnMainThread().Subscribe(
                  on([](HomeUIView& view, ThemeStyle style) {
                      view.UpdateUIByTheme(GetThemeByStyle(style));
                  })),
              *this);
    // A counter that has finished fading out asks for the user's status.
    for (UserGemAmount* counter : {userGemAmount.Get(), userCharityEnergyAmount.Get()}) {
        if (!counter) continue;
        // DistinctUntilChanged has to stand before Where. It sees false and true in turn, so each
        // new fade-out passes once. The other way round it would see only true values and let the
        // first one through, and later fade-outs would not sync the user's status.
        Rx::AddTo(counter->isFadeoutFinish()
                      .AsObservable()
                      .DistinctUntilChanged()
                      .Where([](bool finished) { return finished; })
                      .ObserveOnMainThread()
                      .SelectMany([modelRef](bool) {
                          HomeUIViewModel* m = modelRef.Get();
                          return m ? m->SyncUserStatus() : Rx::Return(Rx::unit);
                      })
                      .Subscribe(),
                  *this);
    }
}

// Stops the fades and the running flow before the base class takes the view down, so that neither
// reports a finished state during the teardown.
void HomeUIView::OnDestroy() {
    _switchStateSequence.Kill();
    _animatorDidCompleteDisposable.Dispose();
    UIView::OnDestroy();
}

// Pairs with ResignFocus: the bottom panel is shown while home has the focus and hidden as soon as
// another element, such as the chest scene, takes it.
void HomeUIView::BecomeFocusedElement() {
    if (HomeUIViewModel* model = viewModel()) model->SetBottomPanelVisibility(true);
}

void HomeUIView::ResignFocus(bool) {
    if (HomeUIViewModel* model = viewModel()) model->SetBottomPanelVisibility(false);
}

// The outfit view counts as off until the host has sent a list of outfits. A request that comes
// before then leaves the stack as it is and only logs a warning.
void HomeUIView::ShowOutfitScreen() {
    OutfitUIView* outfits = outfitUIView.Get();
    if (!outfits || !outfits->IsFeatureOn()) {
        Engine::Log::Warning("OutfitUIView is off");
        return;
    }
    Navigation::StackRootElementExtensions::Push(this, outfits);
}

// Pushes the chest scene and returns the stream that runs it. A failed look-up, a missing launcher
// or a flow without a context gives an empty stream, and nothing is pushed in those cases.
Rx::Observable<Rx::Unit> HomeUIView::StartChestFlow() {
    IChestFlowLauncher* launcher = nullptr;
    try {
        launcher = ServiceOf<IChestFlowLauncher>(*this);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no chest flow");
    }
    if (!launcher) return Rx::Empty<Rx::Unit>();
    IChestFlowLauncher::Flow flow = launcher->CreateChestFlow(true);
    if (!flow.context) return Rx::Empty<Rx::Unit>();
    auto element =
        std::make_shared<Tavrinex::Navigation::SceneRouterContextStackElement>(flow.context);
    // The chest scene takes the focus; its element pops itself once the scene
    // has unloaded, which gives the focus back here.
    Navigation::StackRootElementExtensions::Push(this, element);
    // One failed visit must not end the button's subscription.
    return flow.activation.Catch(
        std::function<Rx::Observable<Rx::Unit>(const Rx::Error&)>([](const Rx::Error& error) {
            Engine::Log::Exception(error, std::string(kPrefix) + "chest flow failed");
            return Rx::Empty<Rx::Unit>();
        }));
}

// Brings the screen in line with the model's present values without any animation. Without a model
// the date and the bar stay as they are and the Default theme is used.
void HomeUIView::UpdateUI() {
    UpdateTextToday();
    SetupWaterBallContainerViewUI();
    HomeUIViewModel* model = viewModel();
    UpdateUIByTheme(GetThemeByStyle(model ? model->CurrentThemeStyle : ThemeStyle::Default));
    if (NonClipProgressbar* bar = progressbarKey.Get(); bar && model)
        bar->SetProgress(static_cast<float>(model->CurrentEnergy()),
                         static_cast<float>(model->EnergyPerKey()));
}

void HomeUIView::UpdateTextToday() {
    ZtText* date = textDate.Get();
    HomeUIViewModel* model = viewModel();
    if (date && model)
        date->SetText(model->GetLocalizedDateString(Utility::TimeStampUtil::NowInSeconds()));
}

// Places the indicators a fixed distance above the device's bottom padding. If the board, the
// screen manager or a usable screen height is lacking, they stay where they are.
void HomeUIView::SetupWaterBallContainerViewUI() {
    WaterBallContainerView* board = containerView.Get();
    Engine::Transform* indicators = board ? board->indicatorContainer.Get() : nullptr;
    if (!indicators) return;
    ScreenAspectManager* screen = nullptr;
    try {
        screen = _lazyScreenAspectManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no screen");
    }
    // The height in pixels is the divisor in the last line, so zero has to be turned away here.
    const float h = UiKit::UiSystem::Current().screenSize().y;
    if (!screen || h <= 0) return;
    const float height = screen->CurrentCameraSize().y;
    const float b = screen->GetDeviceInfo().bottomPadding;
    UiKit::Canvas* canvas = board->canvas();
    const float s = canvas ? canvas->scaleFactor() : 1;
    // Canvas units times s give pixels, divided by h a share of the screen, and times height a
    // world distance from the lower edge at -height / 2. Say height is 10, h is 2000 and b plus
    // the offset is 100: with s = 1 the result is -5 + 0.5 = -4.5, and with s = 2 it is -4.
    indicators->SetPosition({0, -height / 2 + height * (b + kIndicatorBottomOffset) * s / h, 0});
}

HomeUIView::HomeUIViewTheme HomeUIView::GetThemeByStyle(ThemeStyle style) {
    return style == ThemeStyle::Winter ? HomeUIViewThemes::Winter() : HomeUIViewThemes::Default();
}

// Repaints whichever widgets are present. Buttons and texts take float colours and go through
// ToColor, while the bar and the counters' backgrounds take the byte colours as they are.
void HomeUIView::UpdateUIByTheme(const HomeUIViewTheme& theme) {
    if (NewKeyToast* toast = toastNewKey.Get()) toast->SetColor(ToColor(theme.KeyColor));
    if (NonClipProgressbar* bar = progressbarKey.Get())
        bar->SetProgressbarColors(General("black_alpha", "400"), theme.ProgressFillColor,
                                  theme.ProgressBackgroundColor);
    if (ZtButton* menu = btnMenu.Get()) menu->SetButtonColor(ToColor(theme.SettingColor));
    if (ZtText* date = textDate.Get()) date->SetColor(ToColor(theme.DateColor));
    if (ZtButton* chest = btnChest.Get()) {
        // The gold flag is read here and not passed in, so a theme change keeps a gold chest gold,
        // and a change to gold keeps the theme.
        chest->SetButtonColor(
            ToColor(_chestBtnIsGold ? theme.ChestButtonGoldColor : theme.ChestButtonColor));
        chest->SetBackgroundColor(ToColor(_chestBtnIsGold ? theme.ChestButtonGoldBackgroundColor
                                                          : theme.ChestButtonBackgroundColor));
    }
    for (UserGemAmount* counter : {userGemAmount.Get(), userCharityEnergyAmount.Get()}) {
        if (!counter) continue;
        counter->SetBackgroundColor(theme.GemBackgroundColor);
        counter->SetTextColor(General("white_alpha", "900"), Colors::LightTheme().TextError());
    }
}

// The flag has to be stored before the repaint, because UpdateUIByTheme reads it to choose the
// chest colours.
void HomeUIView::UpdateChestButton(bool sholdTurnGold) {
    _chestBtnIsGold = sholdTurnGold;
    HomeUIViewModel* model = viewModel();
    UpdateUIByTheme(GetThemeByStyle(model ? model->CurrentThemeStyle : ThemeStyle::Default));
}

void HomeUIView::UpdateTextGemAmount(int amount) {
    if (UserGemAmount* counter = userGemAmount.Get()) counter->SetGemAmount(amount);
}

// Changes the amount alone; the maximum and the target set by the longer overload stay in force.
void HomeUIView::UpdateTextEnergyAmount(int amount) {
    if (UserGemAmount* counter = userCharityEnergyAmount.Get()) counter->SetGemAmount(amount);
}

// The maximum and the target are written first, so both are in place when SetGemAmount runs.
void HomeUIView::UpdateTextEnergyAmount(int amount, int target, int max) {
    UserGemAmount* counter = userCharityEnergyAmount.Get();
    if (!counter) return;
    counter->MaxAmount = max;
    counter->TargetAmount = target;
    counter->SetGemAmount(amount);
}

// ---- states

void HomeUIView::UpdateViewState(const HomeUIViewStatePtr& state) {
    // Cutting the previous fades short may leave a counter at its target.
    if (_switchStateSequence.IsActive()) _switchStateSequence.Kill();
    // A null state counts as NormalState. The pointer is also captured by the callbacks below,
    // which keeps the state alive until its flow has ended.
    const HomeUIViewStatePtr shown = state ? state : std::make_shared<NormalState>();

    // The joined fades run side by side, so the widgets change together and the sequence lasts as
    // long as its longest fade.
    Tween::SequenceHandle sequence = Tween::Sequence();
    Join(sequence, Fade(btnMenu.Get(), shown->showMenuButton()));
    Join(sequence, Fade(btnChest.Get(), shown->showChestButton()));
    Join(sequence, Fade(progressbarKey.Get(), shown->showProgressbar()));
    Join(sequence, Fade(textDate.Get(), shown->showTextDate()));
    Join(sequence, Fade(toastNewKey.Get(), shown->showNewKeyToast()));
    // The two counters have a third setting: DontSet leaves a counter as it is, shown or hidden.
    // The widgets above are faded one way or the other in each state.
    if (shown->showUserGemAmount() != UIShowState::DontSet)
        Join(sequence, Fade(userGemAmount.Get(), shown->showUserGemAmount() == UIShowState::Show));
    if (shown->showUserCharityEnergyAmount() != UIShowState::DontSet)
        Join(sequence, Fade(userCharityEnergyAmount.Get(),
                            shown->showUserCharityEnergyAmount() == UIShowState::Show));
    _switchStateSequence = sequence.SetLink(gameObject());

    const auto* charge = dynamic_cast<const ChargeEnergyState*>(shown.get());
    if (charge && HomeUIViewModel::isLoginResetProgress(charge->lastEnergy)) {
        // The charge animation starts from the energy the user had before the
        // first charge since start-up.
        HomeUIViewModel* model = viewModel();
        if (NonClipProgressbar* bar = progressbarKey.Get(); bar && model)
            bar->SetProgress(static_cast<float>(model->latestLoginEnergy()),
                             static_cast<float>(model->EnergyPerKey()));
    }

    // Creating a flow already does part of its work, even if the state waits for the fade-in: the
    // key clip plays and a counter gets its starting amount here. The timers and the counter
    // animations wait for the subscription.
    std::optional<Rx::Observable<Rx::Unit>> animator = CreateAnimatorFromViewState(shown);
    // A state without a flow lets the previous flow run on to its end.
    if (!animator) return;
    // The old flow is dropped only once a new one is there to replace it. Its completion can then
    // no longer report the earlier state to the model.
    _animatorDidCompleteDisposable.Dispose();

    Engine::Ref<HomeUIView> self(this);
    // Carries the state that began the flow, so the end is judged by that state and not by
    // whichever one is current by then.
    auto complete = [self, shown](Rx::Unit) {
        if (HomeUIView* view = self.Get()) view->ViewStateAnimationDidComplete(shown);
    };
    // Here the flow runs alongside the fades. Take(1) makes the first value count as the end, so
    // the model is told once per flow.
    if (!shown->waitForFadeIn()) {
        _animatorDidCompleteDisposable =
            animator->ObserveOnMainThread().Take(1).Subscribe(complete);
        return;
    }
    // Shared by the two callbacks below, because a sequence can also be killed after it has
    // completed. The flag tells fades that were cut short from fades that ended and handed over to
    // the flow.
    auto started = std::make_shared<bool>(false);
    _switchStateSequence
        .OnComplete([self, started, flow = *animator, complete] {
            *started = true;
            if (HomeUIView* view = self.Get())
                view->_animatorDidCompleteDisposable =
                    flow.ObserveOnMainThread().Take(1).Subscribe(complete);
        })
        .OnKill([self, started, shown] {
            // Killed before the fades ended, the flow will not start and cannot write its final
            // amount, so OnAnimatorKill puts the counter at its target instead.
            if (*started) return;
            if (HomeUIView* view = self.Get()) view->OnAnimatorKill(shown);
        });
}

// Chooses the flow by the state's concrete type. An empty result means the state only fades
// widgets, and ViewStateAnimationDidComplete is then not called for it.
std::optional<Rx::Observable<Rx::Unit>> HomeUIView::CreateAnimatorFromViewState(
    const HomeUIViewStatePtr& state) {
    IHomeUIViewState* s = state.get();
    if (const auto* charge = dynamic_cast<const ChargeEnergyState*>(s))
        return StartChargeFlow(charge->explodePosition, charge->energy);
    if (dynamic_cast<const NewKeyState*>(s)) {
        if (HomeUIViewModel* model = viewModel()) model->NotifyNewKeyAnimationDidComplete();
        return StartNewKeyFlow();
    }
    if (const auto* gems = dynamic_cast<const ReceiveGemState*>(s))
        return StartReceiveGemFlow(gems->currentGems, gems->targetGems);
    if (const auto* charity = dynamic_cast<const ReceiveCharityEnergyState*>(s))
        return StartReceiveCharityEnergyFlow(charity->currentEnergy, charity->targetEnergy,
                                             charity->maxEnergy);
    return std::nullopt;
}

// Moves the model on when a flow has ended. A charge that earned keys, say totalAddKeys = 2, leads
// to ClaimNewKey; a charge without keys and the three other flows lead back to the normal state.
void HomeUIView::ViewStateAnimationDidComplete(const HomeUIViewStatePtr& state) {
    HomeUIViewModel* model = viewModel();
    if (!model) return;
    IHomeUIViewState* s = state.get();
    if (dynamic_cast<const ChargeEnergyState*>(s)) {
        Engine::Log::Info("Complete: totalAddKeys - " + std::to_string(model->totalAddKeys));
        if (model->totalAddKeys > 0)
            model->ClaimNewKey();
        else
            model->BackToNormalState();
    } else if (dynamic_cast<const NewKeyState*>(s) || dynamic_cast<const ReceiveGemState*>(s) ||
               dynamic_cast<const ReceiveCharityEnergyState*>(s)) {
        model->BackToNormalState();
    }
}

// Only the gem and charity states have an amount to settle. For gems going from 50 to 80, a cut
// during the fade-in sets the counter to 80 at once.
void HomeUIView::OnAnimatorKill(const HomeUIViewStatePtr& state) {
    IHomeUIViewState* s = state.get();
    if (const auto* gems = dynamic_cast<const ReceiveGemState*>(s)) {
        if (UserGemAmount* counter = userGemAmount.Get()) counter->SetGemAmount(gems->targetGems);
    } else if (const auto* charity = dynamic_cast<const ReceiveCharityEnergyState*>(s)) {
        if (UserGemAmount* counter = userCharityEnergyAmount.Get())
            counter->SetGemAmount(charity->targetEnergy);
    }
}

// ---- flows

Rx::Observable<Rx::Unit> HomeUIView::StartChargeFlow(Engine::Vector3 position, int energy) {
    HomeUIViewModel* model = viewModel();
    const int perKey = model ? model->EnergyPerKey() : 0;
    const int keys = model ? model->totalAddKeys : 0;
    // energy is what remains after whole keys have been taken off, so the keys are added back for
    // the animation. With 100 per key, 2 keys and energy 30, the bar is sent to 230 while the
    // particles aim at 30. With 1 key and energy 0, both use 100, since aiming at 0 would send the
    // particles to the empty end of the bar.
    float animateTarget = static_cast<float>(energy);
    if (keys > 0) {
        animateTarget = static_cast<float>(energy + keys * perKey);
        if (NewKeyToast* toast = toastNewKey.Get())
            if (ZtText* count = toast->textKeyCount.Get())
                count->SetText("+" + std::to_string(keys));
    }
    // A charge that ends exactly on a key sends the particles to the bar's end.
    const float v =
        keys > 0 && energy == 0 ? static_cast<float>(perKey) : static_cast<float>(energy);
    Engine::Ref<HomeUIView> self(this);

    // The bar's screen position is read after the delay and not when the flow is created, so the
    // particles aim at where the bar is by then.
    Rx::Observable<Rx::Unit> particles =
        Rx::Timer(settings.explodeParticleDelay, Rx::Scheduler::MainThread())
            .SelectMany([self, position, v, perKey](int64_t) {
                HomeUIView* view = self.Get();
                if (!view) return Rx::Return(Rx::unit);
                NonClipProgressbar* bar = view->progressbarKey.Get();
                // Without a bar the particles are drawn back to the point where they burst.
                const Engine::Vector3 to =
                    bar ? bar->GetProgressScreenPosition(v, static_cast<float>(perKey)) : position;
                return view->PlayWaterSinkingAnimation(position, to);
            });
    Rx::Observable<Rx::Unit> fill =
        Rx::Timer(settings.progressFadeInDelay, Rx::Scheduler::MainThread())
            .SelectMany([self, animateTarget, perKey](int64_t) {
                HomeUIView* view = self.Get();
                NonClipProgressbar* bar = view ? view->progressbarKey.Get() : nullptr;
                if (!bar) return Rx::Return(Rx::unit);
                return bar->AnimateTo(animateTarget, static_cast<float>(perKey));
            });
    // Zip needs a value from both sides before the charge counts as done. That is why the branches
    // return a unit and not an empty stream when the bar is missing: an empty one would leave the
    // model waiting in the charge state.
    return particles.Zip(fill, [](Rx::Unit, Rx::Unit) { return Rx::unit; });
}

// The settings go in before Explode starts the burst. The returned unit is ready at once, so the
// caller does not wait for the particles to arrive, and the sound plays even without a particle
// controller.
Rx::Observable<Rx::Unit> HomeUIView::PlayWaterSinkingAnimation(Engine::Vector3 from,
                                                               Engine::Vector3 to) {
    if (HomeUIViewExplosionParticleController* particles = explosionParticleController.Get()) {
        particles->SetAttractPosition(to);
        particles->SetAttractDelay(settings.attractParticleDelay);
        particles->SetAttractDurationRange(settings.attractMinDuration,
                                           settings.attractMaxDuration);
        particles->SetParticleCount(settings.explodeParticleCount);
        particles->Explode(from);
    }
    PlayHomeClip(false);
    return Rx::Return(Rx::unit);
}

// The toast is faded in by the state change, not here. The timer only holds the state for
// toastKeyLifeTime, after which the completion sends the model back to normal.
Rx::Observable<Rx::Unit> HomeUIView::StartNewKeyFlow() {
    PlayHomeClip(true);
    return Rx::Timer(settings.toastKeyLifeTime, Rx::Scheduler::MainThread()).AsUnitObservable();
}

// Shows the old amount at once, plays the animation and then writes the new one: 50 stays on the
// counter until the gems have landed, then it reads 80. The closing delay leaves that result
// visible before the state ends.
Rx::Observable<Rx::Unit> HomeUIView::StartReceiveGemFlow(int current, int target) {
    UpdateTextGemAmount(current);
    Engine::Ref<HomeUIView> self(this);
    // Defer puts off the animation until someone subscribes. For a state that waits for its
    // fade-in, the gems would otherwise set off towards a counter that is still fading.
    return Rx::Defer([self, target] {
               HomeUIView* view = self.Get();
               if (!view) return Rx::Return(Rx::unit);
               return view->PlayReceiveGemAnimation().Do([self, target](Rx::Unit) {
                   if (HomeUIView* v = self.Get()) v->UpdateTextGemAmount(target);
               });
           })
        .Delay(_delayReceiveTime, Rx::Scheduler::MainThread());
}

// Without a counter it returns a unit, so the flow still completes and the model gets back to
// normal. This inner Do runs before the caller's, so the clip starts just before the new amount is
// written.
Rx::Observable<Rx::Unit> HomeUIView::PlayReceiveGemAnimation() {
    UserGemAmount* counter = userGemAmount.Get();
    if (!counter) return Rx::Return(Rx::unit);
    Engine::Ref<HomeUIView> self(this);
    return counter->PlayReceiveGemAnimation(ReceiveStartPosition()).Do([self](Rx::Unit) {
        if (HomeUIView* view = self.Get()) view->PlayGemClip();
    });
}

// Works like the gem flow, but the first update also sets the target and the maximum. The last one
// uses the short overload and leaves those two alone.
Rx::Observable<Rx::Unit> HomeUIView::StartReceiveCharityEnergyFlow(int current, int target,
                                                                   int max) {
    UpdateTextEnergyAmount(current, target, max);
    Engine::Ref<HomeUIView> self(this);
    return Rx::Defer([self, target] {
               HomeUIView* view = self.Get();
               if (!view) return Rx::Return(Rx::unit);
               return view->PlayReceiveCharityEnergyAnimation().Do([self, target](Rx::Unit) {
                   if (HomeUIView* v = self.Get()) v->UpdateTextEnergyAmount(target);
               });
           })
        .Delay(_delayReceiveTime, Rx::Scheduler::MainThread());
}

// Shares the start position and the sound with the gem animation; only the counter differs.
Rx::Observable<Rx::Unit> HomeUIView::PlayReceiveCharityEnergyAnimation() {
    UserGemAmount* counter = userCharityEnergyAmount.Get();
    if (!counter) return Rx::Return(Rx::unit);
    Engine::Ref<HomeUIView> self(this);
    return counter->PlayReceiveGemAnimation(ReceiveStartPosition()).Do([self](Rx::Unit) {
        if (HomeUIView* view = self.Get()) view->PlayGemClip();
    });
}

// Gives the lower right corner of the camera's view, measured from its centre and shifted by an
// offset in pixels. With a view of 6 by 10, 100 pixels per unit and an offset of (-50, 100), the
// result is (2.5, -4). If p is not positive the offset is left out, and without a screen manager a
// default position is returned.
Engine::Vector3 HomeUIView::ReceiveStartPosition() {
    ScreenAspectManager* screen = nullptr;
    try {
        screen = _lazyScreenAspectManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no screen");
    }
    if (!screen) return {};
    const Engine::Vector2 size = screen->CurrentCameraSize();
    const float p = screen->UnscaledPixelPerUnit();
    const Engine::Vector2 offset = settings.newGemStartPositionOffset;
    const float ox = p > 0 ? offset.x / p : 0;
    const float oy = p > 0 ? offset.y / p : 0;
    return {size.x / 2 + ox, -size.y / 2 + oy, 0};
}

// Errors are logged and stop here, because the flows call this midway: an exception getting out
// would break the flow, and the state might not end. player stays null when sets is null, so the
// single check on player covers both.
void HomeUIView::PlayHomeClip(bool getKey) {
    try {
        AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
        const HomeAudioSets* sets = bundles ? bundles->homeAudioSets() : nullptr;
        GameAudioPlayer* player = sets ? GameAudioPlayer::instance() : nullptr;
        if (player) player->PlaySoundEffect(getKey ? sets->GetKey() : sets->WaterBallExplodeEnd());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no home sound");
    }
}

// Follows the same pattern as PlayHomeClip, with the general sounds in place of the home ones. A
// missing bundle or player means silence, and the counter animation carries on.
void HomeUIView::PlayGemClip() {
    try {
        AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
        const GeneralAudioSets* sets = bundles ? bundles->generalAudioSets() : nullptr;
        GameAudioPlayer* player = sets ? GameAudioPlayer::instance() : nullptr;
        if (player) player->PlaySoundEffect(sets->GetGem());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no gem sound");
    }
}

}  // namespace Mirelo::HomeScene
