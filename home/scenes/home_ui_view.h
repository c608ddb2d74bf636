// HomeUIView: the root screen of the Home scene. It holds the water-ball
// board and the mascot and draws the top bar: the menu and chest buttons,
// today's date, the key bar, the gem and charity-energy counters and the
// new-key toast. At its start it wires the buttons and the view model's
// streams, opens its own stack on the global back-navigation stack, opens
// and reports the scene ready, once. The back key never removes it; gaining
// focus shows the host's bottom panel, losing it (covered or popped) hides it.
//
// The top bar follows the view model's ViewState for the view's life, on the
// main thread. Applying a state cuts short the previous state's fades, fades
// each element in or out as the state says, and runs the state's flow:
// after the fades for most states, at once for a charge. A flow's end asks
// the view model for the next state. A state cut short before its flow
// began leaves a receiving counter at its target.
//
// The flows: a charge sends energy particles from the exploded ball into the
// key bar and runs the bar to the new energy (through the end of the bar for
// each key earned); a new key plays its sound and keeps the "+N" toast for a
// while; gems and charity energy fly from the view's bottom-right corner
// into their counters.
#pragma once

#include <optional>

#include "core/container/lazy.h"
#include "home/scenes/home_ui_view_explosion_particle_controller.h"
#include "home/scenes/home_ui_view_model.h"
#include "home/scenes/home_ui_view_settings.h"
#include "home/scenes/home_ui_view_states.h"
#include "home/scenes/new_key_toast.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gfx/texture.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"
#include "platform/tween/tween.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/text/zt_text.h"
#include "ui/views/ui_view.h"
#include "ui/widgets/non_clip_progressbar.h"
#include "ui/widgets/user_gem_amount.h"

namespace Mirelo {
class AudioBundleManager;
class ScreenAspectManager;
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class MascotViewModel;
class OutfitUIView;
class WaterBallContainerView;

// A root element is also its stack's delegate (PrepareForPopping).
class HomeUIView : public Utility::UIView<HomeUIViewModel>, public Navigation::IStackRootElement {
  public:
    using ThemeStyle = HomeUIViewModel::ThemeStyle;

    // The top bar's colours under one theme.
    struct HomeUIViewTheme {
        Gfx::Color32 SettingColor;
        Gfx::Color32 DateColor;
        Gfx::Color32 ChestButtonColor;
        Gfx::Color32 ChestButtonBackgroundColor;
        Gfx::Color32 ChestButtonGoldColor;
        Gfx::Color32 ChestButtonGoldBackgroundColor;
        Gfx::Color32 GemBackgroundColor;
        Gfx::Color32 ProgressFillColor;
        Gfx::Color32 ProgressBackgroundColor;
        Gfx::Color32 KeyColor;
    };
    // Read from the palette on each call.
    struct HomeUIViewThemes {
        static HomeUIViewTheme Default();
        static HomeUIViewTheme Winter();
    };

    // Canvas units the board's page indicators sit above the bottom inset.
    static constexpr float kIndicatorBottomOffset = 194;

    // Scene settings. A missing element is skipped.
    Engine::Ref<WaterBallContainerView> containerView;
    Engine::Ref<HomeUIViewExplosionParticleController> explosionParticleController;
    Engine::Ref<MascotViewModel> mascotViewModel;
    Engine::Ref<OutfitUIView> outfitUIView;
    Engine::Ref<NonClipProgressbar> progressbarKey;
    Engine::Ref<ZtButton> btnChest;
    Engine::Ref<ZtButton> btnMenu;
    Engine::Ref<UserGemAmount> userGemAmount;
    Engine::Ref<UserGemAmount> userCharityEnergyAmount;
    Engine::Ref<ZtText> textDate;
    Engine::Ref<NewKeyToast> toastNewKey;
    HomeUIViewSettings settings;

    HomeUIView();
    ~HomeUIView() override;

    void Start() override;
    void OnDestroy() override;

    // ---- navigation
    bool CanBePopped() override { return false; }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;

    // Today's date, the board's indicators, the theme and the key bar.
    void UpdateUI() override;

    // ---- the top bar's states
    // Applies a top-bar state (none counts as Normal).
    void UpdateViewState(const HomeUIViewStates::HomeUIViewStatePtr& state);
    // The state's flow; none for the Normal state.
    virtual std::optional<Rx::Observable<Rx::Unit>> CreateAnimatorFromViewState(
        const HomeUIViewStates::HomeUIViewStatePtr& state);
    // What follows a finished flow.
    void ViewStateAnimationDidComplete(const HomeUIViewStates::HomeUIViewStatePtr& state);
    // What a state cut short before its flow began leaves behind.
    void OnAnimatorKill(const HomeUIViewStates::HomeUIViewStatePtr& state);

    // ---- the rest of the screen
    // Opens the Chest scene over Home: the chest scene's visit goes on this
    // view's stack; the stream is the root router's activation.
    Rx::Observable<Rx::Unit> StartChestFlow();
    void UpdateTextToday();
    void SetupWaterBallContainerViewUI();
    void UpdateUIByTheme(const HomeUIViewTheme& theme);
    static HomeUIViewTheme GetThemeByStyle(ThemeStyle style);
    void UpdateChestButton(bool sholdTurnGold);
    void UpdateTextGemAmount(int amount);
    void UpdateTextEnergyAmount(int amount);
    void UpdateTextEnergyAmount(int amount, int target, int max);
    bool chestBtnIsGold() const { return _chestBtnIsGold; }

    // Pause after a gem or charity-energy fly-in.
    float _delayReceiveTime = 0.8f;

  protected:
    // The flows of the states. Each emits once when it is over.
    virtual Rx::Observable<Rx::Unit> StartChargeFlow(Engine::Vector3 position, int energy);
    Rx::Observable<Rx::Unit> PlayWaterSinkingAnimation(Engine::Vector3 from, Engine::Vector3 to);
    virtual Rx::Observable<Rx::Unit> StartNewKeyFlow();
    virtual Rx::Observable<Rx::Unit> StartReceiveGemFlow(int current, int target);
    Rx::Observable<Rx::Unit> PlayReceiveGemAnimation();
    virtual Rx::Observable<Rx::Unit> StartReceiveCharityEnergyFlow(int current, int target,
                                                                   int max);
    Rx::Observable<Rx::Unit> PlayReceiveCharityEnergyAnimation();

  private:
    void WireStreams(HomeUIViewModel& model);
    // Where a fly-in starts: the view's bottom-right corner plus the offset.
    Engine::Vector3 ReceiveStartPosition();
    void PlayHomeClip(bool getKey);
    void PlayGemClip();
    void ShowOutfitScreen();

    Tween::SequenceHandle _switchStateSequence;
    Rx::Disposable _animatorDidCompleteDisposable;
    bool _chestBtnIsGold = false;
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Lazy<AudioBundleManager> _lazyAudioBundleManager;
};

}  // namespace Mirelo::HomeScene
