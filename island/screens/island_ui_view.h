// IslandUIView: the root screen of the Island scene. At its start it opens its
// own stack on the global back-navigation stack and loads the user's current
// island: the island's sounds and content load, 0.3 s later the previous
// island's instance goes, the scene is reported ready, "IslandDidChange" goes
// on the bus and the island's template is placed; then the enter sequence
// (introduction, story tutorial, picture, weekly review) opens the screen and
// every island record of the loaded island updates buildings, inhabitants and
// story triggers and runs the new-inhabitant pop-ups, the first record's sync,
// the island-complete pop-up and the island tutorials, in that order. It
// plays the building upgrade and new-skin sequences that BuildingManager
// announces and saves the island's 825 x 825 picture after them. The back key
// never removes it; covered or popped, it closes.
//
// The screens and controllers of the island that join it later are reached
// through `steps`; an unset step does nothing (a stream step emits at once).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "island/screens/collection_ui_view.h"
#include "island/screens/icon_button.h"
#include "island/screens/island_theme_view.h"
#include "island/screens/island_ui_view_model.h"
#include "island/story/dialogue_ui_view.h"
#include "island/screens/offline_tips_animator.h"
#include "island/world/buildings_controller.h"
#include "island/world/inhabitants_controller.h"
#include "platform/async/routine.h"
#include "platform/rx/behavior_subject.h"
#include "platform/rx/serial_disposable.h"
#include "ui/buttons/zt_button.h"
#include "ui/navigation/i_stack_root_element.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/ui_view.h"
#include "ui/widgets/user_gem_amount.h"

namespace UiKit {
class Image;
}

namespace Mirelo::IslandScene {

class WeeklyReviewUIView;
class DiaryUIView;
class IslandCameraController;
class StoriesController;
class IslandCompleteUIView;
class IslandIntroduceUIView;
class IslandSelectUIView;
class IslandShareUIViewModel;
class NewInhabitantUIViewModel;

class IslandUIView : public Utility::UIView<IslandUIViewModel>,
                     public Navigation::IStackRootElement {
  public:
    // Game seconds between the island's content and the scene's ready.
    static constexpr double kBuildSeconds = 0.3;
    // Game seconds between the story tutorial and the island's picture.
    static constexpr double kScreenshotDelaySeconds = 0.5;
    static constexpr int kScreenshotSize = 825;

    using Record = IslandManager::Record;
    using Step = std::function<Rx::Observable<Rx::Unit>()>;
    struct Steps {
        // Story triggers of the record (the stories controller).
        std::function<void(const SaveSystem::IslandSaveData*)> updateStoryViews;
        // The stories controller's trigger switch, off while a sync runs.
        std::function<void(bool)> setStoryCanBeTriggered;
        // The new-inhabitant pop-ups: whether one is on screen, and showing
        // every new one.
        std::function<bool()> isNewInhabitantPresenting;
        Step tryShowNewInhabitants;
        // The first record's sync for that island; unset, the screen's own
        // sync routine (PlaySyncIslandAnim).
        std::function<Rx::Observable<Rx::Unit>(int islandId)> syncIslandRoutine;
        // Unset, the sync indicator's CloseAnimRoot.
        std::function<void()> closeSyncIndicator;
        // Whether the island-complete pop-up may show for the island (not
        // showing already, made for that island), and showing it.
        std::function<bool(int islandId)> canShowIslandComplete;
        Step tryShowIslandCompleted;
        // The island-1 tutorials, run while no island tutorial runs.
        Step islandTutorials;
        // The enter sequence's introduction, story tutorial and weekly review.
        Step showIntroduction;
        Step storyTutorial;
        Step showWeeklyReview;
        // The share-button tutorial, once a second island is unlocked.
        Step shareTutorial;
    };

    // Scene settings.
    Engine::Ref<BuildingsController> buildingsController;
    Engine::Ref<InhabitantsController> inhabitantsController;
    Engine::Ref<IconButton> btnDiary;
    Engine::Ref<IconButton> btnDevelop;
    Engine::Ref<ZtButton> btnClose;
    Engine::Ref<ZtButton> btnShare;
    Engine::Ref<ZtTextButton> btnSwitchIsland;
    // The island's name, and the location icon beside it.
    Engine::Ref<ZtText> textIslandName;
    Engine::Ref<Engine::Transform> imageLocationTransform;
    Engine::Ref<UserGemAmount> userGemAmount;
    // The island select screen; the island tutorial opens it itself.
    Engine::Ref<IslandSelectUIView> islandSelectUIView;
    // The enter sequence's last step and the island's placement under it;
    // unset, steps.showWeeklyReview runs instead.
    Engine::Ref<WeeklyReviewUIView> weeklyReviewUIView;
    // The story dialogue over the island; the island tutorial plays through it.
    Engine::Ref<DialogueUIView> dialogueUIView;
    Engine::Ref<CollectionUIView> collectionUIView;
    Engine::Ref<DiaryUIView> diaryUIView;
    // The story triggers; set, it fills the story steps that are still unset.
    Engine::Ref<StoriesController> storiesController;
    // While its share viewfinder is up, no story trigger can be tapped.
    Engine::Ref<IslandCameraController> islandCameraController;
    // The island's pop-ups and snapshot share; each one set fills the steps
    // it stands for that are still unset.
    Engine::Ref<NewInhabitantUIViewModel> newInhabitantUIViewModel;
    Engine::Ref<IslandIntroduceUIView> islandIntroduceUIView;
    Engine::Ref<IslandCompleteUIView> islandCompleteUIView;
    Engine::Ref<IslandShareUIViewModel> islandShareUIViewModel;
    // The sync indicator and the reconnect button shown in offline mode.
    Engine::Ref<OfflineTipsAnimator> offlineTipsAnimator;
    Engine::Ref<ZtTextButton> btnReconnect;
    Engine::Ref<ZtText> synchronizingText;
    Engine::Ref<ZtText> synchronizeFinishText;
    Engine::Ref<UiKit::Image> synchronizingImage;
    Engine::Ref<UiKit::Image> synchronizeFinishTickBackground;
    Steps steps;

    // Resting opacity of the reconnect button.
    static constexpr float kReconnectAlpha = 0.6f;

    void Start() override;
    void OnDestroy() override;

    bool CanBePopped() override { return false; }
    void PrepareForPopping() override {}
    void BecomeFocusedElement() override;
    void ResignFocus(bool isPopped) override;
    void UpdateUI() override;
    // The island's name and its location icon in the reverse of their
    // authored order while the language reads right to left.
    void UpdateRTLLayout();

    // Loads the island (the island select screen's choice, or the current
    // one at the start); the load still running is dropped.
    void LoadIsland(int islandId);
    void CreateIslandInstance(const Data::IslandData& island);
    void ExecuteEnterEvents(const Data::IslandData& island);
    void StartObserveIslandStatus();
    // The instance's 825 x 825 picture saved as the island's screenshot;
    // emits once (at once without an instance or a picture).
    Rx::Observable<Rx::Unit> TakeScreenshot();
    void ClearCurrentIslandInstance();
    void DestroyLastIslandThemeView();
    void ToggleIslandThemeView(bool enabled);
    void ToggleShareButton(bool enabled);
    void UpdateTextGemAmount(int amount);
    // A gem flies from the world's origin into the gem counter; emits once it
    // has arrived (at once without a counter).
    Rx::Observable<Rx::Unit> PlayReceiveGemAnimation();
    void SetUpdatable(bool upgradable);
    // The development button: the collection of the loaded island pushed on
    // this screen's stack.
    void OpenCollection();
    // The diary button: the loaded island's diaries pushed on this screen's
    // stack.
    void OpenDiary();
    // The switch-island button: the island select screen prepared on the
    // island of the current record (the loaded one without a record), pushed
    // on this screen's stack, then its opening sync.
    void OpenIslandSelect();

    // The sync routine: reconnect button hidden and story triggers off, the
    // indicator's syncing part, the island marked current on the server (the
    // island on screen wins over the user record's current island); unless
    // that turned offline mode on: triggers on, the world updated from the
    // record, the island's picture, the indicator's synced part and its
    // closing. Emits once at its end; nothing runs until subscribed.
    Rx::Observable<Rx::Unit> PlaySyncIslandAnim(int islandId);
    // Offline mode: the indicator closed, the reconnect button shown.
    void ShowReconnectBtn();
    // A reconnect sync is running.
    bool isReconnecting() const { return _isReconnecting; }

    IslandThemeView* CurrentIslandTheme() const { return islandThemeView.Get(); }
    // -1 until the first island instance of the scene exists.
    int LastIslandID() const { return _lastLoadIslandId; }
    Rx::Observable<bool> IslandThemeViewStateChanged() const {
        return _islandThemeViewStateChanged;
    }
    // An island has been loaded and the scene reported ready.
    bool isIslandReady() const { return _isIslandReady; }
    // The screen may open and follows the island record.
    bool isReady() const { return _isReady; }

    Engine::Ref<IslandThemeView> islandThemeView;
    Engine::Ref<IslandThemeView> lastIslandThemeView;
    bool IsIntroduceShow = false;

  private:
    void AttachPopups();
    // The tutorial engine's steps, when the container has its launcher.
    void AttachTutorials();
    // The stories controller's steps, the diary button and the camera's
    // capture mode.
    void AttachScreens();
    // The switch-island button and the island select screen's requests.
    void AttachIslandSelect();
    // The snapshot camera, from the share button or the island's trigger.
    void ShowShareCamera();
    void WireShareTrigger(IslandThemeView& theme);
    void IslandDidLoad(const IslandManager::IslandRef& island, int islandId);
    void OnIslandStatus(const Record& record, const std::shared_ptr<bool>& firstRecord);
    void OnBuildingWillUpgrade(const BuildingManager::BuildingChange& change);
    void OnBuildingWillAddSkin(const BuildingManager::BuildingChange& change);
    void UpdateWorld(const SaveSystem::IslandSaveData* record);
    void CloseSyncIndicator();
    void UpdateHud();
    // The scene's tutorial story told by a resident of `island`.
    void BindTutorialStory(const Data::IslandData& island);
    // Reconnect button and offline display; started with the screen.
    void StartSyncWiring();
    void UpdateSyncUI();
    void OnReconnectClicked();
    Async::Routine SyncIslandRoutine(int islandId);
    static Rx::Observable<Rx::Unit> Run(const Step& step);

    bool _isIslandReady = false;
    bool _isReady = false;
    int _lastLoadIslandId = -1;
    bool _blockSetIslandTheme = false;
    Rx::BehaviorSubject<bool> _islandThemeViewStateChanged{true};
    Rx::SerialDisposable _loading;
    Rx::SerialDisposable _enterEvents;
    Rx::SerialDisposable _updateIslandDisposable;
    // The record steps still running; dropped with the island.
    Rx::CompositeDisposable _statusChains;
    Rx::SerialDisposable _reconnect;
    Rx::SerialDisposable _islandSelectOpening;
    // Whether the authored order puts the location icon before the name.
    std::optional<bool> _locationIconFirst;
    bool _isReconnecting = false;
};

}  // namespace Mirelo::IslandScene
