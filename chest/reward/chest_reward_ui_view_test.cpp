// The reward reveal: the cards in the order of the rewards with the chest's
// remaining-count badge, one card per accepted tap, the parts bar of a
// building card, and the array handed back once the last card is passed.
#include "chest/reward/chest_reward_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/chest_test_fixture.h"
#include "chest/reward/chest.h"
#include "chest/reward/reward_card_big.h"
#include "chest/services/building_reward_item_data.h"
#include "chest/services/diary_reward_item_data.h"
#include "chest/services/gem_reward_item_data.h"
#include "platform/engine/game_object.h"
#include "ui/text/zt_text.h"
#include "ui/widgets/building_progressbar.h"

namespace Mirelo::ChestScene {
namespace {

// A part counts as new when none were held before, so Part(1, 0, 4, 1) is new and Part(4, 2, 5, 3)
// is not.
std::shared_ptr<IRewardItemData> Part(int gid, int oldCount, int maxCount, int count) {
    return std::make_shared<BuildingRewardItemData>(gid, oldCount, maxCount, oldCount == 0, count,
                                                    nullptr);
}
std::shared_ptr<IRewardItemData> Page(int pageGid) {
    return std::make_shared<DiaryRewardItemData>(1, pageGid, 3, nullptr);
}
std::shared_ptr<IRewardItemData> Gems(int amount) {
    return std::make_shared<GemRewardItemData>(amount);
}

// What the screen should show for one reward. `left` is compared only when `badge` is true.
struct Card {
    RewardItemType kind;
    bool badge;
    std::string left;  // the badge's text when shown
};

// One parameter set. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct RevealCase {
    const char* name;
    RewardItems rewards;
    std::vector<Card> cards;
};

// Brings the scene to a running reveal and records what its router returns.
struct ChestRevealTest : Testing::ChestFixture {
    // The outer optional tells whether the stream has emitted at all, the inner one is the
    // router's own result.
    std::optional<std::optional<RewardItems>> revealed;
    Rx::Disposable reveal;

    // The subscription's callback writes to this fixture, so it is ended before the members and
    // the base fixture go away.
    ~ChestRevealTest() override { reveal.Dispose(); }

    // As the home tutorial does: the scene without its key screen, then the
    // reveal routed directly.
    ChestRewardUIView& StartReveal(RewardItems rewards) {
        OpenChestScene(false);
        // The chest's key screen has to be there before its router can be dismissed.
        EXPECT_TRUE(RunUntil([this] { return KeyScreen() != nullptr; }));
        Current<ChestRouter>()->Dismiss(ChestRouter::LeaveReason::LeaveAndDoNothing);
        // Gives the dismissed screen time to leave before the reveal is routed.
        Run(1);
        reveal = root->ToChestReward(IslandPreviewItemData(1, {}), std::move(rewards))
                     .Subscribe([this](const std::optional<RewardItems>& r) { revealed = r; });
        // The view can be fetched only once the reveal's router is the current one.
        EXPECT_TRUE(RunUntil([this] { return Current<ChestRewardRouter>() != nullptr; }));
        return *Current<ChestRewardRouter>()->GetView().Get();
    }

    static bool Active(const Engine::Component* c) {
        // Takes the parents into account: a card that is on but sits under a hidden parent counts
        // as hidden.
        return c && c->gameObject().activeInHierarchy();
    }
    static std::optional<RewardItemType> ShownCard(const ChestRewardUIView& view) {
        std::optional<RewardItemType> shown;
        // If more than one card were active, the later check would win: diary over gem over
        // building.
        if (Active(view.rewardCardBuilding.Get())) shown = RewardItemType::BuildingPart;
        if (Active(view.rewardCardGem.Get())) shown = RewardItemType::Gem;
        if (Active(view.rewardCardDiary.Get())) shown = RewardItemType::Diary;
        return shown;
    }
    // The arguments of the last text asked for `key`.
    Json::Value TextArguments(const std::string& key) {
        // Each match overwrites the one before, so the last call remains. Without any match the
        // value stays as constructed.
        Json::Value args;
        for (const auto& call : bridge->CallsTo("getText"))
            if (call.args.size() > 1 && call.args[0].Get<std::string>() == key)
                args = Json::Parse(call.args[1].Get<std::string>());
        return args;
    }
};

class ChestRevealOrderTest : public ChestRevealTest,
                             public ::testing::WithParamInterface<RevealCase> {};

TEST_P(ChestRevealOrderTest, OneCardPerTapInTheOrderGivenThenTheSameArrayBack) {
    const RevealCase& c = GetParam();
    ChestRewardUIView& view = StartReveal(c.rewards);
    // The closing router may destroy the view, so the final check goes through this reference and
    // not through `view`.
    const Engine::Ref<ChestRewardUIView> viewRef = &view;
    ASSERT_FALSE(ShownCard(view)) << "no card before the chest has opened";
    for (size_t i = 0; i < c.cards.size(); ++i) {
        // The first card needs no tap, because the opened chest asks for it.
        if (i > 0) TapScreen();
        // The index moves as soon as the model accepts the tap, ahead of the card itself.
        ASSERT_TRUE(
            RunUntil([&] { return view.viewModel->presentingIndex() == static_cast<int>(i); }, 1))
            << i;
        Run(kFrame);  // the card shows on the main-thread hop
        EXPECT_EQ(ShownCard(view), c.cards[i].kind) << i;
        Chest* chest = view.chest.Get();
        EXPECT_EQ(chest->EnableRemainCount(), c.cards[i].badge) << i;
        if (c.cards[i].badge) {
            EXPECT_EQ(chest->textRemainCount->text(), c.cards[i].left) << i;
        }
        const bool diary = c.cards[i].kind == RewardItemType::Diary;
        EXPECT_EQ(Active(view.textRewardDiaryTitle.Get()), diary) << i;
        EXPECT_EQ(Active(view.textRewardTitle.Get()), !diary) << i;
        EXPECT_EQ(Active(view.progressbar.Get()), c.cards[i].kind == RewardItemType::BuildingPart);
        // Longer than the 0.3 s throttle, so the next tap is accepted. It also shows that a card
        // left alone does not end the reveal.
        Run(0.4);
        EXPECT_FALSE(revealed.has_value());
    }
    // Goes past the last card. In the case without rewards the opened chest ends the reveal by
    // itself.
    TapScreen();
    ASSERT_TRUE(RunUntil([this] { return revealed.has_value(); }, 2));
    ASSERT_TRUE(revealed->has_value());
    EXPECT_EQ(**revealed, c.rewards);
    // Closing the reveal hides its screen, or the router's detach destroys it.
    EXPECT_FALSE(viewRef.Get() && viewRef.Get()->gameObject().activeSelf());
}

// In the first case the badge counts 3, 2, 1, 0 over four rewards and stays on for the page and
// the gems, since a building part came first. With pages only it is never switched on. The empty
// case expects an empty list back, not a missing one.
INSTANTIATE_TEST_SUITE_P(Cases, ChestRevealOrderTest,
                         ::testing::Values(RevealCase{"PartsPageAndGems",
                                                      {Part(1, 2, 5, 3), Part(2, 0, 4, 1), Page(11),
                                                       Gems(7)},
                                                      {{RewardItemType::BuildingPart, true, "3"},
                                                       {RewardItemType::BuildingPart, true, "2"},
                                                       {RewardItemType::Diary, true, "1"},
                                                       {RewardItemType::Gem, true, "0"}}},
                                           RevealCase{"PagesOnlyShowNoBadge",
                                                      {Page(11), Page(12)},
                                                      {{RewardItemType::Diary, false, ""},
                                                       {RewardItemType::Diary, false, ""}}},
                                           RevealCase{"NothingEndsOnceTheChestIsOpen", {}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestRevealTest, TwoQuickTapsAdvanceOneCard) {
    ChestRewardUIView& view = StartReveal({Part(1, 0, 4, 1), Gems(2), Page(11)});
    ASSERT_TRUE(RunUntil([&] { return ShownCard(view) == RewardItemType::BuildingPart; }, 2));
    // Waits past the throttle time, so that only the two taps below compete with each other.
    Run(0.4);
    // No time passes between the two taps, so the second falls inside the first one's 0.3 s
    // window.
    TapScreen();
    TapScreen();
    Run(0.5);
    EXPECT_EQ(ShownCard(view), RewardItemType::Gem);
    // Three rewards with the second on show: 3 - 1 - 1 = 1 left. Had both taps counted, the page
    // would be on show with 0 left.
    EXPECT_EQ(view.chest->textRemainCount->text(), "1");
}

TEST_F(ChestRevealTest, ABuildingCardFillsItsBarFromThePartsHeldAndNamesTheBuilding) {
    ChestRewardUIView& view = StartReveal({Part(4, 2, 5, 3)});
    ASSERT_TRUE(RunUntil([&] { return ShownCard(view) == RewardItemType::BuildingPart; }, 2));
    BuildingProgressbar* bar = view.progressbar.Get();
    // Still the number of parts held, as the bar fills only after the card's animation has
    // reported.
    EXPECT_FLOAT_EQ(bar->currentValue(), 2);
    int reachedMax = 0;
    // Subscribed before the bar moves, so the single arrival at the maximum is not missed.
    Rx::Disposable counting =
        bar->PercentageDidReachMax().Subscribe([&](Rx::Unit) { ++reachedMax; });
    Run(1.5);
    // 2 held plus 3 won makes 5, which is also the maximum, hence exactly one report.
    EXPECT_FLOAT_EQ(bar->currentValue(), 5);
    EXPECT_EQ(reachedMax, 1);
    EXPECT_EQ(view.textRewardTitle->text(), "text:chest_open_note");
    // The building's name is localized before it goes in as the first argument; the second is the
    // 3 parts won, not the new total of 5.
    EXPECT_EQ(TextArguments("chest_open_note"), Json::Parse(R"(["text:building_4_name", 3])"));
    // Two parts were held already, so the card is not marked as new.
    EXPECT_FALSE(view.rewardCardBuilding->tempIsNew());
    // The callback refers to the local counter, so it must end before the test returns.
    counting.Dispose();
}

}  // namespace
}  // namespace Mirelo::ChestScene
