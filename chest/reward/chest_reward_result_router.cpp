/*
 * Carries a list of rewards from the router to the cards on screen and a button click back to
 * whoever opened the summary. BeforeAttach gives the rewards to the view, whose SetData stores
 * them in the view model; the subscription made in Start then passes them to SetRewards. A click
 * goes through the view model's leave subject, which Execute exposes as a single result, and
 * DelayedDetachEvent closes the view afterwards. Services are looked up late, and a failed lookup
 * is logged and costs just the step that needed it.
 */
#include "chest/reward/chest_reward_result_router.h"

#include <exception>

#include "chest/music/chest_music_player.h"
#include "chest/reward/reward_card_small.h"
#include "chest/scene/chest_router_context_of.h"
#include "chest/services/building_reward_item_data.h"
#include "chest/services/chest_manager.h"
#include "chest/services/diary_reward_item_data.h"
#include "core/audio/audio_bundle_manager.h"
#include "core/audio/chest_reward_audio_sets.h"
#include "core/audio/game_audio_player.h"
#include "core/startup/i_scene_manager.h"
#include "core/user/user_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "ui/buttons/zt_button.h"
#include "ui/scenes/mirelo_scene.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/theme/island_color_option.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::ChestScene {

namespace {

constexpr const char* kPrefix = "[ChestRewardResultUIView] ";

Engine::Color General(const char* type, const char* option) {
    return Widgets::ToColor(Colors::GetGeneralColor(type, option));
}

// Turns a lookup that throws into a log entry and a null pointer, so callers must test the result;
// `what` names the feature that is lost.
template <class T>
T* Resolve(Lazy<T>& lazy, const char* what) {
    try {
        return lazy.Value();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + what);
        return nullptr;
    }
}

}  // namespace

// ---- view model

ChestRewardResultUIViewModel::ChestRewardResultUIViewModel(DIContainer& container)
    : _container(container),
      _lazySceneManager(container),
      _lazyChestManager(container),
      _lazyUserManager(container) {}

Rx::Observable<Rx::Unit> ChestRewardResultUIViewModel::SwitchSceneToIsland() {
    ISceneManager* scenes = Resolve(_lazySceneManager, "no scene switching");
    // Empty completes without a value, so a caller may subscribe as usual even when no switch can
    // happen.
    if (!scenes) return Rx::Empty<Rx::Unit>();
    return scenes->SwitchScene(static_cast<int32_t>(MireloScene::Island));
}

void ChestRewardResultUIViewModel::ReleaseRewardData() {
    if (ChestManager* chest = Resolve(_lazyChestManager, "no chest service"))
        chest->ReleaseRewardData();
}

int ChestRewardResultUIViewModel::CurrentIslandId() {
    UserManager* users = Resolve(_lazyUserManager, "no user record");
    // The status is tested first because the island id is read only once a user record is present;
    // 0 then stands for "no island known".
    return users && users->UserStatus().Value() ? users->CurrentIslandId() : 0;
}

// ---- view

void ChestRewardResultUIView::SetViewModel(std::shared_ptr<ChestRewardResultUIViewModel> model) {
    // The container has to be read here, since the move on the next line leaves `model` empty.
    if (model) SetContainer(&model->container());
    TavrinUIView::SetViewModel(std::move(model));
}

void ChestRewardResultUIView::SetData(RewardItems rewards, ChestMusicPlayer* chestMusicPlayer) {
    if (viewModel) viewModel->SetReward(std::move(rewards));
    _chestMusicPlayer = chestMusicPlayer;
    if (chestMusicPlayer)
        chestMusicPlayer->SetPurposeOpenUIType(
            ChestMusicPlayer::ChestOpenUIType::ChestRwardResultUIView);
    // The sound is optional: a missing bundle, set or player skips it, and an exception is logged
    // here so that the music below still moves to its ending.
    try {
        auto* bundles =
            viewModel ? viewModel->container().GetObject<AudioBundleManager>() : nullptr;
        const ChestRewardAudioSets* sets = bundles ? bundles->chestRewardAudioSets() : nullptr;
        GameAudioPlayer* player = sets ? GameAudioPlayer::instance() : nullptr;
        if (player) player->PlaySoundEffect(sets->GetReard());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no reward sound");
    }
    if (chestMusicPlayer) chestMusicPlayer->TriggerMoveToEnding();
}

void ChestRewardResultUIView::SetRewards(const RewardItems& rewards) {
    if (RewardCardGrid* grid = rootCards.Get()) grid->constraintCount = rewards.size() == 4 ? 2 : 3;
    const int island = viewModel ? viewModel->CurrentIslandId() : 0;
    // Walks the slots, not the rewards, so slots left over from a longer list are hidden and
    // rewards beyond the last slot are not shown. With two rewards, slots 0 and 1 are active and
    // the rest are off. A null reward hides its own slot without shifting the later ones.
    for (size_t i = 0; i < cardViews.size(); ++i) {
        RewardCardSmall* card = cardViews[i].Get();
        if (!card) continue;
        const bool shown = i < rewards.size() && rewards[i];
        card->gameObject().SetActive(shown);
        if (!shown) continue;
        const IRewardItemData& reward = *rewards[i];
        switch (reward.type()) {
            case RewardItemType::BuildingPart: {
                // The cast is unchecked and relies on type(): a reward that reports BuildingPart
                // must really be a BuildingRewardItemData. The Diary case makes the same demand of
                // DiaryRewardItemData.
                const auto& part = static_cast<const BuildingRewardItemData&>(reward);
                card->SetBackgroundColor(Widgets::ToColor(
                    Colors::GetIslandColor(island, IslandColorOption::Collection)));
                card->SetCard(RewardItemType::BuildingPart, part.icon, part.count(), part.isNew());
                break;
            }
            case RewardItemType::Gem:
                card->SetBackgroundColor(General("white_alpha", "1000"));
                card->SetCard(RewardItemType::Gem, imageGem, reward.count(), false);
                break;
            case RewardItemType::Diary: {
                const auto& page = static_cast<const DiaryRewardItemData&>(reward);
                card->SetBackgroundColor(General("white_alpha", "1000"));
                // A diary page is passed as one new item whatever its own count says.
                card->SetCard(RewardItemType::Diary, page.icon, 1, true);
                break;
            }
        }
    }
    // Arranging comes last, when the column count and the set of active cards are both final.
    if (RewardCardGrid* grid = rootCards.Get()) grid->Arrange();
}

void ChestRewardResultUIView::ReleaseData() {
    // The cards let go of their contents before the view model is told to release the reward data
    // behind them.
    for (const Engine::Ref<RewardCardSmall>& card : cardViews)
        if (RewardCardSmall* c = card.Get()) c->Clear();
    if (viewModel) viewModel->ReleaseRewardData();
}

Rx::Observable<int> ChestRewardResultUIView::Close(bool needAnimation) {
    ChestMusicPlayer* music = _chestMusicPlayer.Get();
    // SetData claimed the music for this view, and closing gives the claim up. If the purpose has
    // become ChestRewardUIView in the meantime, it is kept, because clearing it would undo that
    // newer claim.
    if (music && music->PurposeOpenUIType() != ChestMusicPlayer::ChestOpenUIType::ChestRewardUIView)
        music->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::None);
    return TavrinUIView::Close(needAnimation);
}

void ChestRewardResultUIView::UpdateUI() {
    if (!viewModel) return;
    LocalizationManager* texts = nullptr;
    try {
        texts = viewModel->container().GetObject<LocalizationManager>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no texts");
    }
    auto text = [texts](const char* key) {
        // Without a localization service the key itself becomes the label, so the buttons are
        // never blank for that reason.
        return texts ? texts->GetLocalizedString(key) : std::string(key);
    };
    const Engine::Color action = Widgets::ToColor(Colors::LightTheme().ButtonAction());
    const Engine::Color white = General("white_alpha", "1000");
    if (ZtTextButton* back = btnBack.Get()) {
        back->SetText(text("common_btn_back"));
        back->SetBackgroundColor(action);
        back->SetTextColor(white);
    }
    if (ZtTextButton* island = btnIsland.Get()) {
        island->SetText(text("common_btn_to_island"));
        island->SetBackgroundColor(action);
        island->SetTextColor(white);
    }
    if (ZtText* congrats = textCongrats.Get()) congrats->SetColor(white);
}

void ChestRewardResultUIView::Start() {
    Engine::Ref<ChestRewardResultUIView> self(*this);
    // Both buttons share this path. The first click passes and others within 0.3 seconds are
    // dropped, so clicks at 0 and 0.1 seconds give one Leave. The throttle ignores the time scale
    // and therefore also works while game time is paused.
    auto wire = [this, self](ZtTextButton* button, ChestRewardResultLeaveReason reason) {
        if (!button) return;
        Rx::AddTo(
            button->ButtonDidClick()
                .ThrottleFirst(kButtonThrottleSeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
                .ObserveOnMainThread()
                .Subscribe([self, reason](Rx::Unit) {
                    if (!self || !self->viewModel) return;
                    // Leave runs its subscribers, which may tear the view down. The local shared
                    // pointer keeps the model alive for the scene switch, and `self` is tested
                    // again before the view is touched.
                    std::shared_ptr<ChestRewardResultUIViewModel> model = self->viewModel;
                    model->Leave(reason);
                    if (self) self->ReleaseData();
                    if (reason == ChestRewardResultLeaveReason::OnClickIsland)
                        model->SwitchSceneToIsland().Subscribe();
                }),
            *this);
    };
    wire(btnBack.Get(), ChestRewardResultLeaveReason::OnClickBack);
    wire(btnIsland.Get(), ChestRewardResultLeaveReason::OnClickIsland);
    // The view model must be set before Start, or no subscription is made and rewards do not reach
    // the cards. The property starts as nullopt, which the handler skips.
    if (viewModel) {
        Rx::AddTo(viewModel->RewardsProperty().ObserveOnMainThread().Subscribe(
                      [self](const std::optional<RewardItems>& rewards) {
                          if (self && rewards) self->SetRewards(*rewards);
                      }),
                  *this);
    }
}

// ---- router

ChestRewardResultRouter::ChestRewardResultRouter(
    RewardItems rewards, std::shared_ptr<Tavrinex::Navigation::IRouterContext> context)
    : PrefabRouter(context), _rewards(std::move(rewards)), _chestContext(ChestContextOf(context)) {
    // Comes after the initializers because CreateViewModel dereferences _chestContext.
    GetViewModel();
}

std::shared_ptr<ChestRewardResultUIViewModel> ChestRewardResultRouter::CreateViewModel() {
    return std::make_shared<ChestRewardResultUIViewModel>(_chestContext->container());
}

void ChestRewardResultRouter::BeforeAttach() {
    if (ChestRewardResultUIView* view = GetView().Get())
        view->SetData(_rewards, _chestContext->chestMusicPlayer());
}

Rx::Observable<ChestRewardResultLeaveReason> ChestRewardResultRouter::Execute() {
    if (ChestRewardResultUIView* view = GetView().Get()) {
        view->transform().SetLocalPosition({0, 0, 0});
        view->transform().SetLocalScale({1, 1, 1});
        // Ties the opening animation's subscription to the router's own disposables.
        compositeDisposable().Add(view->Open(true).Subscribe());
    }
    // The leave subject does not replay, so a Leave sent before the caller subscribes is lost;
    // after the first one the stream completes.
    return GetViewModel()->LeaveEvent().Take(1);
}

Rx::Observable<Rx::Unit> ChestRewardResultRouter::DelayedDetachEvent() {
    // Captures a checked reference to the view instead of the router. Close starts only when
    // someone subscribes, and if the view has gone by then, the detach signal is sent at once.
    Engine::Ref<ChestRewardResultUIView> view = _view;
    return Rx::Return(Rx::Unit{})
        .ObserveOnMainThread()
        .SelectMany([view](Rx::Unit) {
            if (ChestRewardResultUIView* v = view.Get()) return v->Close(true).AsUnitObservable();
            return Rx::Return(Rx::Unit{});
        })
        .Take(1);
}

}  // namespace Mirelo::ChestScene
