// MascotView: the mascot's stage on the home screen. It applies each state
// of its view model: the stage moves between the middle of the screen, the
// bottom and off screen behind a hide-and-show transition of the stage
// animator, and the current bubble says the state's line (closing by itself
// after 6 s unless the line stays open). It dresses the mascot in the chosen
// outfit (character and backdrop, swapped behind one transition), colours
// the stage and bubbles by the host's theme, and passes on taps: on the
// character (react and talk again), long presses (open the outfit screen)
// and actionable bubbles (daily review, idea capture).
//
// Transitions queue: actions asked for while one runs wait for the next,
// which starts as soon as the running one has shown the stage again. A
// transition waits for the stage animator's completion events
// (OnAnimationCompleted with 2 after hiding, 1 after showing). Main thread.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "core/container/lazy.h"
#include "home/mascot/mascot_animation_state.h"
#include "home/mascot/mascot_view_model.h"
#include "home/mascot/mascot_view_theme.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/rx/disposable.h"
#include "platform/rx/subject.h"
#include "ui/views/ui_view.h"

namespace Anim {
class Animator;
}
namespace Mirelo {
class AudioBundleManager;
class GradientBackground;
class ParticleSystemPlayer;
class ScreenAspectManager;
namespace Data {
class OutfitData;
}
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class Mascot;
class MascotTheme;
class MascotViewDialogueDown;
class MascotViewDialogueGeneric;
class MascotViewDialogueUp;
class OutfitUIViewModel;

class MascotView : public Utility::UIView<MascotViewModel>, public Anim::IAnimationEventReceiver {
  public:
    using MascotAnimationState = HomeScene::MascotAnimationState;
    using MascotViewTheme = HomeScene::MascotViewTheme;
    using ThemeStyle = MascotViewModel::ThemeStyle;

    // The stage colours of a theme style.
    static MascotViewTheme MascotViewThemes(ThemeStyle style);

    MascotView();
    explicit MascotView(DIContainer& container);
    ~MascotView() override;

    // Scene settings.
    Engine::Ref<Engine::Transform> mascotParent;
    Engine::Ref<Engine::Transform> themeParent;
    Engine::Ref<MascotViewDialogueDown> dialogueDown;
    Engine::Ref<MascotViewDialogueUp> dialogueUp;
    float centerYPercentage = 0.33f;
    Engine::Ref<Engine::GameObject> mascotScene;
    Engine::Ref<ParticleSystemPlayer> shineParticle;
    Engine::Ref<Anim::Animator> animator;
    Engine::Ref<GradientBackground> _gradientBackground;
    Engine::Ref<OutfitUIViewModel> _outfitUIViewModel;
    Engine::Ref<Engine::GameObject> _winterThemeSnow;

    Mascot* currentMascot() const { return _currentMascot.Get(); }
    MascotTheme* currentTheme() const { return _currentTheme.Get(); }

    void SetMascotState(const MascotViewStatePtr& state);
    void ExecuteTalk(TalkOption option, bool playSpeakAnimation);
    void SetPosition(Position pos);
    void CreateMascot(const Data::OutfitData& data);
    void UpdateUIByTheme(const MascotViewTheme& theme);
    // The bubble of the current state's position; null for None.
    MascotViewDialogueGeneric* CurrentDialog();
    // The stage animator's report that its show (1) or hide (2) has ended.
    void OnAnimationCompleted(int state);
    bool OnAnimationEvent(std::string_view functionName, int intParameter) override;

    // Queues an action to run while the stage is hidden; the stream emits at
    // the next end of a transition.
    Rx::Observable<Rx::Unit> MascotViewTransition(std::function<void()> action);
    Rx::Observable<int> SetAnimationState(MascotAnimationState state);
    bool isTransitionRunning() const { return _isCheckingCommandBuffer; }

    void Start() override;
    void OnDestroy() override;

  private:
    void RunTransition();
    void BindMascot(Mascot& mascot);
    void OnMascotClick();
    void PlayTapSound();
    void CloseDialogue(MascotViewDialogueGeneric* dialogue);
    ScreenAspectManager* Screen();

    Engine::Ref<Mascot> _currentMascot;
    Engine::Ref<MascotTheme> _currentTheme;
    MascotViewTheme _currentViewTheme = MascotViewThemes(ThemeStyle::Default);
    Rx::ScopedDisposable _setPositionDisposable;
    Rx::ScopedDisposable _closeDialogueDisposable;
    std::deque<std::function<void()>> _animationStateCommandBuffer;
    Rx::ScopedDisposable _currentAnimationDisposable;
    bool _isCheckingCommandBuffer = false;
    Rx::Subject<Rx::Unit> _afterAnimSubject;
    std::map<MascotAnimationState, std::shared_ptr<Rx::Subject<int>>> _animationObservers;
    Rx::CompositeDisposable _mascotDisposables;
    Lazy<ScreenAspectManager> _lazyScreenAspectManager;
    Lazy<AudioBundleManager> _lazyAudioBundleManager;
};

}  // namespace Mirelo::HomeScene
