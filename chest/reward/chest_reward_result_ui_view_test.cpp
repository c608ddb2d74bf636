// The reward summary: the grid's columns and slots for each number of
// rewards, what each kind of card shows, and the two ways out with the
// island button's scene switch, once per quick double tap.
#include "chest/reward/chest_reward_result_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/chest_test_fixture.h"
#include "chest/reward/reward_card_small.h"
#include "chest/services/building_reward_item_data.h"
#include "chest/services/diary_reward_item_data.h"
#include "chest/services/gem_reward_item_data.h"
#include "core/startup/i_scene_manager.h"
#include "platform/assets/catalog.h"
#include "platform/engine/game_object.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/image.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/theme/colors.h"
#include "ui/theme/island_color_option.h"
#include "ui/widgets/widget_text.h"

namespace Mirelo::ChestScene {
namespace {

// Stands in for real scene loading: it notes each requested scene number and reports success
// immediately, so tests can check both the target and the number of switches.
class RecordingSceneManager : public ISceneManager {
  public:
    Rx::Observable<Rx::Unit> SwitchScene(int32_t scene) override {
        switches.push_back(scene);
        return Rx::Return(Rx::Unit{});
    }
    std::vector<int32_t> switches;
};

// Builds a new 4 by 4 sprite on each call, enough for a card to hold a picture that is not null.
std::shared_ptr<Gfx::Sprite> Icon() {
    auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
    return std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                         Engine::Vector2{0.5f, 0.5f}, 100.0f);
}

// Sets up a chest scene with a recording scene manager and a loaded colour palette, and collects
// in `left` each reason the summary reports.
struct ChestSummaryTest : Testing::ChestFixture {
    std::shared_ptr<RecordingSceneManager> scenes = std::make_shared<RecordingSceneManager>();
    std::vector<ChestRewardResultLeaveReason> left;
    Rx::Disposable summary;

    // Held for the whole test so that the palette stays loaded while the cards read their colours.
    Assets::AssetHandle<Colors> palette;

    ChestSummaryTest() {
        // Registered before StartSummary opens the scene, so the view model's lookup finds the
        // recorder.
        container.Add<ISceneManager>(scenes);
        palette = Assets::LoadAssetAsync<Colors>(std::string(Colors::kAssetKey));
        if (Assets::AssetRef<Colors> colors = palette.WaitForCompletion()) colors->OnEnable();
    }
    ~ChestSummaryTest() override {
        summary.Dispose();
        // The palette instance is shared by the whole process and must not leak into the next
        // test.
        Colors::SetInstance(nullptr);
    }

    // Brings the scene to the summary by the normal route: wait for the key screen, dismiss it,
    // let that settle, then ask the root router for the summary. The returned reference is good
    // only until the summary's router detaches.
    ChestRewardResultUIView& StartSummary(RewardItems rewards) {
        OpenChestScene(false);
        EXPECT_TRUE(RunUntil([this] { return KeyScreen() != nullptr; }));
        Current<ChestRouter>()->Dismiss(ChestRouter::LeaveReason::LeaveAndDoNothing);
        Run(1);
        summary = root->ToChestRewardResult(std::move(rewards))
                      .Subscribe([this](ChestRewardResultLeaveReason r) { left.push_back(r); });
        EXPECT_TRUE(RunUntil([this] { return Current<ChestRewardResultRouter>() != nullptr; }));
        ChestRewardResultUIView& view = *Current<ChestRewardResultRouter>()->GetView().Get();
        // Gives the view time to start and fill its cards before a test looks at them.
        Run(0.5);
        return view;
    }
    static int ActiveSlots(const ChestRewardResultUIView& view) {
        int n = 0;
        for (const auto& card : view.cardViews)
            n += card->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

struct GridCase {
    int rewards;
    int columns;
};

class ChestSummaryGridTest : public ChestSummaryTest,
                             public ::testing::WithParamInterface<GridCase> {};

TEST_P(ChestSummaryGridTest, TwoColumnsForFourRewardsElseThreeAndOneSlotEach) {
    RewardItems rewards;
    for (int i = 0; i < GetParam().rewards; ++i)
        rewards.push_back(std::make_shared<GemRewardItemData>(i + 1));
    ChestRewardResultUIView& view = StartSummary(rewards);
    EXPECT_EQ(view.rootCards->constraintCount, GetParam().columns);
    // The slot count is taken from the view, so the expectation also holds when there are more
    // rewards than slots: the surplus is dropped.
    const int slots = static_cast<int>(view.cardViews.size());
    EXPECT_EQ(ActiveSlots(view), std::min(GetParam().rewards, slots));
    for (int i = 0; i < std::min(GetParam().rewards, slots); ++i)
        EXPECT_EQ(view.cardViews[size_t(i)]->textCount->text(), "x" + std::to_string(i + 1));
}

// 3 and 5 surround the special case of 4, and 8 shows that the rule is "exactly four", not "a
// multiple of four".
INSTANTIATE_TEST_SUITE_P(Counts, ChestSummaryGridTest,
                         ::testing::Values(GridCase{1, 3}, GridCase{2, 3}, GridCase{3, 3},
                                           GridCase{4, 2}, GridCase{5, 3}, GridCase{6, 3},
                                           GridCase{8, 3}));

// Covers a repeated part, a new part, a diary page and gems in one run, in the order of the slots.
TEST_F(ChestSummaryTest, EachKindShowsItsCountBadgeAndBackground) {
    ChestRewardResultUIView& view =
        StartSummary({std::make_shared<BuildingRewardItemData>(2, 1, 5, false, 3, Icon()),
                      std::make_shared<BuildingRewardItemData>(3, 0, 4, true, 1, Icon()),
                      std::make_shared<DiaryRewardItemData>(1, 12, 3, Icon()),
                      std::make_shared<GemRewardItemData>(40)});
    struct Expect {
        bool count;
        std::string text;
        bool isNew;
        bool diaryFrame;
    };
    const Expect expected[] = {{true, "x3", false, false},
                               {true, "x1", true, false},
                               {false, "", true, true},
                               {true, "x40", false, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        RewardCardSmall& card = *view.cardViews[i];
        EXPECT_EQ(card.textCount->gameObject().activeSelf(), expected[i].count) << i;
        // The diary card hides its count, so its text is not compared.
        if (expected[i].count) {
            EXPECT_EQ(card.textCount->text(), expected[i].text) << i;
        }
        EXPECT_EQ(card.rootNew->activeSelf(), expected[i].isNew) << i;
        EXPECT_EQ(card.rootRewardDiary->activeSelf(), expected[i].diaryFrame) << i;
        EXPECT_EQ(card.rootReward->activeSelf(), !expected[i].diaryFrame) << i;
    }
    // Island 1 is the one the view model must report as current under this fixture.
    const Engine::Color island =
        Widgets::ToColor(Colors::GetIslandColor(1, IslandColorOption::Collection));
    const Engine::Color white = Widgets::ToColor(Colors::GetGeneralColor("white_alpha", "1000"));
    // If the two colours were equal, the background checks below could not tell one kind of card
    // from another.
    ASSERT_NE(island, white);
    EXPECT_EQ(view.cardViews[0]->imageBackground->color(), island);
    EXPECT_EQ(view.cardViews[2]->imageBackground->color(), white);
    EXPECT_EQ(view.cardViews[3]->imageBackground->color(), white);
    EXPECT_NE(view.cardViews[2]->imageRewardDiary->sprite(), nullptr);
    // Gems have no icon of their own; the card must show the sprite set on the view.
    EXPECT_EQ(view.cardViews[3]->imageReward->sprite(), view.imageGem);
}

TEST_F(ChestSummaryTest, TheIslandButtonLeavesOnceReleasesTheCardsAndSwitchesToTheIsland) {
    ChestRewardResultUIView& view =
        StartSummary({std::make_shared<BuildingRewardItemData>(2, 1, 5, false, 3, Icon())});
    // `view` is a plain reference and would dangle after the detach, so this checked reference is
    // asked before each later use.
    Engine::Ref<ChestRewardResultUIView> alive(view);
    // Proves that there was a picture to release, so the null sprite later means it was cleared.
    ASSERT_NE(view.cardViews[0]->imageReward->sprite(), nullptr);
    Click(*view.btnIsland);
    Run(0.1);
    // This click falls 0.1 seconds after the first, inside the 0.3 second throttle, and must add
    // neither a second reason nor a second switch.
    if (alive) Click(*view.btnIsland);
    Run(0.1);
    EXPECT_EQ(left, (std::vector{ChestRewardResultLeaveReason::OnClickIsland}));
    EXPECT_EQ(scenes->switches, (std::vector<int32_t>{1}));
    if (alive) {
        EXPECT_EQ(view.cardViews[0]->imageReward->sprite(), nullptr);
    }
    // Long enough for the close animation to end and the router to detach.
    Run(1);
    EXPECT_FALSE(alive) << "the view goes with its router after the close";
}

// The back button shares the handler of the island button, so this checks that the reason alone
// decides whether the scene switches.
TEST_F(ChestSummaryTest, TheBackButtonLeavesWithoutASceneSwitch) {
    ChestRewardResultUIView& view = StartSummary({std::make_shared<GemRewardItemData>(5)});
    Click(*view.btnBack);
    Run(1);
    EXPECT_EQ(left, (std::vector{ChestRewardResultLeaveReason::OnClickBack}));
    EXPECT_TRUE(scenes->switches.empty());
}

}  // namespace
}  // namespace Mirelo::ChestScene
