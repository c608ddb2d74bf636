/*
 * Drives the reveal screen from events. SetData prepares the hidden cards and the model, Open
 * starts the chest, and the chest's own event then unlocks the model and asks for the first card.
 * From there taps go to the model, and the model's streams come back to PresentReward, the badge
 * and ClearCard. Start makes these subscriptions once and ties them to the view's lifetime, while
 * the touch input behind them is connected only between OnEnable and OnDisable. SetViewModel must
 * come before Start and SetData.
 */
#include "chest/reward/chest_reward_ui_view.h"

#include <exception>

#include "chest/music/chest_music_player.h"
#include "chest/reward/chest.h"
#include "chest/reward/chest_reward_ui_component_state.h"
#include "chest/reward/reward_card_big.h"
#include "chest/services/building_reward_item_data.h"
#include "chest/services/diary_reward_item_data.h"
#include "core/audio/audio_bundle_manager.h"
#include "core/audio/chest_reward_audio_sets.h"
#include "core/audio/game_audio_player.h"
#include "core/audio/general_audio_sets.h"
#include "core/container/di_container.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/input/touch.h"
#include "platform/rx/add_to.h"
#include "platform/rx/scheduler.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"
#include "ui/theme/island_color_option.h"
#include "ui/widgets/building_progressbar.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::ChestScene {

namespace {

constexpr const char* kPrefix = "[ChestRewardUIView] ";

// For texts, which take an engine colour. The progress bar takes the theme colour unconverted.
Engine::Color General(const char* type, const char* option) {
    return Widgets::ToColor(Colors::GetGeneralColor(type, option));
}

// Switches the component's whole game object, and skips a reference that is unset or whose object
// is gone.
template <class C>
void Show(const Engine::Ref<C>& component, bool visible) {
    if (C* c = component.Get()) c->gameObject().SetActive(visible);
}

}  // namespace

void ChestRewardUIView::SetViewModel(std::shared_ptr<ChestRewardUIViewModel> model) {
    // The container is taken from the model before the pointer is moved into the base class. A
    // null model leaves the earlier container in place.
    if (model) SetContainer(&model->container());
    TavrinUIView::SetViewModel(std::move(model));
}

// Falls back to the key itself when there is no model or no localization manager, or when the
// lookup throws, so a caller always has something to show.
std::string ChestRewardUIView::Text(const std::string& key) {
    try {
        if (viewModel)
            if (auto* texts = viewModel->container().GetObject<LocalizationManager>())
                return texts->GetLocalizedString(key);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no texts");
    }
    return key;
}

// Same fallback as Text(): the bare key comes back and the arguments are dropped.
std::string ChestRewardUIView::TextWithArguments(const std::string& key,
                                                 const std::vector<Json::Value>& args) {
    try {
        if (viewModel)
            if (auto* texts = viewModel->container().GetObject<LocalizationManager>())
                return texts->GetLocalizedStringWithArguments(key, args);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no texts");
    }
    return key;
}

void ChestRewardUIView::PlaySound(Sound sound) {
    if (!viewModel) return;
    try {
        auto* bundles = viewModel->container().GetObject<AudioBundleManager>();
        GameAudioPlayer* player = GameAudioPlayer::instance();
        if (!bundles || !player) return;
        // The tap sound comes from the general set; the other sounds need the chest reward set,
        // which may be absent on its own.
        if (sound == Sound::TapBtn) {
            if (const GeneralAudioSets* sets = bundles->generalAudioSets())
                player->PlaySoundEffect(sets->TapBtn());
            return;
        }
        const ChestRewardAudioSets* sets = bundles->chestRewardAudioSets();
        if (!sets) return;
        // Arrow is the last branch, so a Sound added to the enum without a case here would play
        // the arrow.
        player->PlaySoundEffect(sound == Sound::OpenChest        ? sets->OpenChest()
                                : sound == Sound::ComponentFlash ? sets->ComponentFlash()
                                                                 : sets->Arrow());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no sound");
    }
}

void ChestRewardUIView::SetData(const IslandPreviewItemData& islandData, RewardItems rewards,
                                ChestMusicPlayer* chestMusicPlayer) {
    _chestMusicPlayer = chestMusicPlayer;
    if (chestMusicPlayer)
        chestMusicPlayer->SetPurposeOpenUIType(
            ChestMusicPlayer::ChestOpenUIType::ChestRewardUIView);
    // While the state is Opening the model ignores NextCard, so early taps cannot skip a card.
    if (viewModel) viewModel->viewState = ChestRewardUIViewModel::ViewState::Opening;
    Show(rewardCardBuilding, false);
    Show(rewardCardGem, false);
    Show(rewardCardDiary, false);
    Show(textRewardTitle, false);
    Show(textRewardDiaryTitle, false);
    Show(progressbar, false);
    if (Chest* c = chest.Get()) c->SetEnableRemainCount(false);
    // The island's name is localized first and then inserted into the chest_name text.
    if (ZtText* name = textChestName.Get())
        name->SetText(
            TextWithArguments("chest_name", {Json::Value(Text(islandData.GetNameKey()))}));
    // Puts the model back before its first card; nothing is shown until the chest reports that it
    // is open.
    if (viewModel) viewModel->SetRewards(std::move(rewards));
}

Rx::Observable<int> ChestRewardUIView::Open(bool needAnimation) {
    Engine::Ref<ChestRewardUIView> self(*this);
    // The chest starts only when the base class's open stream emits. The view may be destroyed by
    // then, hence the checked reference instead of this.
    return TavrinUIView::Open(needAnimation).Do([self](int) {
        if (!self) return;
        if (Chest* c = self->chest.Get()) c->Open();
        self->PlaySound(Sound::OpenChest);
    });
}

Rx::Observable<int> ChestRewardUIView::Close(bool needAnimation) {
    // The purpose is cleared only if nobody has claimed it for the result screen yet; clearing it
    // then would undo the next screen's choice.
    ChestMusicPlayer* music = _chestMusicPlayer.Get();
    if (music &&
        music->PurposeOpenUIType() != ChestMusicPlayer::ChestOpenUIType::ChestRwardResultUIView)
        music->SetPurposeOpenUIType(ChestMusicPlayer::ChestOpenUIType::None);
    return TavrinUIView::Close(needAnimation);
}

void ChestRewardUIView::UpdateUI() {
    if (BuildingProgressbar* bar = progressbar.Get()) {
        bar->SetProgressbarColors(Colors::GetGeneralColor("black_alpha", "300"),
                                  Colors::GetGeneralColor("primary_blue", "400"),
                                  Colors::GetGeneralColor("secondary_gray", "200"));
        bar->SetBorderColor(Colors::GetGeneralColor("secondary_gray", "100"));
        bar->SetArrowColor(Colors::GetGeneralColor("secondary_gray", "300"),
                           Colors::GetGeneralColor("primary_blue", "700"));
    }
    if (ZtText* name = textChestName.Get()) name->SetColor(General("white_alpha", "900"));
    if (Chest* c = chest.Get()) c->SetTextColor(General("primary_blue", "500"));
    if (ZtText* title = textRewardTitle.Get()) title->SetColor(General("white_alpha", "1000"));
    if (ZtText* title = textRewardDiaryTitle.Get()) title->SetColor(General("white_alpha", "1000"));
}

// Shows one reward: picks the card, fills it, then starts the card animation and after it the bar.
// A null reward leaves the screen as it was.
void ChestRewardUIView::PresentReward(const std::shared_ptr<IRewardItemData>& reward) {
    if (!reward) return;
    const RewardItemType type = reward->type();
    // All three cards are set each time, which also hides the card of the previous reward.
    Show(rewardCardBuilding, type == RewardItemType::BuildingPart);
    Show(rewardCardGem, type == RewardItemType::Gem);
    Show(rewardCardDiary, type == RewardItemType::Diary);
    Show(textRewardTitle, type != RewardItemType::Diary);
    Show(textRewardDiaryTitle, type == RewardItemType::Diary);
    Show(progressbar, type == RewardItemType::BuildingPart);
    BuildingProgressbar* bar = progressbar.Get();
    switch (type) {
        case RewardItemType::BuildingPart: {
            // The cast is unchecked and relies on type() matching the concrete class. The same
            // holds for the diary case.
            const auto& part = static_cast<const BuildingRewardItemData&>(*reward);
            // Nothing in this method turns the badge off again, so it stays for the gem and diary
            // cards that follow a building part. A chest without parts never gets it here.
            if (Chest* c = chest.Get()) c->SetEnableRemainCount(true);
            if (bar) {
                // The bar starts at the parts held and aims at held plus won. With oldCount 2,
                // count 3 and maxCount 5 it starts at 2 and its target is 5. The movement itself
                // begins further down.
                bar->Init(static_cast<float>(part.oldCount), static_cast<float>(part.maxCount));
                bar->SetAnimateTarget(static_cast<float>(part.oldCount + part.count()),
                                      static_cast<float>(part.maxCount));
            }
            if (RewardCardBig* card = rewardCardBuilding.Get()) {
                // The background follows the user's current island, not the island given to
                // SetData.
                const int island = viewModel ? viewModel->CurrentIslandId() : 0;
                card->SetBackgroundColor(Widgets::ToColor(
                    Colors::GetIslandColor(island, IslandColorOption::Collection)));
                card->SetCard(part.icon, part.isNew());
            }
            if (ZtText* title = textRewardTitle.Get())
                title->SetText(TextWithArguments(
                    "chest_open_note",
                    {Json::Value(Text(part.GetNameKey())), Json::Value(part.count())}));
            _presentingCard = rewardCardBuilding;
            break;
        }
        case RewardItemType::Gem:
            // Gems are never marked as new, diary pages are always marked, and a building part
            // decides for itself.
            if (RewardCardBig* card = rewardCardGem.Get()) card->SetCard(imageGem, false);
            if (ZtText* title = textRewardTitle.Get())
                title->SetText(TextWithArguments("dialog_review_complete_content",
                                                 {Json::Value(reward->count())}));
            _presentingCard = rewardCardGem;
            break;
        case RewardItemType::Diary: {
            const auto& page = static_cast<const DiaryRewardItemData&>(*reward);
            if (RewardCardBig* card = rewardCardDiary.Get()) card->SetCard(page.icon, true);
            // Two lines: the sentence with the character's name, then the page's title.
            if (ZtText* title = textRewardDiaryTitle.Get())
                title->SetText(TextWithArguments("chest_open_diary",
                                                 {Json::Value(Text(page.GetCharacterNameKey()))}) +
                               "\n" + Text(page.GetDiaryPageTitleKey()));
            _presentingCard = rewardCardDiary;
            break;
        }
    }
    if (Chest* c = chest.Get()) c->NextCard();
    Engine::Ref<BuildingProgressbar> barRef = progressbar;
    const int nextCard = ChestRewardUIComponentState::NextCard->rawValue();
    // Without an animator the stream emits at once, so the bar still gets its call.
    Rx::Observable<int> played = animator ? animator->Play(nextCard) : Rx::Return(nextCard);
    Engine::Ref<ChestRewardUIView> self(*this);
    Rx::AddTo(played.Take(1).Subscribe([self, barRef](int) {
        BuildingProgressbar* b = barRef.Get();
        // Runs for each kind of card, not just building parts. Both references are checked, as the
        // view or the bar may be gone once the animation reports.
        if (self && b) Rx::AddTo(b->AnimateIfNeeded().Subscribe(), *self);
    }),
              *this);
}

// Clears all three cards, not only the one on show, because earlier rewards may have filled the
// others.
void ChestRewardUIView::ClearCard() {
    for (const Engine::Ref<RewardCardBig>& card :
         {rewardCardBuilding, rewardCardGem, rewardCardDiary})
        if (RewardCardBig* c = card.Get()) c->Clear();
}

// Null before the first reward, and also when the card's object no longer exists.
RewardCardBig* ChestRewardUIView::presentingCard() const {
    return _presentingCard.Get();
}

void ChestRewardUIView::OnChestDidOpen() {
    if (!viewModel) return;
    // Must be set before NextCard, which does nothing in any other state. With no rewards that
    // call reports the end straight away.
    viewModel->viewState = ChestRewardUIViewModel::ViewState::Opened;
    viewModel->NextCard();
}

void ChestRewardUIView::Start() {
    // Without a model nothing is subscribed, and the view then reacts to neither taps nor rewards.
    if (!viewModel) return;
    std::shared_ptr<ChestRewardUIViewModel> model = viewModel;
    Engine::Ref<ChestRewardUIView> self(*this);
    Rx::AddTo(model->RewardWillPresent().ObserveOnMainThread().Subscribe(
                  [self](const std::shared_ptr<IRewardItemData>& reward) {
                      if (!self) return;
                      self->PresentReward(reward);
                      Rx::AddTo(
                          Rx::Timer(kFlashDelaySeconds, Rx::Scheduler::MainThreadIgnoreTimeScale())
                              .Subscribe([self](int64_t) {
                                  if (!self) return;
                                  // The card is looked up when the timer fires, not when it is
                                  // started. The sound plays even if no card is found.
                                  if (RewardCardBig* card = self->presentingCard())
                                      card->TryPlayParticle();
                                  self->PlaySound(Sound::ComponentFlash);
                              }),
                          *self);
                  }),
              *this);
    // This subscription is what moves the model to Opened; without a chest, taps would never bring
    // up a card.
    if (Chest* c = chest.Get()) {
        Rx::AddTo(c->ChestDidOpen().ObserveOnMainThread().Subscribe([self](Rx::Unit) {
            if (self) self->OnChestDidOpen();
        }),
                  *this);
    }
    Rx::AddTo(FingerDidTap()
                  .ThrottleFirst(kTapThrottleSeconds, Rx::Scheduler::MainThread())
                  .ObserveOnMainThread()
                  .Subscribe([self, model](Rx::Unit) {
                      model->NextCard();
                      if (self) self->PlaySound(Sound::TapBtn);
                  }),
              *this);
    // The router listens to the same event to close the screen, so this handler only tidies the
    // cards.
    Rx::AddTo(
        model->AllRewardsDidPresent().ObserveOnMainThread().Subscribe([self](const RewardItems&) {
            if (self) self->ClearCard();
        }),
        *this);
    Rx::AddTo(model->rewardsLeft().ObserveOnMainThread().Subscribe([self](int left) {
        if (!self) return;
        // The number is written even while the badge is hidden.
        if (Chest* c = self->chest.Get()) c->SetRemainCount(left);
    }),
              *this);
    if (BuildingProgressbar* bar = progressbar.Get()) {
        Rx::AddTo(bar->PercentageDidReachMax().ObserveOnMainThread().Subscribe([self](Rx::Unit) {
            if (self) self->PlaySound(Sound::Arrow);
        }),
                  *this);
    }
}

void ChestRewardUIView::OnEnable() {
    try {
        Engine::Ref<ChestRewardUIView> self(*this);
        // Taps pass through the view's own subject, so what Start subscribed keeps working when
        // the view is disabled and enabled again.
        _tapSubscription =
            Input::Touch::Current().OnFingerTap.Subscribe([self](const Input::Finger&) {
                if (self) self->_fingerDidTapSubject.OnNext(Rx::Unit{});
            });
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "no touches");
    }
}

void ChestRewardUIView::OnDisable() {
    // Ends the touch subscription, so a disabled view passes on no taps.
    _tapSubscription.Reset();
}

}  // namespace Mirelo::ChestScene
