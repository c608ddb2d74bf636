// The new-resident cards on the island screen's record loop: one card per
// new inhabitant in content order, each 0.2 s after the previous close, the
// loop's later steps only after the last card, each inhabitant announced
// once (the seen mark is saved, so a restart announces nobody again), and
// the review prompt's condition.
#include "island/screens/new_inhabitant_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/island_popups_test_fixture.h"
#include "platform/gfx/sprite.h"
#include "platform/uikit/image.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;

struct NewInhabitants : Testing::PopupFixture {
    NewInhabitantUIView& cards() { return *popups.newInhabitant; }
    NewInhabitantUIViewModel& model() { return *cards().viewModel(); }
    // Reads the label itself, so a card the model has handed out but the view has not drawn yet
    // does not count as shown.
    std::string Shown() { return cards().textName->text(); }
};

TEST_F(NewInhabitants, CardsComeOneAfterAnotherAndTheLoopGoesOnAfterTheLast) {
    Enter(Record({1, 2, 3, 4}), {1}, {}, 0);
    RunFor(1.5);
    ASSERT_TRUE(view->isReady());
    EXPECT_TRUE(model().IsPresenting());
    ASSERT_TRUE(cards().isViewOpened());
    EXPECT_EQ(Shown(), "text:cha_1_name");
    EXPECT_EQ(cards().textDescription->text(), "text:cha_1_description");
    // The fixture answers with the key and its arguments instead of a translation, so this checks
    // which building and level the view filled in: building 1, level 1.
    EXPECT_EQ(cards().textUnlockReason->text(),
              R"(text:island_cha_new_reason["text:building_1_name",1])");
    ASSERT_TRUE(cards().imageInhabitant->sprite());
    EXPECT_EQ(cards().imageInhabitant->sprite()->name(), "characters_avatar_1");
    EXPECT_TRUE(journal.empty()) << "the loop waits for the cards";

    struct Step {
        const char* name;
        const char* reason;
        bool avatar;
    };
    // Card 2 has a reason but no avatar, card 4 neither. Following card 1, which has both, they
    // show that the view clears what the previous card left behind.
    const Step next[] = {{"text:cha_2_name", R"(text:island_cha_new_reason["text:building_2_name",1])", false},
                         {"text:cha_4_name", "", false}};
    for (const Step& step : next) {
        SCOPED_TRACE(step.name);
        cards().OnCloseClicked();
        // Three frames have to stay below the 0.2 s card delay; the 0.25 s that follow carry the
        // clock past it.
        Frames(3);
        EXPECT_NE(Shown(), step.name) << "shown only 0.2 s after the close";
        RunFor(0.25);
        EXPECT_TRUE(cards().isViewOpened());
        EXPECT_EQ(Shown(), step.name);
        EXPECT_EQ(cards().textUnlockReason->text(), step.reason);
        EXPECT_EQ(cards().imageInhabitant->sprite() != nullptr, step.avatar);
        EXPECT_TRUE(journal.empty());
    }
    // The third close finds the queue empty, which ends the run and lets the loop reach its "sync"
    // step.
    cards().OnCloseClicked();
    RunFor(1);
    EXPECT_FALSE(model().IsPresenting());
    EXPECT_FALSE(cards().isViewOpened());
    EXPECT_THAT(journal, ElementsAre("sync"));
    for (int gid : {1, 2, 4})
        EXPECT_EQ(Calls("PUT /inhabitants/" + std::to_string(gid) + "/mark_as_seen"), 1u) << gid;
    // Inhabitant 3 is passed to Record too but gets no card, and a mark is sent only for a card
    // handed out.
    EXPECT_EQ(Calls("PUT /inhabitants/3/mark_as_seen"), 0u);
}

TEST_F(NewInhabitants, AnAnnouncedInhabitantStaysAnnouncedAcrossRecordsAndRestarts) {
    Enter(Record({1}));
    RunFor(0.5);
    ASSERT_TRUE(model().IsPresenting());
    ASSERT_EQ(Shown(), "text:cha_1_name");
    // The only card is closed, so this call ends the run.
    cards().OnCloseClicked();
    RunFor(1);
    ASSERT_FALSE(model().IsPresenting());

    // The island's record as a restart reads it from its file.
    auto saved = ReadRecord<SaveSystem::IslandSaveData>(1);
    ASSERT_TRUE(saved);
    EXPECT_THAT(saved->viewedCharacterGids, ElementsAre(1));
    // The record comes straight from its file, so its index is built by hand before the manager
    // queries it.
    saved->BuildIndex();
    EXPECT_TRUE(inhabitants().CheckNewInhabitants(&*saved).empty());

    // The record again, and a change that brings nobody new: no card.
    const int calls = static_cast<int>(network.size());
    // Feeds in a copy of the saved record, which already lists inhabitant 1 as viewed. The call
    // count was taken just before, so a second mark would show up as a difference.
    ASSERT_TRUE(Run(islands().Update(std::make_shared<SaveSystem::IslandSaveData>(*saved))).completed);
    RunFor(1);
    EXPECT_FALSE(cards().isViewOpened());
    EXPECT_FALSE(model().IsPresenting());
    EXPECT_EQ(model().queuedCards(), 0u);
    EXPECT_EQ(static_cast<int>(network.size()), calls) << "no seen mark sent again";
}

TEST_F(NewInhabitants, TheLastCloseAndAnEmptyRunOfferTheReviewOnIslandOneAtTheRightLevels) {
    OnHostThread([this] {
        auto info = Bridge::Client::DeviceInfo::Initial();
        // The prompt depends on the store, so the device gets one before the cases run; the frame
        // afterwards lets the change arrive from the host thread.
        info.storeType = Bridge::Client::StoreType::GooglePlay;
        client().SetDeviceInfo(info);
    });
    Frame();
    struct Case {
        const char* name;
        int level1, level2;
        bool prompts;
    };
    // The sum alone doesn't decide: 2 + 0 prompts but 1 + 1 does not, and 2 + 1 prompts but 3 + 0
    // does not.
    const Case cases[] = {
        {"two levels, building 2 unbuilt", 2, 0, true},
        {"three levels with building 2 at 1", 2, 1, true},
        {"two levels with building 2 at 1", 1, 1, false},
        {"three levels, building 2 unbuilt", 3, 0, false},
        {"one level", 1, 0, false},
    };
    MakeUser({1}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No inhabitants in the record, so each case takes the empty-run path, the one that offers
        // the review.
        SaveSystem::IslandSaveData record = Record({}, {}, c.level1);
        // Building 2 gets an entry even at level 0, so the condition has to look at its level and
        // not at the entry's presence.
        SaveSystem::BuildingProgress second(2);
        second.level = c.level2;
        record.buildingProgresses.push_back(second);
        MakeCurrent(1, &record);
        ASSERT_TRUE(Run(islands().Update(std::make_shared<SaveSystem::IslandSaveData>(record))).completed);
        // A new model per case, so no queue or presenting flag carries over.
        auto& popup = scene.CreateGameObject("Popup").AddComponent<NewInhabitantUIViewModel>(container);
        // Cleared after the setup, so the count below covers only this run.
        bridge->Clear();
        bool signalled = false;
        popup.TryShowNewInhabitants().Subscribe([&signalled](const Rx::Unit&) { signalled = true; });
        EXPECT_TRUE(signalled) << "nobody new: the caller goes on at once";
        EXPECT_FALSE(popup.IsPresenting());
        EXPECT_EQ(bridge->Count("scoreApp"), c.prompts ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Mirelo::IslandScene
