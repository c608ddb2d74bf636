/*
 * Runs the gem chest screen from the press of its open button to the result its router hands back.
 * The view starts the opening on the view model, which syncs the host's data, opens the chest and
 * re-syncs the user. Gems or a failure then go out on the leave event. The router answers that
 * event by closing the view and sending the same value on the dismiss event, whose first value is
 * the result of Execute. So leaving takes two steps, and the router must be subscribed to the
 * leave event before an opening can end.
 */
#include "chest/gem/chest_gem_router.h"

#include <exception>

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
#include "platform/uikit/rect_transform.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widget_text.h"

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

// The loading view goes up when this is called, not on subscription, so the returned stream has to
// be subscribed for it to come down again. Each way out calls `off`: a refused sync, a value, an
// error and a cancellation.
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
            // An unconfirmed sync arrives as the value false, not as an error. Empty passes no
            // value on, so the Do below would not call `off`; it is called here instead.
            if (!synced) {
                off();
                return Rx::Empty<Gem>();
            }
            return chest->OpenGemChest()
                .ObserveOnMainThread()
                .SelectMany([sync, user](const Gem& gem) {
                    // The gems are held back until the user re-sync has answered, so a subscriber
                    // that receives them finds the user status already renewed.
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

// Leaving comes first, so the screen does not wait for the dialog. The returned stream gives one
// value in either case: with no dialog it is a plain Unit rather than Empty, because OpenChest
// logs the click only when a value arrives.
Rx::Observable<Rx::Unit> ChestGemUIViewModel::HandleOpenError(const Rx::Error& error) {
    Engine::Log::Exception(error, std::string(kPrefix) + "the gem chest could not be opened");
    Leave();
    auto dialog = ChestOpenErrorDialog(error, *_lazyLocalizationManager);
    if (!dialog) return Rx::Return(Rx::Unit{});
    return _lazyDialogManager->Show(*dialog).Take(1).AsUnitObservable();
}

void ChestGemUIViewModel::LaunchDismissEvent(const OptionalRewards& rewards) {
    _dismissEvent.OnNext(rewards);
}

// A container that cannot give the bus is logged and yields null, so a missing bus does not stop
// the opening.
Events::EventStore* ChestGemUIViewModel::eventStore() {
    try {
        return _container.GetObject<Events::EventStore>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no event bus");
    }
    return nullptr;
}

LocalizationManager* ChestGemUIViewModel::localization() {
    try {
        return _lazyLocalizationManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no texts");
    }
    return nullptr;
}

// ---- view

void ChestGemUIView::SetViewModel(std::shared_ptr<ChestGemUIViewModel> model) {
    // The container is read before the next line moves the model away.
    if (model) SetContainer(&model->container());
    TavrinUIView::SetViewModel(std::move(model));
}

void ChestGemUIView::SetChestMusicPlayer(ChestMusicPlayer* player) {
    _chestMusicPlayer = player;
    // A null player is stored too; Close then leaves the music alone.
    if (!player) return;
    player->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::ChestGemUIView);
    player->StartMusic();
}

void ChestGemUIView::UpdateUI() {
    if (UiKit::RectTransform* rect = root.Get()) {
        // Anchors at opposite corners with no extra size stretch the root over its whole parent.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    LocalizationManager* texts = viewModel ? viewModel->localization() : nullptr;
    // Without a localization manager the key itself is shown, for instance "claim_diamond_title".
    auto text = [texts](const char* key) {
        return texts ? texts->GetLocalizedString(key) : std::string(key);
    };
    if (ZtText* title = textTitle.Get()) title->SetText(text("claim_diamond_title"));
    if (ZtText* description = textDescription.Get())
        description->SetText(text("claim_diamond_content"));
    if (ZtTextButton* open = btnOpen.Get()) {
        const Engine::Color label = Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "600"));
        open->SetText(text("common_btn_open"));
        open->SetBackgroundColor(Widgets::ToColor(Colors::LightTheme().ButtonReward()));
        open->SetTextColor(label);
        open->SetButtonColor(label);
    }
}

Rx::Observable<int> ChestGemUIView::Close(bool needAnimation) {
    ChestMusicPlayer* music = _chestMusicPlayer.Get();
    // Once the purpose has been set to the reward result screen it is kept; resetting it here
    // would overwrite that screen's claim on the player.
    if (music &&
        music->PurposeOpenUIType() != ChestMusicPlayer::ChestOpenUIType::ChestRwardResultUIView)
        music->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::None);
    return TavrinUIView::Close(needAnimation);
}

void ChestGemUIView::OpenChest() {
    if (!viewModel) return;
    std::shared_ptr<ChestGemUIViewModel> model = viewModel;
    Events::EventStore* events = model->eventStore();
    auto logClick = [events] {
        Events::AnalyticsEventExtension::Log("component_action",
                                             {{"type", "btn"},
                                              {"user_action", "click"},
                                              {"app_action", "chest_open"},
                                              {"location", "gem"}},
                                             events);
    };
    // Held by the view model: the screen leaves at once on a failure, and the
    // click is logged once its dialog has been answered.
    std::weak_ptr<ChestGemUIViewModel> weak = model;
    // The subscription is stored in the model, so the callbacks hold the model weakly; a strong
    // pointer would make it keep itself alive. A failure is turned into an empty gem, which lets
    // success and failure end in the same subscriber.
    model->compositeDisposable.Add(
        model->OpenGemChest()
            .Catch([weak](const Rx::Error& error) -> Rx::Observable<Gem> {
                auto m = weak.lock();
                if (!m) return Rx::Return(Gem());
                return m->HandleOpenError(error).Select([](Rx::Unit) { return Gem(); });
            })
            .ObserveOnMainThread()
            .Subscribe([weak, logClick](const Gem& gem) {
                // Logged before the checks, so failed openings and those whose model has gone
                // count as clicks too. A refused data sync gives no value and logs nothing.
                logClick();
                auto m = weak.lock();
                // Tests whether there is a reward, not its amount: an answer of 0 gems still
                // leaves with a one-element list. After a failure HandleOpenError has already
                // left.
                if (!gem || !m) return;
                m->ToChestRewardResultUIView(
                    RewardItems{std::make_shared<GemRewardItemData>(*gem)});
            }));
}

void ChestGemUIView::Start() {
    ZtTextButton* button = btnOpen.Get();
    if (!button) return;
    Engine::Ref<ChestGemUIView> self(*this);
    // The first press passes and further ones within 0.3 s are dropped: presses at 0 s and 0.1 s
    // start one opening. The window ignores the time scale, so it also runs out while game time is
    // paused.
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
    // CreateViewModel reads the container from `_chestContext`, so the context has to be set
    // before the view model is asked for.
    GetViewModel();
}

std::shared_ptr<ChestGemUIViewModel> ChestGemRouter::CreateViewModel() {
    return std::make_shared<ChestGemUIViewModel>(_chestContext->container());
}

void ChestGemRouter::BeforeAttach() {
    PageEventTrackingRouter::BeforeAttach();
    if (ChestGemUIView* view = GetView().Get())
        view->SetChestMusicPlayer(_chestContext->chestMusicPlayer());
    // The router owns this subscription, so a strong pointer in it would keep the router alive.
    // shared_from_this needs an owning shared_ptr, which is why this cannot move to the
    // constructor.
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
    // Take(1) ends the stream with the first dismissal, so a later one cannot give a second
    // result.
    return GetViewModel()->DismissEvent().Take(1);
}

void ChestGemRouter::Dismiss(const OptionalRewards& rewards) {
    std::shared_ptr<ChestGemUIViewModel> model = GetViewModel();
    if (ChestGemUIView* view = _view.Get()) view->Close(false).Subscribe();
    // The callback holds the model, so the event can still be sent if the router lets go of it
    // first.
    compositeDisposable().Add(Rx::Return(rewards).ObserveOnMainThread().Subscribe(
        [model](const OptionalRewards& value) { model->LaunchDismissEvent(value); }));
}

}  // namespace Mirelo::ChestScene
