// The chest island select: the strip's paging taps and throws under real
// touches, the island's texts, the pictures shown, the island chosen being
// the one opened, and the ways the screen leaves without rewards.
#include "chest/select/chest_select_router.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/chest_test_fixture.h"
#include "chest/select/chest_select_carousel.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/ui_system.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::ChestScene {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

// Makes a new sprite on every call, so comparing pointers tells one island's placeholder from any
// other picture.
std::shared_ptr<Gfx::Sprite> Placeholder() {
    auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
    return std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                         Engine::Vector2{0.5f, 0.5f}, 100.0f);
}

// Leaves userScreenshotData empty, so the strip shows the placeholder unless a test fills it in.
IslandPreviewItemData Island(int id) {
    IslandScreenShot shot;
    shot.defaultScreenshot = Placeholder();
    return IslandPreviewItemData(id, shot);
}

// Four gems, no parts and no pages: BuildRewards makes exactly one reward from this, with a count
// of 4.
Json::Value OpenAnswer() {
    Json::Value body = Json::Value::object();
    body["next_chest_with_key_at"] = "2030-01-01T00:00:00Z";
    body["keys_left"] = 0;
    body["water_energy"] = 0;
    body["building_parts"] = Json::Value::array();
    body["diary_pages"] = Json::Value::array();
    body["gem_amount"] = 4;
    return body;
}

struct ChestSelectTest : Testing::ChestFixture {
    std::optional<ChestSelectResult> selected;
    Rx::Disposable select;

    ChestSelectTest() {
        // The UI system and the touch source get the same size, so touch positions given as
        // fractions of kWidth land where the layout expects them.
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        Input::Touch::Current().source().SetScreen({kWidth, kHeight, 480});
    }
    // The subscriber writes to a member of this fixture, so it is cut off before the members are
    // destroyed.
    ~ChestSelectTest() override { select.Dispose(); }

    // As the home tutorial does: the select screen routed directly.
    ChestSelectUIView& StartSelect(std::vector<IslandPreviewItemData> islands) {
        OpenChestScene(false);
        EXPECT_TRUE(RunUntil([this] { return KeyScreen() != nullptr; }));
        // The key screen has to be dismissed first, with the reason that does nothing further,
        // before the select screen is routed from the root.
        Current<ChestRouter>()->Dismiss(ChestRouter::LeaveReason::LeaveAndDoNothing);
        Run(1);
        select =
            root->ToChestSelect(std::move(islands)).Subscribe([this](const ChestSelectResult& r) {
                selected = r;
            });
        EXPECT_TRUE(RunUntil([this] { return Current<ChestSelectRouter>() != nullptr; }));
        ChestSelectUIView& view = *Current<ChestSelectRouter>()->GetView().Get();
        Run(0.5);
        return view;
    }
    // One touch over four frames: a press, two moves and a release, evenly spaced. From 1026 to
    // -2700 each step is -1242, so the points are -216, -1458 and -2700; the whole path takes few
    // frames, which makes it a fast throw.
    void Swipe(float fromX, float toX) {
        Input::InputSource& source = Input::Touch::Current().source();
        source.PushTouch(3, Input::TouchPhase::Began, {fromX, 1000});
        Run(kFrame);
        for (int i = 1; i <= 3; ++i) {
            const float x = fromX + (toX - fromX) * float(i) / 3;
            source.PushTouch(3, i == 3 ? Input::TouchPhase::Ended : Input::TouchPhase::Moved,
                             {x, 1000});
            Run(kFrame);
        }
    }
    void Settle(ChestSelectCarousel& strip) {
        RunUntil([&] { return !strip.IsMoving(); }, 5);
        // The view hears the strip's index through ObserveOnMainThread, so one more frame lets it
        // arrive before the test reads the view.
        Run(kFrame);
    }
    // The arguments of the last text asked for `key`.
    Json::Value TextArguments(const std::string& key) {
        Json::Value args;
        // Later matches overwrite earlier ones, so the last call wins; the arguments come as JSON
        // inside a string. With no match the value stays null.
        for (const auto& call : bridge->CallsTo("getText"))
            if (call.args.size() > 1 && call.args[0].Get<std::string>() == key)
                args = Json::Parse(call.args[1].Get<std::string>());
        return args;
    }
};

// Equal fromX and toX mean a tap, different ones a swipe. toX may lie outside 0 to 1, for a throw
// that ends beyond the screen.
struct StripCase {
    const char* name;
    int islands;
    float fromX;  // fractions of the screen width
    float toX;
    int expected;
};

class ChestSelectStripTest : public ChestSelectTest,
                             public ::testing::WithParamInterface<StripCase> {};

// Checks the strip and the view separately: the strip must rest with the expected item within half
// a unit of the centre, and the view must have been told the same index.
TEST_P(ChestSelectStripTest, SettlesWithOneIslandCentred) {
    const StripCase& c = GetParam();
    std::vector<IslandPreviewItemData> islands;
    for (int i = 1; i <= c.islands; ++i)
        islands.push_back(Island(i));
    ChestSelectUIView& view = StartSelect(islands);
    ChestSelectCarousel& strip = *view.carousel;
    if (c.fromX == c.toX)
        TapScreen({c.fromX * kWidth, 1000});
    else
        Swipe(c.fromX * kWidth, c.toX * kWidth);
    Settle(strip);
    EXPECT_EQ(strip.SelectedIndex(), c.expected);
    EXPECT_NEAR(strip.itemPositions().at(size_t(c.expected)), 0, 0.5);
    EXPECT_EQ(view.selectedIndex(), c.expected);
}

// At a width of 1080 the taps fall at 972, 108 and 540: in the right quarter, in the left quarter
// and in the middle. Cases at either end of the strip expect it to stay or snap back instead of
// paging past its items.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChestSelectStripTest,
    ::testing::Values(StripCase{"OneIslandRightTapStays", 1, 0.9f, 0.9f, 0},
                      StripCase{"OneIslandLeftTapStays", 1, 0.1f, 0.1f, 0},
                      StripCase{"RightQuarterPagesOn", 3, 0.9f, 0.9f, 1},
                      StripCase{"LeftQuarterOnTheFirstStays", 3, 0.1f, 0.1f, 0},
                      StripCase{"MiddleTapStays", 3, 0.5f, 0.5f, 0},
                      StripCase{"FastThrowPastTheLastSnapsToIt", 3, 0.95f, -2.5f, 2},
                      StripCase{"OneIslandThrowSnapsBack", 1, 0.9f, 0.2f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestSelectTest, TheNoteSaysPartsUnlessOnlyDiaryPagesAreLeft) {
    // Island 3 has parts and diary pages left, island 1 only pages, so the two islands cover both
    // forms of the note.
    ScriptChestStatus(1, 0, -10, {3}, {3, 1});
    // The user record must be in place before the screen starts, since the note is worked out when
    // an island is shown and is not redone when the record changes.
    ASSERT_TRUE(RunUntilEnded(sync().SyncUserStatus(kUserId, true, std::nullopt)));
    ChestSelectUIView& view = StartSelect({Island(3), Island(1)});
    EXPECT_EQ(view.textName.Get()->text(), "text:island_3_name");
    // The argument carries the "text:" prefix because the view localizes the kind before passing
    // it into the note.
    EXPECT_EQ(TextArguments("island_collection_note"),
              Json::Parse(R"(["text:island_collection_item_gem"])"));
    TapScreen({0.9f * kWidth, 1000});
    Settle(*view.carousel);
    EXPECT_EQ(view.textName.Get()->text(), "text:island_1_name");
    EXPECT_EQ(TextArguments("island_collection_note"),
              Json::Parse(R"(["text:island_collection_diary_gem"])"));
}

// Island 1 sits at index 1 behind island 3, and only island 1 has a scripted answer, so opening
// the first item instead of the centred one would not give these rewards.
TEST_F(ChestSelectTest, TheIslandInTheMiddleIsTheOneOpened) {
    Script("/islands/1/open_chest_with_key", OpenAnswer());
    ChestSelectUIView& view = StartSelect({Island(3), Island(1)});
    TapScreen({0.9f * kWidth, 1000});
    Settle(*view.carousel);
    Click(*view.btnOpen);
    ASSERT_TRUE(RunUntil([this] { return selected.has_value(); }));
    EXPECT_FALSE(selected->DoNothing);
    EXPECT_EQ(selected->SelectIndex, 1);
    ASSERT_TRUE(selected->Rewards.has_value());
    ASSERT_EQ(selected->Rewards->size(), 1u);
    EXPECT_EQ((*selected->Rewards)[0]->count(), 4);
    EXPECT_EQ(Requests("DIALOG"), 0u);
}

// Follows the error path of the opening: HandleOpenError leaves with index -1 and no rewards, then
// shows the dialog.
TEST_F(ChestSelectTest, ANetworkFailureLeavesWithoutRewardsAndShowsTheOfflineDialog) {
    Script("/islands/1/open_chest_with_key", Mirelo::Testing::ServerAnswer{0, ""});
    ChestSelectUIView& view = StartSelect({Island(1)});
    Click(*view.btnOpen);
    ASSERT_TRUE(RunUntil([this] { return selected.has_value(); }, 30));
    EXPECT_EQ(selected->SelectIndex, -1);
    EXPECT_FALSE(selected->Rewards.has_value());
    EXPECT_FALSE(selected->DoNothing);
    auto dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["title"], "text:dialog_network_inavailable");
    EXPECT_EQ(dialogs[0]["content"], "text:dialog_network_inavailable_content");
}

struct PictureCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool placeholder;
};

TEST(ChestSelectPicture, SavedScreenshotElseThePlaceholder) {
    Gfx::Texture2D saved(825, 825);
    saved.Fill({10, 200, 30, 255});
    // The broken case has bytes that are not an image, so it reaches the placeholder through the
    // failed decode and not through the empty check.
    const PictureCase cases[] = {
        {"none", {}, true}, {"saved", saved.EncodeToJPG(), false}, {"broken", {1, 2, 3, 4}, true}};
    for (const PictureCase& c : cases) {
        IslandPreviewItemData island = Island(2);
        island.screenshot.userScreenshotData = c.bytes;
        std::shared_ptr<Gfx::Sprite> sprite = ChestSelectUIView::IslandSprite(island);
        ASSERT_NE(sprite, nullptr) << c.name;
        // Same pointer means the placeholder itself was returned.
        EXPECT_EQ(sprite == island.screenshot.defaultScreenshot, c.placeholder) << c.name;
        if (!c.placeholder) {
            EXPECT_EQ(sprite->texture()->width(), 825) << c.name;
        }
    }
}

}  // namespace
}  // namespace Mirelo::ChestScene
