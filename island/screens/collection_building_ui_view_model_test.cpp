// The building detail page's logic against the mock server: paging, the
// build or upgrade action with enough and with too few parts, the gem price's
// confirm dialog, and each refused or failed call, which changes nothing and
// shows its dialog.
#include "island/screens/collection_building_ui_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/collection_test_fixture.h"
#include "island/screens/collection_ui_view_model.h"
#include "platform/engine/game_object.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests drive the building page's view model without a view. CollectionUIViewModel turns the
// current island into building records, and CollectionBuildingUIViewModel, on the same game
// object, pages and upgrades them. Open must run before Act, because it hands those records over.
// Act then runs one action to its end, and a test compares what came out: posts to the mock
// server, host dialogs, logged events and the changes gathered in `upgrades`. These lists keep
// growing during a test, so a loop over cases clears the ones it counts.
struct BuildingDetailModel : Testing::CollectionFixture {
    CollectionUIViewModel* collection = nullptr;
    CollectionBuildingUIViewModel* model = nullptr;
    std::vector<BuildingManager::BuildingChange> upgrades;

    BuildingDetailModel() {
        auto& object = Engine::GameObject::Create("Collection");
        collection = &object.AddComponent<CollectionUIViewModel>(container);
        model = &object.AddComponent<CollectionBuildingUIViewModel>(container);
        watching.Add(buildings().BuildingWillUpgrade().Subscribe(
            [this](const BuildingManager::BuildingChange& c) { upgrades.push_back(c); }));
    }

    // The detail page on `buildingId`, from the records of the current island.
    void Open(int buildingId) {
        // The records are built anew from the island's present value, so a test that changes the
        // save record has to call Open afterwards to see the change.
        collection->SetIslandData(islands().CurrentIsland().Value());
        model->Init(collection->BuildingItems(), buildingId);
    }
    // The action's result, or none when it did not end.
    std::optional<bool> Act() {
        // RunUpgradeAction is expected to turn server errors into a dialog and false, so an error
        // that still arrives here fails the test.
        auto outcome = Run(model->RunUpgradeAction(), 200);
        EXPECT_FALSE(outcome.error) << outcome.message();
        // A hanging action, or one with two values, gives nullopt. That equals neither true nor
        // false, so a check such as EXPECT_EQ(Act(), false) cannot pass by accident.
        if (!outcome.completed || outcome.values.size() != 1) return std::nullopt;
        return outcome.values[0];
    }
    // Reads through the shown record, so it may only be called between Open and ReleaseData;
    // outside them the record is null.
    int ShownId() const { return model->ShowingBuilding().Value()->building->id; }
};

// With the two records in id order, the index goes 1, 0, 1, 0: the first two steps wrap, one at
// each end, and the last is a plain step back.
TEST_F(BuildingDetailModel, PagingWrapsAroundBothEnds) {
    Open(2);
    EXPECT_EQ(ShownId(), 2);
    model->ShowNextBuilding();
    EXPECT_EQ(ShownId(), 1);
    model->ShowPrevBuilding();
    EXPECT_EQ(ShownId(), 2);
    model->ShowPrevBuilding();
    EXPECT_EQ(ShownId(), 1);
    model->ReleaseData();
    EXPECT_EQ(model->ShowingBuilding().Value(), nullptr);
    // Paging after the release must leave the null record alone instead of computing an index into
    // a list that is gone.
    model->ShowNextBuilding();
    EXPECT_EQ(model->ShowingBuilding().Value(), nullptr);
}

TEST_F(BuildingDetailModel, EnoughPartsUpgradeOnTheServerAndReturnToTheIsland) {
    Open(1);
    EXPECT_EQ(Act(), true);
    // The path names a building state by its id, 102, not the building, whose id is 1.
    EXPECT_THAT(posts, ElementsAre("/building_states/102/upgrade"));
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].second, 2);
    EXPECT_EQ(Logged("building_build"), 1u);
    // This level has no gem price, so no confirm dialog may come up between the tap and the call.
    EXPECT_THAT(dialogs, IsEmpty());
    EXPECT_FALSE(model->isOnShowConfirmUpgradeDialog);
}

// The parts are checked before anything is sent, so the refusal shows only as a dialog and a false
// result that keeps the page open.
TEST_F(BuildingDetailModel, TooFewPartsSendNothingAndTellThePlayer) {
    Open(2);  // unbuilt, no parts
    EXPECT_EQ(Act(), false);
    EXPECT_THAT(posts, IsEmpty());
    EXPECT_THAT(upgrades, IsEmpty());
    EXPECT_THAT(DialogTitles(), ElementsAre("text:warning_unable_upgrade_title"));
    EXPECT_EQ(dialogs[0].value("content", ""), "text:warning_item_shortage_content");
    EXPECT_EQ(dialogs[0].value("btnText", ""), "text:common_btn_getit");
    EXPECT_FALSE(model->isOnShowConfirmUpgradeDialog) << "paging works again";
}

// Building 1 at level 2: its next level costs 5 gems.
struct GemLevel : BuildingDetailModel {
    // Edits a copy of the save record and publishes it through Update, so holders of the current
    // record do not see it change under them. Open comes last, to build the list from the new
    // values. A failed ASSERT leaves only this helper, not the calling test.
    void OpenAtLevel2(int parts) {
        auto record =
            std::make_shared<SaveSystem::IslandSaveData>(*islands().IslandStatus().Value());
        // Entry 0 has to be the progress of building 1, the one opened below.
        record->buildingProgresses[0].level = 2;
        record->buildingProgresses[0].availablePartsAmount = parts;
        ASSERT_TRUE(Run(islands().Update(record)).completed);
        Open(1);
    }
};

// Both answers end in true, so only the number of posts tells them apart: none after declining,
// one after accepting.
TEST_F(GemLevel, TheConfirmDialogShowsThePriceAndItsAnswerDecides) {
    struct Case {
        bool confirm;
        size_t posts;
    };
    for (Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.confirm);
        // Each round sets level 2 and one part again, so the second does not depend on what the
        // first left behind.
        OpenAtLevel2(1);
        dialogs.clear();
        posts.clear();
        // The answer must be in place before Act, because the dialog opens and is answered while
        // the action runs.
        confirm = c.confirm;
        // Declining returns to the island screen too.
        EXPECT_EQ(Act(), true);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].value("type", ""), "confirm");
        EXPECT_EQ(dialogs[0].value("title", ""), "text:dialog_upgrade_higher_level_title");
        EXPECT_EQ(dialogs[0].value("posBtnText", ""), "text:island_btn_upgrade");
        EXPECT_EQ(dialogs[0].value("negBtnText", ""), "text:common_btn_cancel");
        EXPECT_EQ(posts.size(), c.posts);
        EXPECT_FALSE(model->isOnShowConfirmUpgradeDialog);
    }
    // The dialog's content is not compared; the test looks for its key among the texts asked of
    // the host. The calls of both rounds are searched together, and one hit is enough.
    const auto texts = bridge->CallsTo("getText");
    bool priced = false;
    for (const auto& call : texts)
        priced =
            priced || call.args.at(0).Get<std::string>() == "dialog_upgrade_higher_level_content";
    EXPECT_TRUE(priced);
}

// This level has a price and the parts are missing, so both dialogs would have a reason. Getting
// the info dialog alone shows that parts are checked before the price.
TEST_F(GemLevel, TooFewPartsShowThePartsDialogAndNoPrice) {
    OpenAtLevel2(0);
    EXPECT_EQ(Act(), false);
    EXPECT_THAT(DialogTitles(), ElementsAre("text:warning_unable_upgrade_title"));
    EXPECT_EQ(dialogs[0].value("type", ""), "info");
    EXPECT_THAT(posts, IsEmpty());
}

TEST_F(BuildingDetailModel, ARefusedOrFailedUpgradeChangesNothingAndShowsItsDialog) {
    struct Case {
        int status;  // 0: no connection
        const char* title;
        const char* content;
        const char* image;
    };
    // 487 and 500 share the general error text, while 423, 402 and a lost connection each have
    // their own. Only the 423 dialog carries a picture.
    const Case cases[] = {
        {487, "text:error_title", "text:error_422_unknown_problem", nullptr},
        {423, "text:dialog_event_unfinished_title", "text:dialog_event_unfinished_content",
         "dialog_event_unfinish"},
        {402, "text:warning_unable_upgrade_title", "text:warning_diamond_shortage_content",
         nullptr},
        {500, "text:error_title", "text:error_422_unknown_problem", nullptr},
        {0, "text:dialog_offline_mode_tutorial_title", "text:dialog_offline_mode_tutorial_content",
         nullptr},
    };
    const std::string uri = "/building_states/102/upgrade";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        dialogs.clear();
        statuses[uri] = c.status;
        // Opening again also returns to building 1, since each round ends on building 2.
        Open(1);
        // A copy by value, so the level from before the call stays available even if a new record
        // is published.
        const auto before = *islands().IslandStatus().Value();
        EXPECT_EQ(Act(), false);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].value("title", ""), c.title);
        EXPECT_EQ(dialogs[0].value("content", ""), c.content);
        // A null image means the picture is not checked, not that the dialog must lack one.
        if (c.image) {
            EXPECT_EQ(dialogs[0].value("imageResId", ""), c.image);
        }
        // `upgrades` is not cleared between rounds, so one stray change fails its own round and
        // those after it.
        EXPECT_THAT(upgrades, IsEmpty());
        EXPECT_EQ(Logged("building_build"), 0u);
        EXPECT_EQ(islands().IslandStatus().Value()->GetBuildingProgress(1).level,
                  before.GetBuildingProgress(1).level);
        EXPECT_FALSE(model->isOnShowConfirmUpgradeDialog);
        EXPECT_EQ(ShownId(), 1);
        model->ShowNextBuilding();
        EXPECT_EQ(ShownId(), 2) << "paging works again";
    }
}

TEST_F(BuildingDetailModel, ABuildingWithoutStatesSendsNothing) {
    // Made from the island id alone, the record has no building states, so there is no state id to
    // put in an upgrade path.
    auto record = std::make_shared<SaveSystem::IslandSaveData>(1);
    ASSERT_TRUE(Run(islands().Update(record)).completed);
    Open(1);
    // An ASSERT, because the checks below say something only while the shown record has no state.
    ASSERT_FALSE(model->ShowingBuilding().Value()->state.has_value());
    EXPECT_EQ(Act(), false);
    EXPECT_THAT(posts, IsEmpty());
    EXPECT_FALSE(model->isOnShowConfirmUpgradeDialog);
}

}  // namespace
}  // namespace Mirelo::IslandScene
