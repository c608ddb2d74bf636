// BuildingManager against the mock server: which building state is upgraded,
// the announcement before the caller hears of the answer, the analytics event,
// and errors that reach the caller without an announcement.
#include "island/services/building_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/save_system/island_save_data_errors.h"
#include "host_link/api/api_provider_types.h"
#include "island/services/island_service_test_fixture.h"

namespace Mirelo::IslandScene {
namespace {

using Testing::IslandServiceFixture;

// The mock server knows only building 1's states, ids 101 to 103 for levels 1 to 3. The record
// from RecordWithStates also lists 201 to 203 for building 2, so an upgrade of building 2 is found
// locally and then refused by the server.
struct Buildings : IslandServiceFixture {
    // What happened, in order: "upgrade <id> <level>", "skin <id> <skin>",
    // "analytics", "emitted".
    std::vector<std::string> story;

    Buildings() {
        // These ids follow the fixture's building × 100 + level rule. With other ids, the state
        // picked from the record would be one the server does not have.
        for (int level = 1; level <= 3; ++level) {
            Utility::API::Mock::BuildingState state;
            state.id = 100 + level;
            state.building_id = 1;
            state.level = level;
            server.data().AddBuildingState(state);
        }
        watching.Add(buildings().BuildingWillUpgrade().Subscribe(
            [this](const BuildingManager::BuildingChange& c) {
                // The pair's second value is the level being reached, not the one being left:
                // building 1 going from 2 to 3 gives "upgrade 1 3".
                story.push_back("upgrade " + std::to_string(c.first->id) + " " +
                                std::to_string(c.second));
            }));
        watching.Add(buildings().BuildingWillAddSkin().Subscribe(
            [this](const BuildingManager::BuildingChange& c) {
                story.push_back("skin " + std::to_string(c.first->id) + " " +
                                std::to_string(c.second));
            }));
        // The base fixture already stores the event itself in `analytics`. This second
        // subscription only records where the event falls among the other entries of `story`.
        watching.Add(
            Events::EventStoreReactiveExtensions::SubscribeEvent(
                *events, Events::EventNames::AnalyticsLogEvent)
                .Subscribe([this](const Events::Event&) { story.push_back("analytics"); }));
    }

    Mirelo::Testing::Outcome<Rx::Unit> Upgrade(int buildingId) {
        // Do runs as the unit passes on its way to the subscriber, so an announcement made after
        // the answer was handed on would land behind "emitted" in `story`.
        return Run(buildings().Upgrade(ContentBuilding(buildingId)).Do([this](const Rx::Unit&) {
            story.push_back("emitted");
        }));
    }
};

TEST_F(Buildings, UpgradeSendsTheNextLevelsStateAndAnnouncesItBeforeTheCallerHears) {
    struct Case {
        int island;
        int levelBefore;
        const char* uri;
        int newLevel;
        const char* type;
    };
    // Level 0 leads to level 1, state 101 and type "new"; level 2 leads to level 3, state 103 and
    // type "upgrade". Each case has its own island because MakeCurrent leaves an already loaded
    // island with its old record, which would hide the second case's level.
    for (const Case c : {Case{1, 0, "POST /building_states/101/upgrade", 1, "new"},
                         Case{2, 2, "POST /building_states/103/upgrade", 3, "upgrade"}}) {
        SCOPED_TRACE(c.levelBefore);
        const auto record = RecordWithStates(c.island, c.levelBefore);
        MakeCurrent(c.island, &record);
        story.clear();
        analytics.clear();
        // Counted after MakeCurrent, so that requests sent while loading the island are not taken
        // for the upgrade's.
        const size_t sentBefore = NetworkRequests().size();

        auto outcome = Upgrade(1);

        ASSERT_TRUE(outcome.completed) << outcome.message();
        EXPECT_EQ(outcome.values.size(), 1u);
        const auto sent = NetworkRequests();
        ASSERT_EQ(sent.size(), sentBefore + 1);
        EXPECT_EQ(sent.back(), c.uri);
        EXPECT_EQ(story, (std::vector<std::string>{"upgrade 1 " + std::to_string(c.newLevel),
                                                   "analytics", "emitted"}));
        ASSERT_EQ(analytics.size(), 1u);
        EXPECT_EQ(analytics[0].name, "building_build");
        EXPECT_EQ(analytics[0].parameters.at("island_id"), c.island);
        EXPECT_EQ(analytics[0].parameters.at("building_id"), 1);
        EXPECT_EQ(analytics[0].parameters.at("type"), std::string(c.type));
    }
}

TEST_F(Buildings, EachSubscriptionOfAnUpgradeSendsOnce) {
    const auto record = RecordWithStates(1, 0);
    MakeCurrent(1, &record);
    auto upgrade = buildings().Upgrade(ContentBuilding(1));
    // The frames give a request started too early the time to show up in the count.
    Frames(5);
    EXPECT_EQ(CountRequests("POST /building_states/101/upgrade"), 0u)
        << "nothing before subscribing";
    ASSERT_TRUE(Run(upgrade).completed);
    EXPECT_EQ(CountRequests("POST /building_states/101/upgrade"), 1u);
}

TEST_F(Buildings, ABuildingWithoutAnyStateThrowsBeforeAnythingIsSent) {
    SaveSystem::IslandSaveData record(1);  // no states at all
    MakeCurrent(1, &record);
    const size_t sentBefore = NetworkRequests().size();
    // The error is thrown by the Upgrade call itself, not delivered through the observable, so an
    // Outcome could not catch it. The record has no progress for building 2 either, which is why
    // level 1 is the one looked for.
    try {
        (void)buildings().Upgrade(ContentBuilding(2));
        FAIL() << "no error";
    } catch (const SaveSystem::BuildingStateNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Building 2 level 1 state was not found.");
    }
    // Lets any request that was put off to a later frame go out before the count is compared.
    Frames(5);
    EXPECT_EQ(NetworkRequests().size(), sentBefore);
    EXPECT_TRUE(story.empty());
}

TEST_F(Buildings, ServerErrorsReachTheCallerAndAnnounceNothing) {
    // Building 2's states are unknown to the server: 404.
    const auto record = RecordWithStates(1, 0);
    MakeCurrent(1, &record);
    // The record does hold state 201, so the local lookup succeeds and the failure can only come
    // from the server's answer.
    auto refused = Upgrade(2);
    EXPECT_TRUE(refused.FailedWith<Utility::APIProviderTypes::IllegalStatusCode>())
        << refused.message();
    EXPECT_EQ(CountRequests("POST /building_states/201/upgrade"), 1u)
        << "a refusal is not sent again";

    offline = true;
    // Building 1's state is known on both sides, which leaves the connection as the only cause of
    // this failure.
    auto unreachable = Upgrade(1);
    EXPECT_TRUE(unreachable.FailedWith<Utility::APIProviderTypes::NetworkUnavailable>())
        << unreachable.message();
    // Checked after both failures, so neither the refusal nor the lost connection may have left an
    // entry.
    EXPECT_TRUE(story.empty());
    EXPECT_TRUE(analytics.empty());
}

TEST_F(Buildings, AddSkinAnnouncesAtOnceWithoutTheServer) {
    MakeCurrent(1);
    const size_t sentBefore = NetworkRequests().size();
    // No Run or Frames follows, so the entry must be in `story` by the time the call returns.
    buildings().AddSkin(ContentBuilding(2), 2);
    EXPECT_EQ(story, std::vector<std::string>{"skin 2 2"});
    EXPECT_EQ(NetworkRequests().size(), sentBefore);
}

}  // namespace
}  // namespace Mirelo::IslandScene
