#include "chest/gem/chest_gem_router.h"

#include "chest/music/chest_music_player.h"
#include "chest/scene/chest_open_error_dialog.h"
#include "chest/scene/chest_router_context_of.h"
#include "chest/services/chest_manager.h"
#include "core/container/di_container.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/dialogs/dialog.h"
#include "host_link/dialogs/dialog_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::ChestScene {

namespace {
constexpr const char* kPrefix = "[ChestGemUIViewModel] ";
using Gem = std::optional<GemRewardItemData>;
}  // namespace

// ---- view model

ChestGemUIViewModel::ChestGemUIViewModel(DIContainer& container)
    : _container(container),
      _lazyChestManager(container),
      _lazyUserManager(container),
      _lazySyncManager(container),
      _lazyBridgeHolder(container),
      _lazyDialogManager(container),
      _lazyLocalizationManager(container) {}

Rx::Observable<Gem> ChestGemUIViewModel::OpenGemChest() {
    Bridge::BridgeHolder* holder = _lazyBridgeHolder.Value();
    if (holder) holder->host().SetLoadingViewEnable(true);
    // Also when the screen goes while the opening runs.
    auto off = [holder] {
        if (holder) holder->host().SetLoadingViewEnable(false);
    };
    SyncManager* sync = _lazySyncManager.Value();
    ChestManager* chest = _lazyChestManager.Value();
    UserManager* user = _lazyUserManager.Value();
    return sync->SyncNativeData(true, false, kNativeSyncTimeout, kNativeSyncAttempts)
        .ObserveOnMainThread()
        .SelectMany([sync, chest, user, off](bool synced) -> Rx::Observable<Gem> {
            if (!synced) {
                off();
                return Rx::Empty<Gem>();
            }
            return chest->OpenGemChest()
                .ObserveOnMainThread()
                .SelectMany([sync, user](const Gem& gem) {
                    return sync->SyncUserStatus(user->UserId(), false, std::nullopt)
                        .Select([gem](Rx::Unit) { return gem; });
                })
                .ObserveOnMainThread();
        })
        .Do([off](const Gem&) { off(); }, [off](const Rx::Error&) { off(); }, [] {})
        .DoOnCancel(off);
}

void ChestGemUIViewModel::ToChestRewardResultUIView(RewardItems rewards) {
    _leaveEvent.OnNext(std::move(rewards));
}

void ChestGemUIViewModel::Leave() {
    _leaveEvent.OnNext(std::nullopt);
}

void ChestGemUIViewModel::HandleOpenError(const Rx::Error& error) {
    Engine::Log::Exception(error, std::string(kPrefix) + "the gem chest could not be opened");
    Leave();
    auto dialog = ChestOpenErrorDialog(error, *_lazyLocalizationManager);
    if (dialog) compositeDisposable.Add(_lazyDialogManager->Show(*dialog).Subscribe());
}

void ChestGemUIViewModel::LaunchDismissEvent(const OptionalRewards& rewards) {
    _dismissEvent.OnNext(rewards);
}

// ---- view

void ChestGemUIView::SetViewModel(std::shared_ptr<ChestGemUIViewModel> model) {
    if (model) SetContainer(&model->container());
    TavrinUIView::SetViewModel(std::move(model));
}

void ChestGemUIView::SetChestMusicPlayer(ChestMusicPlayer* player) {
    _chestMusicPlayer = player;
    if (!player) return;
    player->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::ChestGemUIView);
    player->StartMusic();
}

Rx::Observable<int> ChestGemUIView::Close(bool needAnimation) {
    ChestMusicPlayer* music = _chestMusicPlayer.Get();
    if (music &&
        music->PurposeOpenUIType() != ChestMusicPlayer::ChestOpenUIType::ChestRwardResultUIView)
        music->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::None);
    return TavrinUIView::Close(needAnimation);
}

void ChestGemUIView::OpenChest() {
    if (!viewModel) return;
    std::shared_ptr<ChestGemUIViewModel> model = viewModel;
    auto logClick = [] {
        Events::AnalyticsEventExtension::Log("component_action", {{"type", "btn"},
                                                                  {"user_action", "click"},
                                                                  {"app_action", "chest_open"},
                                                                  {"location", "gem"}});
    };
    Rx::AddTo(model->OpenGemChest()
                  .Catch([model](const Rx::Error& error) {
                      model->HandleOpenError(error);
                      return Rx::Return(Gem());
                  })
                  .Subscribe([model, logClick](const Gem& gem) {
                      logClick();
                      if (!gem) return;
                      model->ToChestRewardResultUIView(
                          RewardItems{std::make_shared<GemRewardItemData>(*gem)});
                  }),
              *this);
}

void ChestGemUIView::Start() {
    ZtTextButton* button = btnOpen.Get();
    if (!button) return;
    Engine::Ref<ChestGemUIView> self(*this);
    Rx::AddTo(button->ButtonDidClick()
                  .ThrottleFirst(kOpenThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
                  .ObserveOnMainThread()
                  .Subscribe([self](Rx::Unit) {
                      if (self) self->OpenChest();
                  }),
              *this);
}

// ---- router

ChestGemRouter::ChestGemRouter(std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PageEventTrackingRouter(context), _chestContext(ChestContextOf(context)) {
    GetViewModel();
}

std::shared_ptr<ChestGemUIViewModel> ChestGemRouter::CreateViewModel() {
    return std::make_shared<ChestGemUIViewModel>(_chestContext->container());
}

void ChestGemRouter::BeforeAttach() {
    PageEventTrackingRouter::BeforeAttach();
    if (ChestGemUIView* view = GetView().Get())
        view->SetChestMusicPlayer(_chestContext->chestMusicPlayer());
    std::weak_ptr<ChestGemRouter> weak =
        std::static_pointer_cast<ChestGemRouter>(shared_from_this());
    compositeDisposable().Add(GetViewModel()->LeaveEvent().ObserveOnMainThread().Subscribe(
        [weak](const OptionalRewards& rewards) {
            if (auto self = weak.lock()) self->Dismiss(rewards);
        }));
}

Rx::Observable<OptionalRewards> ChestGemRouter::Execute() {
    if (ChestGemUIView* view = GetView().Get()) {
        view->transform().SetLocalPosition({0, 0, 0});
        view->transform().SetLocalScale({1, 1, 1});
        compositeDisposable().Add(view->Open(false).Subscribe());
    }
    return GetViewModel()->DismissEvent().Take(1);
}

void ChestGemRouter::Dismiss(const OptionalRewards& rewards) {
    std::shared_ptr<ChestGemUIViewModel> model = GetViewModel();
    if (ChestGemUIView* view = _view.Get()) view->Close(false).Subscribe();
    compositeDisposable().Add(Rx::Return(rewards).ObserveOnMainThread().Subscribe(
        [model](const OptionalRewards& value) { model->LaunchDismissEvent(value); }));
}

}  // namespace Mirelo::ChestScene
