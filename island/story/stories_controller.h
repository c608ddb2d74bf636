// StoriesController: decides which story triggers of the island are shown
// (stories not yet completed whose inhabitant and building requirements the
// island record meets, while the island screen allows stories at all), and
// offers the island's share trigger once per island and device, remembered
// in the "island_share_showed" preference. While enabled it takes every
// finger tap off the UI: a tap on a story trigger (a ray from the main camera
// against the 2D colliders) hides that story's triggers and plays the story
// in the dialogue screen, synced to the server; a tap on the share trigger
// raises its click. Taps wait while a story started here runs; it runs until
// the dialogue model ends it, or resets it after a failed save, which shows
// its triggers again so it can be played anew. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/container/lazy.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/scene/fwd.h"
#include "platform/input/event.h"
#include "platform/input/fwd.h"
#include "platform/rx/composite_disposable.h"

namespace Mirelo {
class AudioBundleManager;
class PlayerPrefsManager;
namespace SaveSystem {
class IslandSaveData;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class DialogueUIViewModel;
class IslandShareTrigger;
class StoryView;

class StoriesController : public Engine::Component {
  public:
    explicit StoriesController(DIContainer& container);

    // Scene setting: the dialogue screen's model that plays the stories.
    Engine::Ref<DialogueUIViewModel> dialogueUIViewModel;

    // Rebuilds the story index by story gid and reads the offered islands;
    // the first call also starts following the dialogue model's end and
    // reset events.
    void Init();
    // Shows and hides every trigger for the record; with none, hides every
    // story trigger and leaves the share trigger as it is.
    void UpdateStoryViews(const SaveSystem::IslandSaveData* islandStatus);
    void DisableAllViews();
    void SetIsStoryCanBeTriggered(bool flag) { _isStoryCanBeTriggered = flag; }
    bool isStoryCanBeTriggered() const { return _isStoryCanBeTriggered; }

    void HandleFingerTap(const Input::Finger& finger);

    const std::vector<int>& islandShareShowed() const { return _islandShareShowed; }
    bool isStoryRunning() const { return _isStoryRunning; }
    StoryView* runningStoryView() const { return _runningStoryView.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Island ids from the preference text ("3,5"); a piece that is no decimal
    // int is skipped with a warning.
    static std::vector<int> ParseIslandShareShowed(const std::string& text);

  private:
    void SubscribeDialogue();
    void PlayTapSound();
    Gfx::Camera* MainCamera();

    Lazy<AudioBundleManager> _lazyAudioBundleManager;
    Lazy<PlayerPrefsManager> _lazyPlayerPrefsManager;
    Engine::Ref<Gfx::Camera> _lazyCamera;
    std::map<int, Engine::Ref<StoryView>> _storyViewIndices;
    std::vector<int> _islandShareShowed;
    Engine::Ref<IslandShareTrigger> _islandShareTrigger;
    bool _isStoryCanBeTriggered = false;
    bool _isStoryRunning = false;
    Engine::Ref<StoryView> _runningStoryView;
    bool _subscribedDialogue = false;
    Input::Subscription _tapSubscription;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::IslandScene
