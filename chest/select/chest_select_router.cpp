/*
 * Runs the island select screen from attach to result. The router hands the islands to the view,
 * the view turns them into sprites for the strip and tracks the chosen index, and the open button
 * sends that index's island through the view model's OpenChest. A result then travels in two hops:
 * the view model's leave event reaches the router's Dismiss, which closes the view and afterwards
 * fires the dismiss event that Execute returned. The subscription made in BeforeAttach joins the
 * two hops; without it a leave would close nothing.
 */
#include "chest/select/chest_select_router.h"

#include <exception>
#include <string>

#include "chest/music/chest_music_player.h"
#include "chest/scene/chest_open_error_dialog.h"
#include "chest/scene/chest_router_context_of.h"
#include "chest/select/chest_select_carousel.h"
#include "chest/services/chest_manager.h"
#include "core/container/di_container.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/save_system/user_save_data.h"
#include "host_link/bridge/bridge_holder.h"
#include "host_link/dialogs/dialog.h"
#include "host_link/dialogs/dialog_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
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
constexpr const char* kPrefix = "[ChestSelectUIViewModel] ";

// The container's bus; null without one (the shared bus is used then).
Events::EventStore* EventStoreOf(DIContainer& container) {
    try {
        // GetObject may throw; the error is logged and swallowed here, so a click without a bus
        // still goes on to open the chest.
        return container.GetObject<Events::EventStore>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no event bus");
    }
    return nullptr;
}
}  // namespace

// ---- view model

ChestSelectUIViewModel::ChestSelectUIViewModel(DIContainer& container)
    : _container(container),
      _lazyChestManager(container),
      _lazySyncManager(container),
      _lazyDialogManager(container),
      _lazyUserManager(container),
      _lazyLocalizationManager(container),
      _lazyBridgeHolder(container) {}

void ChestSelectUIViewModel::SetLoadingView(bool enable) {
    if (Bridge::BridgeHolder* holder = _lazyBridgeHolder.Value())
        holder->host().SetLoadingViewEnable(enable);
}

// Chains the syncs and the opening into one observable. The loading view goes up when this is
// called, not when the result is subscribed to, so a caller has to subscribe for it to come down
// again. The stages capture the manager pointers and not the view model, so those managers must
// outlive the chain.
Rx::Observable<RewardItems> ChestSelectUIViewModel::OpenChest(int islandId) {
    SetLoadingView(true);
    SyncManager* sync = _lazySyncManager.Value();
    ChestManager* chest = _lazyChestManager.Value();
    UserManager* user = _lazyUserManager.Value();
    Bridge::BridgeHolder* holder = _lazyBridgeHolder.Value();
    // Also when the screen goes while the opening runs.
    auto off = [holder] {
        if (holder) holder->host().SetLoadingViewEnable(false);
    };
    return sync->SyncNativeData(true, false, kNativeSyncTimeout, kNativeSyncAttempts)
        .ObserveOnMainThread()
        .SelectMany([sync, chest, user, islandId, off](bool synced) -> Rx::Observable<RewardItems> {
            if (!synced) {
                // Empty completes with neither a value nor an error, and the completion handler in
                // Do below does nothing, so the loading view has to be taken down here.
                off();
                return Rx::Empty<RewardItems>();
            }
            return sync->SyncAll()
                .ObserveOnMainThread()
                .SelectMany([chest, islandId](Rx::Unit) { return chest->OpenChest(islandId); })
                .ObserveOnMainThread()
                .SelectMany([sync, user, islandId](const RewardItems& rewards) {
                    // Read on the main thread once the chest is open, then passed by value to the
                    // later stage.
                    const int64_t userId = user->UserId();
                    // The rewards are carried past both re-syncs, so the subscriber gets them only
                    // after the island and user records have been refreshed.
                    return sync->SyncIslandStatus(islandId)
                        .SelectMany([sync, userId](Rx::Unit) {
                            return sync->SyncUserStatus(userId, false, std::nullopt);
                        })
                        .Select([rewards](Rx::Unit) { return rewards; });
                })
                .ObserveOnMainThread();
        })
        .Do([off](const RewardItems&) { off(); }, [off](const Rx::Error&) { off(); }, [] {})
        .DoOnCancel(off);
}

// Starts the leave with the rewards; the screen closes when the router hears the event, not in
// this call.
void ChestSelectUIViewModel::ToChestRewardUIView(int selectIndex, RewardItems rewards) {
    _leaveEvent.OnNext(SelectResult(selectIndex, std::move(rewards), false));
}

void ChestSelectUIViewModel::Leave() {
    _leaveEvent.OnNext(SelectResult(-1, std::nullopt, false));
}

void ChestSelectUIViewModel::HandleOpenError(const Rx::Error& error) {
    Engine::Log::Exception(error, std::string(kPrefix) + "the chest could not be opened");
    // Leaving comes first, so the screen's closing does not wait for the dialog.
    Leave();
    auto dialog = ChestOpenErrorDialog(error, *_lazyLocalizationManager);
    // ChestOpenErrorDialog may give nothing, and then the error is only logged. The dialog's
    // subscription belongs to the view model's compositeDisposable, not to the view that is
    // closing.
    if (dialog) compositeDisposable.Add(_lazyDialogManager->Show(*dialog).Subscribe());
}

// Second hop of a result: called by the router's Dismiss, after the view has closed if there is
// one.
void ChestSelectUIViewModel::LaunchDismissEvent(const SelectResult& result) {
    _dismissEvent.OnNext(result);
}

// Gives null on an exception as well as without a user manager; UpdateIslandInfo reads null as
// nothing left on the island.
std::shared_ptr<const SaveSystem::UserSaveData> ChestSelectUIViewModel::UserStatus() {
    try {
        if (UserManager* users = _lazyUserManager.Value()) return users->UserStatus().Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no user record");
    }
    return nullptr;
}

// Null when the manager cannot be had; the view then shows the text keys themselves.
LocalizationManager* ChestSelectUIViewModel::localization() {
    try {
        return _lazyLocalizationManager.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no texts");
    }
    return nullptr;
}

// ---- view

void ChestSelectUIView::SetViewModel(std::shared_ptr<ChestSelectUIViewModel> model) {
    // The container must be read before the next line, which moves the model away.
    if (model) SetContainer(&model->container());
    TavrinUIView::SetViewModel(std::move(model));
}

std::shared_ptr<Gfx::Sprite> ChestSelectUIView::IslandSprite(const IslandPreviewItemData& island) {
    const std::vector<uint8_t>& bytes = island.screenshot.userScreenshotData;
    // No bytes means no screenshot was saved, which is an ordinary case and is not logged.
    if (bytes.empty()) return island.screenshot.defaultScreenshot;
    try {
        auto texture = Gfx::Texture2D::FromImage(
            bytes, "island_screenshot_" + std::to_string(island.islandId));
        // Saved at kScreenshotSize; a file of another size keeps its own.
        const float w = static_cast<float>(texture->width());
        const float h = static_cast<float>(texture->height());
        // The rect spans the whole texture and the pivot is its middle, so a 400 by 300 file gives
        // Rect(0, 0, 400, 300) and not a crop at kScreenshotSize.
        return std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, w, h),
                                             Engine::Vector2{0.5f, 0.5f}, 100.0f);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[ChestSelectUIView] island " + std::to_string(island.islandId) +
                                   ": the saved screenshot does not decode");
        return island.screenshot.defaultScreenshot;
    }
}

void ChestSelectUIView::SetData(std::vector<IslandPreviewItemData> islands,
                                ChestMusicPlayer* chestMusicPlayer) {
    // An empty list changes nothing: earlier items stay and the music is not started.
    if (islands.empty()) return;
    _chestMusicPlayer = chestMusicPlayer;
    if (chestMusicPlayer) {
        chestMusicPlayer->SetPurposeOpenUIType(
            ChestMusicPlayer::ChestOpenUIType::ChestSelectUIView);
        chestMusicPlayer->StartMusic();
    }
    // Dropped before _items is replaced, so an index from the old strip cannot be applied to the
    // new list.
    _carouselDisposable.Dispose();
    _items = std::move(islands);
    // Matches the start index 0 passed to Setup below.
    _selectedIndex = 0;
    Carousel::SpriteList sprites;
    for (const IslandPreviewItemData& island : _items)
        sprites.push_back(IslandSprite(island));
    ChestSelectCarousel* strip = carousel.Get();
    if (!strip) {
        // Without a strip the first island's texts are still filled in, and it remains the one the
        // button opens.
        UpdateIslandInfo(0);
        return;
    }
    // The callback holds a Ref and tests it, since the strip may report an index after the view
    // has gone.
    Engine::Ref<ChestSelectUIView> self(*this);
    _carouselDisposable =
        strip->Setup(std::move(sprites), 0).ObserveOnMainThread().Subscribe([self](int index) {
            if (self) self->UpdateIslandInfo(index);
        });
    Rx::AddTo(_carouselDisposable, *this);
}

// Fills the texts for one island and makes it the selected one. An index outside the items leaves
// both the texts and the selection as they were.
void ChestSelectUIView::UpdateIslandInfo(int index) {
    if (index < 0 || index >= static_cast<int>(_items.size())) return;
    const IslandPreviewItemData& island = _items[static_cast<size_t>(index)];
    LocalizationManager* texts = viewModel ? viewModel->localization() : nullptr;
    auto text = [texts](const std::string& key) {
        return texts ? texts->GetLocalizedString(key) : key;
    };
    if (ZtText* name = textName.Get()) name->SetText(text(island.GetNameKey()));
    std::shared_ptr<const SaveSystem::UserSaveData> record =
        viewModel ? viewModel->UserStatus() : nullptr;
    // Without a record both flags are false, which leads to the item text below.
    const bool parts = record && record->IsIslandHavingBuildingPartsLeft(island.islandId);
    const bool diaries = record && record->IsIslandHavingDairiesLeft(island.islandId);
    // Diary text needs pages left and no parts left: parts false and diaries true gives the diary
    // key, while both true or both false give the item key. The word is localized first because it
    // goes into the note as an argument.
    const std::string kind =
        text(!parts && diaries ? "island_collection_diary_gem" : "island_collection_item_gem");
    if (ZtText* description = textDescription.Get())
        description->SetText(texts ? texts->GetLocalizedStringWithArguments(
                                         "island_collection_note", {Json::Value(kind)})
                                   : std::string("island_collection_note"));
    // OpenSelectedChest reads this index, so it has to move together with the texts for the shown
    // island to be the opened one.
    _selectedIndex = index;
}

void ChestSelectUIView::UpdateUI() {
    if (UiKit::RectTransform* rect = root.Get()) {
        // Anchors at opposite corners with a zero size delta make the root fill its parent at any
        // screen size.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    const Engine::Color label = Widgets::ToColor(Colors::GetGeneralColor("black_alpha", "600"));
    if (ZtTextButton* open = btnOpen.Get()) {
        open->SetBackgroundColor(Widgets::ToColor(Colors::LightTheme().ButtonReward()));
        open->SetTextColor(label);
        open->SetButtonColor(label);
    }
    const Engine::Color white = Widgets::ToColor(Colors::GetGeneralColor("white_alpha", "1000"));
    if (ZtText* name = textName.Get()) name->SetColor(white);
    if (ZtText* description = textDescription.Get()) description->SetColor(white);
}

void ChestSelectUIView::OpenSelectedChest() {
    // Also covers an empty list: index 0 is not below size 0.
    if (!viewModel || _selectedIndex < 0 || _selectedIndex >= static_cast<int>(_items.size()))
        return;
    const int islandId = _items[_selectedIndex].islandId;
    // Copied because the strip may move while the opening runs; the result must name the island
    // that was clicked.
    const int index = _selectedIndex;
    // Logged before the opening starts, so clicks whose opening fails are counted too.
    Events::AnalyticsEventExtension::Log("component_action",
                                         {{"type", "btn"},
                                          {"user_action", "click"},
                                          {"app_action", "chest_open"},
                                          {"location", "chest_" + std::to_string(islandId)}},
                                         EventStoreOf(viewModel->container()));
    std::shared_ptr<ChestSelectUIViewModel> model = viewModel;
    // Catch handles the error and turns it into an empty end, so Subscribe sees rewards or
    // nothing. The chain is tied to the view; if the view goes first, the cancel handler in
    // OpenChest takes the loading view down. An empty reward list does not leave the screen.
    Rx::AddTo(model->OpenChest(islandId)
                  .Catch([model](const Rx::Error& error) {
                      model->HandleOpenError(error);
                      return Rx::Empty<RewardItems>();
                  })
                  .Subscribe([model, index](const RewardItems& rewards) {
                      if (!rewards.empty()) model->ToChestRewardUIView(index, rewards);
                  }),
              *this);
}

void ChestSelectUIView::Start() {
    ZtTextButton* button = btnOpen.Get();
    if (!button) return;
    Engine::Ref<ChestSelectUIView> self(*this);
    // ThrottleFirst passes the first tap and drops those that follow within the window, so a quick
    // double tap starts one opening.
    Rx::AddTo(
        button->ButtonDidClick()
            .ThrottleFirst(ZtButtonBase::kButtonThrottleInSeconds, Rx::Scheduler::MainThread())
            .ObserveOnMainThread()
            .Subscribe([self](Rx::Unit) {
                if (self) self->OpenSelectedChest();
            }),
        *this);
}

// ---- router

ChestSelectRouter::ChestSelectRouter(std::vector<IslandPreviewItemData> islands,
                                     std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PageEventTrackingRouter(context),
      _islandPreviewItemData(std::move(islands)),
      _chestContext(ChestContextOf(context)) {
    GetViewModel();
}

// Reads _chestContext, so it must not run before the constructor's member list has set it.
std::shared_ptr<ChestSelectUIViewModel> ChestSelectRouter::CreateViewModel() {
    return std::make_shared<ChestSelectUIViewModel>(_chestContext->container());
}

// Gives the view a copy of the islands and links the leave event to Dismiss.
void ChestSelectRouter::BeforeAttach() {
    PageEventTrackingRouter::BeforeAttach();
    if (ChestSelectUIView* view = GetView().Get())
        view->SetData(_islandPreviewItemData, _chestContext->chestMusicPlayer());
    // The subscription is stored in the router's own compositeDisposable, so a shared pointer in
    // the lambda would keep the router alive through itself. shared_from_this needs a shared
    // owner, which is why this cannot be done in the constructor.
    std::weak_ptr<ChestSelectRouter> weak =
        std::static_pointer_cast<ChestSelectRouter>(shared_from_this());
    compositeDisposable().Add(GetViewModel()->LeaveEvent().ObserveOnMainThread().Subscribe(
        [weak](const SelectResult& result) {
            if (auto self = weak.lock()) self->Dismiss(result);
        }));
}

Rx::Observable<ChestSelectResult> ChestSelectRouter::Execute() {
    if (ChestSelectUIView* view = GetView().Get()) {
        view->transform().SetLocalPosition({0, 0, 0});
        view->transform().SetLocalScale({1, 1, 1});
        compositeDisposable().Add(view->Open(true).Subscribe());
    }
    // A subject does not replay past values, so the caller has to subscribe before Dismiss runs.
    // Take(1) ends the screen's run at the first result.
    return GetViewModel()->DismissEvent().Take(1);
}

// Without a view the result goes out at once; otherwise it waits for the close. The callback holds
// the model and a copy of the result, so it does not need the router.
void ChestSelectRouter::Dismiss(const SelectResult& result) {
    std::shared_ptr<ChestSelectUIViewModel> model = GetViewModel();
    ChestSelectUIView* view = _view.Get();
    if (!view) {
        model->LaunchDismissEvent(result);
        return;
    }
    compositeDisposable().Add(view->Close(true).ObserveOnMainThread().Take(1).Subscribe(
        [model, result](int) { model->LaunchDismissEvent(result); }));
}

}  // namespace Mirelo::ChestScene
