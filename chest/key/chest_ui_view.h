// ChestUIView: the key screen. It shows the user's keys, the energy still
// missing for the next key, and what the action area offers: open the chest,
// a live countdown to the next allowed opening, no keys, synchronising, or
// reconnect when offline. Opening it refreshes the chest status (see
// ChestUIViewModel); each sync state reaches the screen through the status
// gate's workers, so the synchronising look lasts at least a second.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chest/key/chest_ui_view_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "ui/views/tavrin_ui_view.h"

namespace UiKit {
class Image;
}

namespace Mirelo {
class NonClipProgressbar;
class ResponsiveDialogScaler;
class ZtButton;
class ZtText;
class ZtTextButton;
}  // namespace Mirelo

namespace Mirelo::ChestScene {

class ChestMusicPlayer;
class ChestStatusGate;

class ChestUIView : public Tavrinex::Navigation::TavrinUIView<ChestUIViewModel> {
  public:
    enum class BtnState {
        None = 0,
        ReadyToOpen = 1,
        WaitForNextOpenTime = 2,
        NeedKeys = 3,
        OnSynchronizing = 4,
        NeedReconnect = 5,
    };

    static constexpr const char* kSynchronizingKeyCount = "---";

    ChestUIView();
    ~ChestUIView() override;

    // Set when the view is built.
    Engine::Ref<ResponsiveDialogScaler> dialogScaler;
    Engine::Ref<UiKit::Image> imageHeaderBackground;
    Engine::Ref<UiKit::Image> imageKeyCountBackground;
    Engine::Ref<UiKit::Image> imageKeyCount;
    Engine::Ref<UiKit::Image> imageKey;
    Engine::Ref<UiKit::Image> btnOnSynchronizingBackground;
    Engine::Ref<Engine::GameObject> chestNormal;
    Engine::Ref<Engine::GameObject> chestOffline;
    Engine::Ref<ZtText> textKeyCount;
    Engine::Ref<ZtText> textDescription;
    Engine::Ref<ZtText> textRemainBallCount;
    Engine::Ref<ZtButton> btnInfo;
    // Public: the home tutorial points at it.
    Engine::Ref<ZtTextButton> btnOpenChest;
    Engine::Ref<ZtTextButton> btnTimeLeft;
    Engine::Ref<ZtTextButton> btnReconnect;
    Engine::Ref<Engine::GameObject> btnOnSynchronizing;
    Engine::Ref<NonClipProgressbar> progressbarKey;
    Engine::Ref<Engine::GameObject> barAnimSynchronizing;
    // Set by the router.
    Engine::Ref<ChestMusicPlayer> chestMusicPlayer;

    void SetViewModel(std::shared_ptr<ChestUIViewModel> model) override;
    Rx::Observable<int> Open(bool needAnimation) override;
    Rx::Observable<int> Close(bool needAnimation) override;
    void UpdateUI() override;

    void UpdateBtnState(int64_t timeLeft);
    void SetBtnState(BtnState state);
    void HandleButtonAction();
    void UpdatePanelProgress(int progress);

    // "1h 2m", "2m 5s", "59s".
    static std::string FormatTimeLeft(int64_t timeLeft);

    BtnState state() const { return _state; }
    bool isNeedUpdate = false;
    ChestStatusGate& statusGate() { return *_statusGate; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ApplySyncState(ChestUIViewModel::SyncChestState state);
    UserManager::Record CurrentRecord();
    std::string Text(const std::string& key);

    int64_t _nextOpenTime = 0;
    BtnState _state = BtnState::None;
    std::string _synchronizingKeyCount = kSynchronizingKeyCount;
    // Holds the status mutex and its workers.
    std::unique_ptr<ChestStatusGate> _statusGate;
};

}  // namespace Mirelo::ChestScene
