// The mock's authored data under content/mock/ loads through the catalog,
// agrees with island 1's content, and carries a first session; broken data
// assets fail naming their key and leave the rest of the mock working.
#include "host_link/mock/mock_data_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/data/island_data.h"
#include "host_link/api/api_provider_types.h"
#include "host_link/api/endpoints.h"
#include "host_link/api/i_endpoint_extensions.h"
#include "host_link/mock/mock_server.h"
#include "platform/assets/catalog.h"
#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo::Utility::API::Mock {
namespace {

namespace E = Endpoints;

// MIRELO_SOURCE_DIR wins when it is set and not empty. Otherwise the three parent_path() steps
// strip the file name, mock and host_link in turn, so /r/host_link/mock/x.cpp gives /r/content.
// Moving this file to another depth changes the number of steps needed.
std::filesystem::path ContentRoot() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR"); source && *source)
        return std::filesystem::path(source) / "content";
    // Run by hand: this file sits in <repository>/host_link/mock/.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

// Members are built in the order they stand: the clock must exist before the runtime that is given
// its address, and the current catalog is looked up once the runtime has been built.
struct MockDataLoaderTest : ::testing::Test {
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    Assets::Catalog& catalog = Assets::Catalog::Current();
};

struct AuthoredMockTest : MockDataLoaderTest {
    AuthoredMockTest() {
        catalog.SetRoot(ContentRoot());
        server = MockServer::FromAssets(catalog);
    }

    // Hands the endpoint's method, URI and body straight to the server object and reads the
    // answer's envelope. A status outside 200 to 299 marks the test as failed but does not stop
    // it, so the parsing below still runs.
    template <class Endpoint>
    auto Call(const Endpoint& endpoint) {
        auto answer = Json::FromJson<APIProviderTypes::Payload>(
            server->Handle(endpoint.method(), endpoint.uri(), endpoint.body()));
        EXPECT_GE(answer.statusCode, 200)
            << endpoint.uri() << ": " << answer.responseBody.value_or("");
        EXPECT_LE(answer.statusCode, 299) << endpoint.uri();
        // The two branches return different types, so the choice has to be made at compile time:
        // endpoints without a Result type give back the whole payload, the others their parsed
        // body.
        if constexpr (!requires { typename Endpoint::Result; })
            return answer;
        else
            return IEndpointExtensions::ParseResponseBody(endpoint, answer.responseBody);
    }

    // Members are initialised before the constructor body runs, so the capture is already active
    // while FromAssets loads. LoadsWithoutErrors depends on this.
    Engine::LogCapture log;
    std::unique_ptr<MockServer> server;
};

TEST_F(AuthoredMockTest, LoadsWithoutErrors) {
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    std::vector<int> gids;
    for (const Island& island : server->data().islands())
        gids.push_back(island.gid);
    // Compares the order as well as the values, so swapped island rows fail too.
    EXPECT_EQ(gids, (std::vector<int>{1, 2, 3}));
}

// Checks the mock's rows against the content asset of island 1, so that a change to one without
// the other shows up as a failure.
TEST_F(AuthoredMockTest, AgreesWithIslandOnesContent) {
    auto handle = catalog.LoadAssetAsync<Data::IslandData>(Data::IslandData::AssetKey(1));
    const Data::IslandData* island = handle.WaitForCompletion().Get();
    ASSERT_NE(island, nullptr) << Engine::Log::Describe(handle.Error());
    const MockData& data = server->data();

    std::vector<int> contentBuildings, mockBuildings;
    for (const auto& building : island->buildings)
        contentBuildings.push_back(building->id);
    for (const Building& building : data.Buildings(1))
        mockBuildings.push_back(building.gid);
    // Both lists keep their source order, so the authored buildings must stand in the same order
    // as in the content.
    EXPECT_EQ(mockBuildings, contentBuildings);

    // As many levels as the content sizes, each state named gid * 100 + level.
    for (const Building& building : data.Buildings(1)) {
        SCOPED_TRACE("building " + std::to_string(building.gid));
        auto content = island->FindBuilding(building.gid);
        // Content without level sizes gives no count to compare; the numbering of the states is
        // still checked below.
        if (content->levelSizeDatas) {
            EXPECT_EQ(building.building_states.size(), content->levelSizeDatas->size());
        }
        // The index counts from 0 and levels from 1: for building 2, i = 0 must be level 1 with id
        // 201 and i = 1 level 2 with id 202.
        for (size_t i = 0; i < building.building_states.size(); ++i) {
            EXPECT_EQ(building.building_states[i].level, int(i) + 1);
            EXPECT_EQ(building.building_states[i].id, building.gid * 100 + int(i) + 1);
        }
    }

    // Each inhabitant moves in with the state of its content requirement.
    ASSERT_EQ(data.inhabitants().size(), island->inhabitants.size());
    for (const Inhabitant& inhabitant : data.inhabitants()) {
        SCOPED_TRACE("inhabitant " + std::to_string(inhabitant.gid));
        auto content = island->FindInhabitant(inhabitant.gid);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(inhabitant.island_id, 1);
        const auto& states = data.buildingStates();
        auto state = std::find_if(states.begin(), states.end(), [&](const BuildingState& s) {
            return s.id == inhabitant.building_state_id;
        });
        // Has to be an ASSERT, which leaves the test: the lines below dereference state, and that
        // is not allowed for end().
        ASSERT_NE(state, states.end());
        EXPECT_EQ(state->building_id, content->requirement.building->id);
        EXPECT_EQ(state->level, content->requirement.requiredLevel);
    }

    // The island scene posts a story under its gid, so story line ids are gids.
    ASSERT_EQ(data.StoryLines(1).size(), island->storyGraphs.size());
    for (const StoryLine& storyLine : data.StoryLines(1)) {
        EXPECT_NE(island->FindStoryGraph(storyLine.gid), nullptr) << storyLine.gid;
        EXPECT_EQ(storyLine.id, storyLine.gid);
    }

    for (const Diary& diary : data.diaries())
        EXPECT_NE(island->FindInhabitant(diary.inhabitant_gid), nullptr) << diary.gid;
}

// Plays one session against one server, so the order of the calls matters: later expectations rest
// on what the earlier calls changed.
TEST_F(AuthoredMockTest, CarriesAFirstSession) {
    EXPECT_EQ(Call(E::GetCurrentIslandEndpoint()).gid, 1);
    auto status = Call(E::GetIslandStatusEndpoint(1));
    EXPECT_EQ(status.upgraded_building_levels.size(), 4u);
    EXPECT_TRUE(status.visible_inhabitant_gids.empty());
    EXPECT_EQ(status.diaries.size(), 2u);

    // The home tutorial fills building 2's level-1 bar.
    auto states = Call(E::GetBuildingStateEndpoint(1, 2));
    // Stops the test on an empty list, since states[0] is read next.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0].level, 1);
    EXPECT_EQ(states[0].required_building_parts_amount, 10);

    auto chest = Call(E::OpenChestEndpoint(1));
    // The entry {2, 10} matches the 10 parts that level 1 of building 2 asks for above.
    EXPECT_EQ(chest.building_parts, (std::vector<E::Models::BuildingPartReward>{{1, 10}, {2, 10}}));
    EXPECT_EQ(chest.diary_pages, (std::vector<E::Models::DiaryPage>{{2, 1}}));

    // State ids are gid * 100 + level, so 201 and 202 are levels 1 and 2 of building 2. Afterwards
    // the status reports the pair {2, 2} for it.
    Call(E::UpgradeBuildingEndpoint(201));
    Call(E::UpgradeBuildingEndpoint(202));
    Call(E::CompleteStoryLineEndpoint(1, std::vector<int>{0, 1, 2, 3, 5}));
    // The earlier status is a copy from before the upgrades, so it has to be fetched again. The
    // visible inhabitants were empty then and now hold gid 2.
    status = Call(E::GetIslandStatusEndpoint(1));
    EXPECT_EQ(status.visible_inhabitant_gids, std::vector<int>{2});
    EXPECT_EQ(status.upgraded_building_levels[1], (E::Models::BuildingLevel{2, 2}));
    EXPECT_EQ(status.story_line_progresses,
              (std::vector<E::Models::StoryLineProgress>{{1, "[0,1,2,3,5]"}}));

    // The price list maps products to islands through the islands' row ids.
    auto islands = Call(E::GetIslandsEndpoint());
    auto products = Call(E::GetGemProductIslandsEndpoint()).products;
    ASSERT_EQ(products.size(), 2u);
    // Products point to row ids while the expectations are in gids, so this map translates. The
    // lookups use at(), which throws on an unknown id, where operator[] would insert a 0.
    std::map<int, int> gidOfId;
    for (const auto& entry : islands)
        gidOfId[entry.id] = entry.gid;
    EXPECT_EQ(gidOfId.at(products[0].productable_id), 2);
    EXPECT_EQ(gidOfId.at(products[1].productable_id), 3);

    // products[0] is the one for island 2, as checked above; buying it at its listed price brings
    // the unlocked islands to two.
    Call(E::PurchaseGemProductEndpoint(products[0].id, products[0].price));
    EXPECT_EQ(Call(E::GetUnlockedIslandsEndpoint()).size(), 2u);
}

// Gives a test its own content root in a temporary directory. root is initialised before the
// constructor body, so SetRoot gets the finished path; the destructor removes the files before the
// base fixture's runtime is torn down.
struct WrittenMockTest : MockDataLoaderTest {
    WrittenMockTest() { catalog.SetRoot(root); }
    ~WrittenMockTest() override { std::filesystem::remove_all(root); }

    // Creates the key's parent directories first, because the root starts out without a mock
    // directory.
    void Write(const std::string& key, const std::string& text) {
        std::filesystem::create_directories((root / key).parent_path());
        Engine::WriteFileAtomically((root / key).string(), text);
    }

    std::filesystem::path root = Engine::MakeTempDirectory("mock_data_loader_test");
};

// islandsJson is a string whose text is the array and productsJson is the array itself; both forms
// must give one row. The settings leave out mockDataIslands, so there are no island assets to
// load.
TEST_F(WrittenMockTest, ATextMayBeAStringHoldingTheArray) {
    Write("mock/products.asset",
          R"({"islandsJson": "[{\"gid\": 4, \"has_unlocked\": true}]",
              "productsJson": [{"id": 9, "productable_type": "Island"}]})");
    Write("mock/settings.asset", R"({"mockDataProducts": "mock/products.asset"})");
    MockData data = MockDataLoader::LoadMockData(catalog, "mock/settings.asset");
    ASSERT_EQ(data.islands().size(), 1u);
    EXPECT_EQ(data.islands()[0].gid, 4);
    EXPECT_EQ(data.products().size(), 1u);
    // Authored data replaces the starting rows.
    EXPECT_TRUE(data.diaries().empty());
}

// island_1 fails on a text where gid needs an int, and the second key has no file. island_2 stands
// after both, so its building in the result shows that the loop carries on past failures.
TEST_F(WrittenMockTest, ABrokenAssetFailsNamingItsKeyAndTheRestStillLoads) {
    Write("mock/products.asset", R"({"islandsJson": [{"gid": 1}]})");
    Write("mock/island_1.asset", R"({"buildingJson": [{"gid": "one"}]})");
    Write("mock/island_2.asset", R"({"buildingJson": [{"gid": 2, "island_id": 2}]})");
    Write("mock/settings.asset", R"({"mockDataProducts": "mock/products.asset",
        "mockDataIslands": ["mock/island_1.asset", "mock/missing.asset", "mock/island_2.asset"]})");

    Engine::LogCapture log;
    MockData data = MockDataLoader::LoadMockData(catalog, "mock/settings.asset");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "mock/island_1.asset"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "buildingJson"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "mock/missing.asset"));
    EXPECT_EQ(data.islands().size(), 1u);
    ASSERT_EQ(data.Buildings(std::nullopt).size(), 1u);
    EXPECT_EQ(data.Buildings(std::nullopt)[0].gid, 2);

    // Three kinds of bad file: a top level that is not an object, a number where a list belongs,
    // and text that is not JSON. The asset is loaded directly here, so the handle's own status and
    // error can be checked.
    for (std::string text : {"[]", R"({"buildingJson": 5})", "not json"}) {
        SCOPED_TRACE(text);
        Write("mock/bad.asset", text);
        auto handle = catalog.LoadAssetAsync<MockDataIsland>("mock/bad.asset");
        handle.WaitForCompletion();
        EXPECT_EQ(handle.Status(), Assets::AssetStatus::Failed);
        EXPECT_NE(Engine::Log::Describe(handle.Error()).find("mock/bad.asset"), std::string::npos);
    }
}

// The starting rows are told apart from authored ones by their counts: no islands, six diary pages
// and two diaries.
TEST_F(WrittenMockTest, WithoutSettingsTheMockStartsWithItsBuiltInRows) {
    Engine::LogCapture log;
    MockData data = MockDataLoader::LoadMockData(catalog, "mock/none.asset");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "mock/none.asset"));
    EXPECT_TRUE(data.islands().empty());
    EXPECT_EQ(data.diaryPages().size(), 6u);
    EXPECT_EQ(data.diaries().size(), 2u);
}

TEST_F(WrittenMockTest, TheSceneComponentBuildsTheTablesFromTheAssetsItHolds) {
    Write("mock/products.asset", R"({"islandsJson": [{"gid": 1}, {"gid": 2}]})");
    Write("mock/island.asset", R"({"inhabitantJson": [{"gid": 8, "island_id": 1}]})");
    auto& object = Engine::GameObject::Create("MockDataLoader");
    auto& loader = object.AddComponent<MockDataLoader>();
    loader.SetMockDataProducts(catalog.LoadAssetAsync<MockDataProducts>("mock/products.asset"));
    loader.SetMockDataIslands({catalog.LoadAssetAsync<MockDataIsland>("mock/island.asset"),
                               catalog.LoadAssetAsync<MockDataIsland>("mock/missing.asset")});
    // CreateMockData does not wait for its handles, so a frame has to run first to let the
    // requested loads finish.
    runtime.loop().Frame(0.02);

    MockData data = loader.CreateMockData();
    EXPECT_EQ(data.islands().size(), 2u);
    ASSERT_EQ(data.inhabitants().size(), 1u);
    EXPECT_EQ(data.inhabitants()[0].gid, 8);
}

}  // namespace
}  // namespace Mirelo::Utility::API::Mock
