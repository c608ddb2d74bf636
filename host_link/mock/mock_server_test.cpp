/*
 * Drives a MockServer over a small hand-made world and checks the answers as the client would read
 * them. Most tests build an endpoint record, send its method, uri and body through Handle, unpack
 * the envelope and parse the body into the endpoint's model. Tests of state changes write with one
 * endpoint and read the effect back with another, or look into server.data(). The rest send raw
 * uris and payloads to pin down status codes and error texts, and the last checks the envelope
 * text itself.
 */
#include "host_link/mock/mock_server.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host_link/api/api_provider_types.h"
#include "host_link/api/endpoints.h"
#include "host_link/api/i_endpoint_extensions.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Mirelo::Utility::API::Mock {
namespace {

namespace E = Endpoints;
using Method = ApiDetail::Method;

// Minutes and seconds are zero and the hour defaults to midnight, so Utc(2024, 5, 1, 8) is
// 08:00:00 UTC on 1 May 2024.
Json::DateTime Utc(int y, int mo, int d, int h = 0) {
    return Json::DateTime(y, mo, d, h, 0, 0, Json::DateTimeKind::Utc);
}

// Island 1 (row id 11) is unlocked and current; island 2 (row id 12) is sold
// as product 22. Island 1 has buildings 1 (states 101, 102) and 2 (state 201)
// and inhabitant 1, whose diary 1 has pages 1 to 3; island 2 has building 3
// and inhabitant 2 with diary 2 (pages 4 to 6). Story line ids differ from
// their story gids.
MockData FixtureData() {
    MockData data;
    // A fixed clock makes the times stamped by upgrades and purchases predictable: they must equal
    // Utc(2024, 5, 1, 8) exactly.
    data.SetClock([] { return Utc(2024, 5, 1, 8); });
    data.AddIsland({.id = 11,
                    .gid = 1,
                    .title = "one",
                    .has_unlocked = true,
                    .is_current = true,
                    .created_at = Utc(2024, 1, 1)});
    data.AddIsland({.id = 12, .gid = 2, .title = "two", .product_id = 22});
    // The last field is the island's row id, 12, not its gid 2. The purchase test depends on this
    // link to unlock the island.
    data.AddProduct({22, 30, "island two", "unlock", "Island", 12});
    // A product with no island behind it, used to show that buying another kind leaves the islands
    // alone.
    data.AddProduct({23, 5, "gem pack", "gem", "Gem", 0});
    data.AddBuilding({1,
                      1,
                      "hall",
                      true,
                      {{.id = 101, .level = 1, .required_building_parts_amount = 10},
                       {.id = 102, .level = 2, .required_gem_amount = 5}}});
    data.AddBuilding({2, 1, "well", false, {{.id = 201, .level = 1, .required_story_line_id = 5}}});
    data.AddBuilding({3, 2, "tower", true, {{.id = 301, .level = 1}}});
    // The second field is a building state id. Inhabitant 1 becomes visible once state 101 is
    // reached, and inhabitant 2 waits for state 301 on the other island.
    data.AddInhabitant({1, 101, "first", 1, false});
    data.AddInhabitant({2, 301, "second", 2, false});
    data.AddStoryLine({1, 5, 1, "story one", ""});
    data.AddStoryLine({2, 6, 2, "story two", ""});
    return data;
}

struct Answer {
    int statusCode = 0;
    std::optional<std::string> responseBody;
};

// Unpacks the outer envelope only. The body stays text, because some answers, such as "complete",
// are not JSON and must be compared as they are.
Answer Read(const std::string& envelope) {
    auto payload = Json::FromJson<APIProviderTypes::Payload>(envelope);
    return {payload.statusCode, payload.responseBody};
}

// The test framework builds a new fixture object for each test, so every test starts from fresh
// tables and its writes cannot reach another test.
struct MockServerTest : ::testing::Test {
    MockServer server{FixtureData()};

    Answer Send(Method method, const std::string& uri,
                std::optional<std::string> body = std::nullopt) {
        return Read(server.Handle(method, uri, std::move(body)));
    }

    // The answer to an endpoint record, read as the server client reads it.
    template <class Endpoint>
    auto Call(const Endpoint& endpoint) {
        Answer answer = Send(endpoint.method(), endpoint.uri(), endpoint.body());
        // These checks are non-fatal because a fatal assertion cannot be used in a function that
        // returns a value. After a bad status the body is still parsed, so a parse failure may
        // follow the status failure in the output.
        EXPECT_GE(answer.statusCode, 200)
            << endpoint.uri() << ": " << answer.responseBody.value_or("");
        EXPECT_LE(answer.statusCode, 299) << endpoint.uri();
        return IEndpointExtensions::ParseResponseBody(endpoint, answer.responseBody);
    }

    // The status of an endpoint record without a result type.
    Answer Put(const ApiDetail::IEndpoint<>& endpoint) {
        // The method comes from the endpoint record, so despite the helper's name POST requests
        // such as purchases and upgrades go through it too. The status is left unchecked for the
        // caller.
        return Send(endpoint.method(), endpoint.uri(), endpoint.body());
    }
};

TEST_F(MockServerTest, FixedAnswersReadAsTheirModels) {
    EXPECT_EQ(Call(E::GetGameConstantsEndpoint()), (E::Models::GameConstants{5, 36000}));

    auto status = Call(E::GetChestStatusEndpoint());
    // The round-trip form has seven fractional digits, so a time with milliseconds .641 is printed
    // as .6410000.
    EXPECT_EQ(status.next_chest_with_key_at.ToRoundTripString(), "2021-02-01T08:00:54.6410000Z");
    EXPECT_EQ(status.keys_left, 99);
    EXPECT_EQ(status.water_energy, 4);
    EXPECT_EQ(status.island_gids_with_chest_with_key, std::vector<int>{1});
    EXPECT_EQ(status.chest_with_key_interval, 36000);
    EXPECT_EQ(status.water_energy_per_key, 5);
    EXPECT_EQ(status.island_gids_with_building_parts_left, std::vector<int>{1});
    EXPECT_EQ(status.island_gids_with_diaries_left, (std::vector<int>{1, 2, 3}));

    auto gemChest = Call(E::OpenGemChestEndpoint());
    EXPECT_EQ(gemChest.next_chest_with_key_at.ToRoundTripString(), "2021-03-12T09:56:49.3860000Z");
    EXPECT_EQ(gemChest.keys_left, 99);
    EXPECT_EQ(gemChest.water_energy, 99);
    EXPECT_EQ(gemChest.gem_amount, 99);
    EXPECT_TRUE(gemChest.building_parts.empty());
    EXPECT_TRUE(gemChest.diary_pages.empty());

    // The user id is larger than a 32-bit integer can hold, so this fails if the id is narrowed
    // anywhere between the endpoint and the controller.
    EXPECT_EQ(Call(E::GetUserGemEndpoint(5'000'000'000)).gem, 9999);
    EXPECT_EQ(Call(E::GetUserCharityEndpoint(7)).charity_energy, 555);

    const auto from = Utc(2024, 5, 1), to = Utc(2024, 5, 8);
    EXPECT_EQ(Call(E::GetBuildingPartsEndpoint(from, to)),
              (std::vector<E::GetBuildingPartsEndpoint::ResponseBody>{
                  {1, 2, 1}, {1, 1, 2}, {1, 3, 3}, {1, 5, 4}}));
    EXPECT_EQ(Call(E::GetOpenChestsEndpoint(from, to)),
              (std::vector<E::GetOpenChestsEndpoint::ResponseBody>{
                  {1, 5}, {2, 15}, {3, 10}, {4, 7}, {5, 100}, {6, 60}}));

    // Goals and achievements are two resources served by one controller. Both answer with the bare
    // word "complete", hence Put and a raw comparison instead of Call, which would parse a model.
    Answer goal = Put(E::CompleteAchievementGoalEndpoint(1));
    EXPECT_EQ(goal.statusCode, 200);
    EXPECT_EQ(goal.responseBody, "complete");
    EXPECT_EQ(Put(E::ClaimAchievementEndpoint(10)).responseBody, "complete");
}

TEST_F(MockServerTest, IslandListsReadAsTheirModels) {
    // Each island reads as row id, gid and title. Ids 11 and 12 differ from gids 1 and 2 so that a
    // mix-up of the two shows.
    EXPECT_EQ(Call(E::GetIslandsEndpoint()),
              (std::vector<E::Models::Island>{{11, 1, "one"}, {12, 2, "two"}}));
    EXPECT_EQ(Call(E::GetCurrentIslandEndpoint()), (E::Models::Island{11, 1, "one"}));
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint()),
              (std::vector<E::GetUnlockedIslandsEndpoint::ResponseBody>{{1, Utc(2024, 1, 1)}}));
    EXPECT_TRUE(Call(E::GetSeenIslandsEndpoint()).empty());
    EXPECT_TRUE(Call(E::GetCompletedIslandsEndpoint()).empty());
    // The bare uri answers with gids alone, unlike the endpoint above, whose entries also carry
    // the unlock time.
    EXPECT_EQ(Send(Method::GET, "/islands/unlocked").responseBody, "[1]");

    auto products = Call(E::GetGemProductIslandsEndpoint());
    EXPECT_EQ(products.products,
              (std::vector<E::Models::Product>{{22, 30, "island two", "unlock", "Island", 12}}));
    // Island 1 is unlocked, but the fixture gives it no product, so it adds nothing here. Product
    // 22 would appear only once island 2 is unlocked.
    EXPECT_TRUE(products.unlocked_product_ids.empty());
}

TEST_F(MockServerTest, IslandContentReadsAsItsModels) {
    auto buildings = Call(E::GetBuildingStatesEndpoint(1));
    // Fatal on purpose: the lines below index into the list, which would be out of range if a
    // building were missing.
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0].gid, 1);
    EXPECT_EQ(buildings[0].island_id, 1);
    EXPECT_TRUE(buildings[0].is_main);
    // A building's states carry its gid as building_id.
    EXPECT_EQ(buildings[0].building_states,
              (std::vector<E::Models::BuildingState>{{101, 1, 1, 0, 10, std::nullopt},
                                                     {102, 1, 2, 5, 0, std::nullopt}}));
    EXPECT_EQ(buildings[1].building_states,
              (std::vector<E::Models::BuildingState>{{201, 2, 1, 0, 0, 5}}));

    EXPECT_EQ(Call(E::GetBuildingStateEndpoint(1, 1)), buildings[0].building_states);
    // The arguments are island, then building. Building 1 stands on island 1, so asking for it on
    // island 2 matches nothing, and that is an empty list rather than a 404.
    EXPECT_TRUE(Call(E::GetBuildingStateEndpoint(2, 1)).empty());
    EXPECT_EQ(Call(E::GetStoryLineEndPoint(1)), (std::vector<E::Models::StoryLine>{{5, 1}}));
    EXPECT_TRUE(Call(E::GetViewedInhabitantsEndpoint(1)).empty());
    EXPECT_TRUE(Call(E::GetSeenIslandDiaryPagesEndpoint(1)).empty());

    // Nothing built yet: levels 0, no one visible, only the island's own diary.
    auto status = Call(E::GetIslandStatusEndpoint(1));
    // Buildings that were never upgraded are still listed, at level 0, so the client gets an entry
    // for each building of the island.
    EXPECT_EQ(status.upgraded_building_levels,
              (std::vector<E::Models::BuildingLevel>{{1, 0}, {2, 0}}));
    EXPECT_EQ(status.building_parts_available,
              (std::vector<E::Models::BuildingPart>{{1, 99}, {2, 99}}));
    EXPECT_TRUE(status.visible_inhabitant_gids.empty());
    EXPECT_TRUE(status.unlocked_inhabitant_infos.empty());
    EXPECT_TRUE(status.story_line_progresses.empty());
    // Guards the index below. Island 2's diary must not be counted here.
    ASSERT_EQ(status.diaries.size(), 1u);
    // The 3 is the number of pages in the diary and the 1 after it the number unlocked. Page 1 of
    // diary 1 is open before any chest is, which decides what the first chest gives in the chest
    // test.
    EXPECT_EQ(status.diaries[0], (E::Models::Diary{1, 1, 3, 1, {E::Models::DiaryPage{1, 1}}}));
}

TEST_F(MockServerTest, BuildingsAndStoryLinesWithoutAnIslandAreAll) {
    // An island_id of -1 means no filter, the same as leaving the parameter out. Text that is not
    // a number is refused instead, as the error cases show.
    for (std::string uri : {"/buildings", "/buildings?island_id=-1"}) {
        SCOPED_TRACE(uri);
        auto all =
            Json::FromJson<std::vector<E::Models::Building>>(*Send(Method::GET, uri).responseBody);
        ASSERT_EQ(all.size(), 3u);
        // Building 3 belongs to island 2, so its presence proves that the list spans both islands.
        EXPECT_EQ(all[2].gid, 3);
    }
    // Read as the unqualified StoryLine type, not as the client's E::Models::StoryLine.
    auto storyLines =
        Json::FromJson<std::vector<StoryLine>>(*Send(Method::GET, "/story_lines").responseBody);
    EXPECT_EQ(storyLines.size(), 2u);
}

TEST_F(MockServerTest, UpgradingABuildingRaisesItsLevelAndBringsItsInhabitant) {
    // An upgrade is addressed by the id of the state to reach, not by building and level: 101 is
    // level 1 of building 1.
    EXPECT_EQ(Put(E::UpgradeBuildingEndpoint(101)).statusCode, 200);
    auto status = Call(E::GetIslandStatusEndpoint(1));
    EXPECT_EQ(status.upgraded_building_levels,
              (std::vector<E::Models::BuildingLevel>{{1, 1}, {2, 0}}));
    // Inhabitant 1 is tied to state 101, so this upgrade alone makes it visible. Building 2 stays
    // at level 0 and brings nobody.
    EXPECT_EQ(status.visible_inhabitant_gids, std::vector<int>{1});
    // Both times in the entry come from the fixture's clock, 08:00 on 1 May.
    EXPECT_EQ(status.unlocked_inhabitant_infos, (std::vector<E::Models::UnlockedInhabitantInfo>{
                                                    {1, Utc(2024, 5, 1, 8), Utc(2024, 5, 1, 8)}}));

    // State 102 is the second level of the same building, so the level moves from 1 to 2 in the
    // entry at index 0.
    EXPECT_EQ(Put(E::UpgradeBuildingEndpoint(102)).statusCode, 200);
    EXPECT_EQ(Call(E::GetIslandStatusEndpoint(1)).upgraded_building_levels[0].building_level, 2);
    // The other island is untouched.
    EXPECT_TRUE(Call(E::GetIslandStatusEndpoint(2)).visible_inhabitant_gids.empty());
}

TEST_F(MockServerTest, ChestsUnlockTheIslandsDiaryPagesInOrderThenNothing) {
    std::vector<std::vector<E::Models::DiaryPage>> pages;
    // Island 1's diary has three pages and page 1 is already open, so two chests use up the locked
    // ones and the third shows what happens when none is left.
    for (int i = 0; i < 3; ++i) {
        auto chest = Call(E::OpenChestEndpoint(1));
        // Every chest gives 10 parts to each building of the island, including the third one,
        // which has no page to give.
        EXPECT_EQ(chest.building_parts,
                  (std::vector<E::Models::BuildingPartReward>{{1, 10}, {2, 10}}));
        EXPECT_EQ(chest.keys_left, 99);
        EXPECT_EQ(chest.water_energy, 0);
        EXPECT_EQ(chest.gem_amount, 99);
        // This time is a fixed value from 2021, not one derived from the fixture's clock, which
        // stands in 2024.
        EXPECT_EQ(chest.next_chest_with_key_at, Json::DateTime::Parse("2021-03-12T09:56:49.386Z"));
        pages.push_back(chest.diary_pages);
    }
    // A page reads as its own id, then its diary's: {2, 1} is page 2 of diary 1.
    EXPECT_EQ(pages[0], (std::vector<E::Models::DiaryPage>{{2, 1}}));
    EXPECT_EQ(pages[1], (std::vector<E::Models::DiaryPage>{{3, 1}}));
    // Running out of pages is not an error. Call still expects a status in the 200 range, and only
    // the page list is empty.
    EXPECT_TRUE(pages[2].empty());

    auto diaries = Call(E::GetIslandStatusEndpoint(1)).diaries;
    ASSERT_EQ(diaries.size(), 1u);
    // One page open at the start plus two from chests makes 3. The third chest must not push the
    // count beyond the diary's length.
    EXPECT_EQ(diaries[0].unlocked_diary_pages_count, 3);
    EXPECT_EQ(diaries[0].unlocked_diary_pages,
              (std::vector<E::Models::DiaryPage>{{1, 1}, {2, 1}, {3, 1}}));

    // Island 2's chest takes its parts and pages from island 2 only.
    auto other = Call(E::OpenChestEndpoint(2));
    EXPECT_EQ(other.building_parts, (std::vector<E::Models::BuildingPartReward>{{3, 10}}));
    // Page 4 is the first page of diary 2. Unlike page 1 it was still locked, so the first chest
    // on island 2 gives it out.
    EXPECT_EQ(other.diary_pages, (std::vector<E::Models::DiaryPage>{{4, 2}}));
}

TEST_F(MockServerTest, PurchasingAnIslandProductUnlocksItsIsland) {
    EXPECT_EQ(Put(E::PurchaseGemProductEndpoint(22, 30)).responseBody, R"({"balance":999})");
    // Product 22 names row id 12, which is the island with gid 2. It joins the list stamped with
    // the clock's time, while island 1 keeps its authored January date.
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint()),
              (std::vector<E::GetUnlockedIslandsEndpoint::ResponseBody>{{1, Utc(2024, 1, 1)},
                                                                        {2, Utc(2024, 5, 1, 8)}}));
    // The product list derives from the same purchase: the client can now tell that 22 is already
    // owned.
    EXPECT_EQ(Call(E::GetGemProductIslandsEndpoint()).unlocked_product_ids, std::vector<int>{22});

    // Buying again keeps the first unlock time; a product of another kind unlocks nothing.
    server.data().SetClock([] { return Utc(2025, 1, 1); });
    EXPECT_EQ(Put(E::PurchaseGemProductEndpoint(22, 30)).statusCode, 200);
    EXPECT_EQ(Put(E::PurchaseGemProductEndpoint(23, 5)).statusCode, 200);
    // The clock now says 2025, so a stamp rewritten by the second purchase would show here. The
    // value has to remain the one from the first purchase.
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint())[1].created_at, Utc(2024, 5, 1, 8));
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint()).size(), 2u);
}

TEST_F(MockServerTest, MarksShowInTheListsThatReadThem) {
    // Different islands are marked as seen and as completed, so a mark stored under the wrong flag
    // would turn up in the wrong list.
    EXPECT_EQ(Put(E::MarkIslandAsSeenEndpoint(2)).statusCode, 200);
    EXPECT_EQ(Put(E::MarkIslandAsCompletedEndpoint(1)).statusCode, 200);
    EXPECT_EQ(Call(E::GetSeenIslandsEndpoint()), std::vector<int>{2});
    EXPECT_EQ(Call(E::GetCompletedIslandsEndpoint()), std::vector<int>{1});

    // Being current is exclusive: marking island 2 has to take the flag away from island 1.
    EXPECT_EQ(Put(E::MarkIslandAsCurrentEndpoint(2)).statusCode, 200);
    EXPECT_EQ(Call(E::GetCurrentIslandEndpoint()), (E::Models::Island{12, 2, "two"}));
    // The tables are read directly because the endpoint returns a single island and could hide a
    // second one that is still flagged.
    const auto& islands = server.data().islands();
    EXPECT_FALSE(islands[0].is_current);
    EXPECT_TRUE(islands[1].is_current);

    EXPECT_EQ(Put(E::MarkInhabitantAsSeenEndpoint(1)).statusCode, 200);
    EXPECT_EQ(Call(E::GetViewedInhabitantsEndpoint(1)), std::vector<int>{1});
    // The mark on inhabitant 1 must not leak into island 2's list. Inhabitant 1 lives in building
    // 1, through state 101, and so counts for island 1.
    EXPECT_TRUE(Call(E::GetViewedInhabitantsEndpoint(2)).empty());

    // Pages count for the island of their diary's inhabitant.
    EXPECT_EQ(Put(E::MarkDiaryPageAsSeenEndpoint(1)).statusCode, 200);
    // Page 4 belongs to diary 2 and so to inhabitant 2 on island 2. Each list below must hold its
    // own page and not the other.
    EXPECT_EQ(Put(E::MarkDiaryPageAsSeenEndpoint(4)).statusCode, 200);
    EXPECT_EQ(Call(E::GetSeenIslandDiaryPagesEndpoint(1)), std::vector<int>{1});
    EXPECT_EQ(Call(E::GetSeenIslandDiaryPagesEndpoint(2)), std::vector<int>{4});
}

// A server with the default tables has no current island. It answers 200 with a zero-valued
// island, so the client can parse the body as usual instead of handling a 404.
TEST_F(MockServerTest, NoIslandIsCurrentGivesAnIslandOfZeroValues) {
    MockServer empty;
    auto answer = Read(empty.Handle(Method::GET, "/islands/current", std::nullopt));
    EXPECT_EQ(answer.statusCode, 200);
    EXPECT_EQ(Json::FromJson<E::Models::Island>(*answer.responseBody), E::Models::Island{});
}

TEST_F(MockServerTest, AStoryProgressIsKeptUnderItsStoryAndShownInTheIslandStatus) {
    Answer answer = Put(E::CompleteStoryLineEndpoint(5, std::vector<int>{12, 15}));
    // Storing progress answers 201, where the upgrades, marks and purchases in these tests answer
    // 200.
    EXPECT_EQ(answer.statusCode, 201);
    // The chosen nodes 12 and 15 are kept as the JSON text "[12,15]", not as a parsed list, and
    // come back in that form.
    EXPECT_EQ(Json::FromJson<std::vector<StoryLineProgress>>(*answer.responseBody),
              (std::vector<StoryLineProgress>{{1, 5, 0, "[12,15]"}}));
    // An empty choice list is valid and is stored as "[]". It goes to story 6 so that the next
    // answer can show whether stories are kept apart.
    EXPECT_EQ(Put(E::CompleteStoryLineEndpoint(6, std::vector<int>{})).statusCode, 201);

    answer = Send(Method::POST, "/story_lines/5/story_line_progresses",
                  R"({"choice_node":3,"payload":"[1]"})");
    // Three entries are stored by now, two for story 5 and one for story 6. The answer holds 2,
    // because it lists the progress of the posted story only.
    EXPECT_EQ(Json::FromJson<std::vector<StoryLineProgress>>(*answer.responseBody).size(), 2u);

    // The client maps story_line_id through the story lines to the story gid.
    auto status = Call(E::GetIslandStatusEndpoint(1));
    // A second post for the same story is added behind the first and does not replace it, so story
    // 5 appears twice in the order sent.
    EXPECT_EQ(status.story_line_progresses,
              (std::vector<E::Models::StoryLineProgress>{{5, "[12,15]"}, {5, "[1]"}}));
    EXPECT_EQ(Call(E::GetIslandStatusEndpoint(2)).story_line_progresses,
              (std::vector<E::Models::StoryLineProgress>{{6, "[]"}}));
}

// One request and its exact answer. A body written as {} in the table is an empty optional,
// meaning no body at all, which differs from the text "{}".
struct ErrorCase {
    Method method;
    std::string uri;
    std::optional<std::string> body;
    int statusCode;
    std::string responseBody;
};

// Separates three outcomes: 400 for a value that cannot be read, 404 with a specific text for a
// readable id that does not exist, and 404 "unknown request" for a path, query or method that
// matches no route.
TEST_F(MockServerTest, BadIdsParametersAndBodiesGetErrorEnvelopes) {
    const std::string unknown = "unknown request";
    // Texts are compared exactly, so "island not found" and "Island not found" are distinct
    // answers. An id of 99999999999 gets 400, not 404, as a value that cannot be read. Numbers in
    // a body must be JSON numbers: "30" in quotes is refused and so is -1. An unexpected query is
    // not ignored: "/islands?page=2" is unknown although "/islands" exists.
    const std::vector<ErrorCase> cases = {
        {Method::GET, "/islands/7/status", {}, 404, "island not found"},
        {Method::GET, "/islands/x/status", {}, 400, "invalid param"},
        {Method::GET, "/islands/7/diary_pages/seen", {}, 404, "island not found"},
        {Method::GET, "/islands/x/diary_pages/seen", {}, 400, "invalid param"},
        {Method::PUT, "/islands/7/mark_as_seen", {}, 404, "Island not found"},
        {Method::PUT, "/islands/7/mark_as_current", {}, 404, "Island not found"},
        {Method::PUT, "/islands/7/mark_as_finished", {}, 404, "Island not found"},
        {Method::PUT, "/islands/7/open_chest_with_key", {}, 404, "Island not found"},
        {Method::PUT, "/islands/one/mark_as_seen", {}, 400, "Invalid parameter"},
        {Method::PUT, "/islands/99999999999/open_chest_with_key", {}, 400, "Invalid parameter"},
        {Method::PUT, "/inhabitants/9/mark_as_seen", {}, 404, "Inhabitant not found"},
        {Method::PUT, "/inhabitants/-/mark_as_seen", {}, 400, "Invalid parameter"},
        {Method::PUT, "/diary_pages/99/mark_as_seen", {}, 404, "Diary page not found"},
        {Method::PUT, "/diary_pages/1.5/mark_as_seen", {}, 400, "Invalid parameter"},
        {Method::GET, "/inhabitants/seen", {}, 400, "Invalid parameter"},
        {Method::GET, "/inhabitants/seen?island_id=x", {}, 400, "Invalid parameter"},
        {Method::GET, "/inhabitants/seen?island_id=7", {}, 404, "Island not found"},
        {Method::GET, "/buildings?island_id=x", {}, 400, "invalid param"},
        {Method::GET, "/building_states?island_id=1", {}, 400, "invalid param"},
        {Method::GET, "/story_lines?island_id=", {}, 400, "invalid param"},
        {Method::POST, "/building_states/x/upgrade", {}, 400, "invalid param"},
        {Method::POST, "/building_states/999/upgrade", {}, 404, "Building state not found"},
        {Method::POST, "/gem_products/x/purchases", R"({"expected_price":30})", 400,
         "invalid param"},
        {Method::POST, "/gem_products/22/purchases", {}, 400, "invalid param"},
        {Method::POST, "/gem_products/22/purchases", "{}", 400, "invalid param"},
        {Method::POST, "/gem_products/22/purchases", R"({"expected_price":-1})", 400,
         "invalid param"},
        {Method::POST, "/gem_products/22/purchases", R"({"expected_price":"30"})", 400,
         "invalid param"},
        {Method::POST, "/gem_products/22/purchases", "expected_price=30", 400, "invalid param"},
        {Method::POST, "/gem_products/22/purchases", "null", 400, "invalid param"},
        {Method::POST, "/gem_products/99/purchases", R"({"expected_price":1})", 404,
         "Product not found"},
        {Method::POST, "/story_lines/x/story_line_progresses", R"({"payload":"[1]"})", 400,
         "invalid param"},
        {Method::POST, "/story_lines/5/story_line_progresses", {}, 400, "invalid param"},
        {Method::POST, "/story_lines/5/story_line_progresses", R"({"choice_node":1})", 400,
         "invalid param"},
        {Method::POST, "/story_lines/5/story_line_progresses", R"({"payload":null})", 400,
         "invalid param"},
        {Method::POST, "/story_lines/5/story_line_progresses",
         R"({"choice_node":-1,"payload":"[1]"})", 400, "invalid param"},
        {Method::POST, "/story_lines/5/story_line_progresses", "[", 400, "invalid param"},
        {Method::POST, "/story_lines/99/story_line_progresses", R"({"payload":"[1]"})", 404,
         "Story line not found"},
        {Method::POST, "/story_lines/5", R"({"payload":"[1]"})", 404, unknown},
        {Method::POST, "/story_lines/5/other", R"({"payload":"[1]"})", 404, unknown},
        {Method::GET, "/users/me/gem", {}, 400, "invalid param"},
        {Method::GET, "/achievements/10", {}, 404, unknown},
        {Method::GET, "/islands?page=2", {}, 404, unknown},
        {Method::GET, "/islands/unlocked?with_created_at=false", {}, 404, unknown},
        {Method::GET, "/islands/1/status/extra", {}, 404, unknown},
        {Method::GET, "/gaming_constants/1", {}, 404, unknown},
        {Method::PUT, "/gaming_constants", {}, 404, unknown},
        {Method::GET, "/no_such_resource", {}, 404, unknown},
        {Method::GET, "/", {}, 404, unknown},
        {static_cast<Method>(9), "/islands", {}, 404, unknown},
        {Method::GET, "islands", {}, 400, "invalid uri 'islands': it must start with \"/\""},
        {Method::GET, "", {}, 400, "invalid uri '': it must start with \"/\""},
    };
    // All cases run in turn on one server, so a rejected request that still changed a table could
    // also upset the cases after it.
    for (const ErrorCase& c : cases) {
        // Names the failing case in the output, since every case shares the same two checks.
        SCOPED_TRACE(c.uri + " " + c.body.value_or("(no body)"));
        Answer answer = Send(c.method, c.uri, c.body);
        EXPECT_EQ(answer.statusCode, c.statusCode);
        EXPECT_EQ(answer.responseBody, c.responseBody);
    }
    // None of them changed anything.
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint()).size(), 1u);
    // Several cases name the existing story 5 and fail only on their body. The body therefore has
    // to be checked before anything is stored.
    EXPECT_TRUE(server.data().storyLineProgresses().empty());
    EXPECT_EQ(Call(E::GetCurrentIslandEndpoint()).gid, 1);
}

TEST_F(MockServerTest, ADeleteToAnyControllerIsAnUnknownRequest) {
    // Each of the nine controllers is reached by at least one uri. Several of these are valid with
    // another method, such as "/buildings" with GET, so the method alone causes the refusal.
    for (std::string uri : {"/building_states/101/upgrade", "/buildings", "/gaming_constants",
                            "/gem_products/islands", "/goals/1/complete", "/islands/1/mark_as_seen",
                            "/islands", "/story_lines", "/unlocks/chest_with_key_status",
                            "/users/1/gem", "/building_parts", "/opened_chests"}) {
        SCOPED_TRACE(uri);
        Answer answer = Send(Method::DELETE, uri);
        EXPECT_EQ(answer.statusCode, 404);
        // The server picks a controller by resource without looking at the method, so this 404
        // comes from the controllers themselves, in the same words the server uses for an unknown
        // resource.
        EXPECT_EQ(answer.responseBody, "unknown request");
    }
}

TEST_F(MockServerTest, NetworkPayloadsAreAnsweredLikeTheirParts) {
    // A request that only reads, so it can be repeated in each form and must give the same text
    // every time.
    E::GetIslandStatusEndpoint endpoint(1);
    Json::Value payload = Json::Value::object();
    payload["method"] = MethodExtensions::GetValue(endpoint.method());
    payload["uri"] = endpoint.uri();
    payload["body"] = nullptr;
    payload["name"] = std::string(endpoint.shortName());
    // The typed call is the baseline. The payload as a tree, the payload as text and the text verb
    // are compared with its whole envelope, not just with the parsed body.
    const std::string expected = server.Handle(endpoint.method(), endpoint.uri(), std::nullopt);
    EXPECT_EQ(server.HandleNetworkPayload(payload), expected);
    // The explicit string_view selects the text overload. The dumped string is a temporary that
    // lives until the call has returned.
    EXPECT_EQ(server.HandleNetworkPayload(std::string_view(Json::Dump(payload))), expected);
    EXPECT_EQ(server.Handle(std::string_view("GET"), endpoint.uri(), std::nullopt), expected);

    E::PurchaseGemProductEndpoint purchase(22, 30);
    // The payload is reused and "name" still holds the status endpoint's name. The purchase works
    // all the same, because the server does not read that member.
    payload["method"] = "POST";
    payload["uri"] = purchase.uri();
    payload["body"] = *purchase.body();
    EXPECT_EQ(Read(server.HandleNetworkPayload(payload)).statusCode, 200);
    // Reads the effect back: island 2 has joined island 1, so the body text inside the payload
    // reached the purchase.
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint()).size(), 2u);
}

TEST_F(MockServerTest, MalformedNetworkPayloadsGet400) {
    // The shape is checked in the order method, uri, body, and the verb last: "PATCH" is a proper
    // string and fails only when it is mapped to a method. A body given as an object is refused
    // because a body has to be text already.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "invalid request: "},
        {"[1]", "invalid request: the payload is not an object"},
        {R"({"uri":"/islands"})", "invalid request: 'method' must be a string"},
        {R"({"method":"GET"})", "invalid request: 'uri' must be a string"},
        {R"({"method":"GET","uri":5})", "invalid request: 'uri' must be a string"},
        {R"({"method":"GET","uri":"/islands","body":{}})",
         "invalid request: 'body' must be a string or null"},
        {R"({"method":"PATCH","uri":"/islands"})", "unknown method 'PATCH'"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        Answer answer = Read(server.HandleNetworkPayload(std::string_view(text)));
        EXPECT_EQ(answer.statusCode, 400);
        // Compares only the start of the answer, since for "not json" the parser's own message
        // follows the prefix.
        EXPECT_EQ(answer.responseBody->rfind(reason, 0), 0u) << *answer.responseBody;
    }
    // A payload without a body member is a request without a body.
    EXPECT_EQ(
        Read(server.HandleNetworkPayload(std::string_view(R"({"method":"GET","uri":"/islands"})")))
            .statusCode,
        200);
}

TEST(MockController, ComposeResponseWritesTheHostsEnvelope) {
    // The body is embedded as a JSON string, not as nested JSON, so its quotes are escaped and the
    // client parses twice: first the envelope, then the body.
    EXPECT_EQ(Controller::ComposeResponse(201, R"([{"a":"b"}])"),
              R"({"statusCode":201,"responseBody":"[{\"a\":\"b\"}]"})");
    // An empty body is written as "", not as null, and the member is not left out.
    EXPECT_EQ(Controller::ComposeResponse(200, ""), R"({"statusCode":200,"responseBody":""})");
}

}  // namespace
}  // namespace Mirelo::Utility::API::Mock
