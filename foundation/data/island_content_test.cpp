// The shipped content under content/ loads through the asset catalog, and its
// story graphs only name buildings, skins and inhabitants the island has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/data/island_data.h"
#include "foundation/data/outfit_data.h"
#include "platform/assets/catalog.h"
#include "platform/assets/object_template.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo::Data {
namespace {

// The environment variable wins when it is set and not empty. Otherwise three parent steps lead
// from this file through foundation/data and foundation to the repository.
std::filesystem::path ContentRoot() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR"); source && *source)
        return std::filesystem::path(source) / "content";
    // Run by hand: this file sits in <repository>/foundation/data/.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

// Members are constructed before the constructor's body runs, so the runtime already exists when
// the catalog gets its root.
struct IslandContentTest : ::testing::Test {
    IslandContentTest() { Assets::Catalog::Current().SetRoot(ContentRoot()); }

    template <class T>
    Assets::AssetRef<T> Load(const std::string& key) {
        auto handle = Assets::LoadAssetAsync<T>(key);
        runtime.loop().Frame(0.02);
        // The load has to finish within the single frame run above. EXPECT does not stop the test,
        // so Load still returns Result after a failure, and callers must assert the pointer before
        // they use it.
        EXPECT_EQ(handle.Status(), Assets::AssetStatus::Succeeded)
            << key << ": " << Engine::Log::Describe(handle.Error());
        // A shared_ptr<void> remembers how to destroy what it was made from, so handles of
        // different asset types fit in one list.
        kept.push_back(std::make_shared<Assets::AssetHandle<T>>(handle));
        return handle.Result();
    }

    // Declared before the runtime, which holds its address: the clock is built first and destroyed
    // last. The kept handles come after both and are released while the runtime still exists.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    // The handles keep the assets loaded for the test's length.
    std::vector<std::shared_ptr<void>> kept;
};

// Gives -1 for a field that is missing or not an integer. No building or inhabitant of island one
// has that id, so the lookup that follows returns null and the check fails.
int IdField(const NodeGraph::Node& node, const char* name) {
    const Json::Value& value = node.fields().value(name, Json::Value());
    return value.is_number_integer() ? value.get<int>() : -1;
}

TEST_F(IslandContentTest, IslandOneLoadsWithTheIdsTheSaveRecordsAndServerUse) {
    auto island = Load<IslandData>(IslandData::AssetKey(1));
    ASSERT_TRUE(island);
    EXPECT_EQ(island->id, 1);
    ASSERT_NE(island->islandPrefab, nullptr);
    EXPECT_EQ(island->islandPrefab->name(), "IslandScene/Island_1");

    std::vector<int> buildingIds, inhabitantIds, storyGids;
    for (const auto& b : island->buildings)
        buildingIds.push_back(b->id);
    for (const auto& i : island->inhabitants)
        inhabitantIds.push_back(i->id);
    for (const auto& s : island->storyGraphs)
        storyGids.push_back(s->storyGid);
    // The vectors are compared element by element, so the authored order counts as well as the
    // ids.
    EXPECT_EQ(buildingIds, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(inhabitantIds, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(storyGids, (std::vector<int>{1}));

    for (const auto& inhabitant : island->inhabitants) {
        // The loader accepts an inhabitant without a building; the shipped ones must each have
        // one.
        ASSERT_NE(inhabitant->requirement.building, nullptr) << inhabitant->id;
        EXPECT_GE(inhabitant->requirement.requiredLevel, 1) << inhabitant->id;
    }
    ASSERT_NE(island->introAnimData, nullptr);
    EXPECT_FALSE(island->introAnimData->openCurves.empty());
    // Curve i of either list drives the i-th animated property, so both lists must cover the same
    // number of properties.
    EXPECT_EQ(island->introAnimData->openCurves.size(), island->introAnimData->closeCurves.size());
}

TEST_F(IslandContentTest, IslandOneStoriesNameOnlyWhatTheIslandHas) {
    auto island = Load<IslandData>(IslandData::AssetKey(1));
    ASSERT_TRUE(island);
    for (const auto& story : island->storyGraphs) {
        SCOPED_TRACE("story " + std::to_string(story->storyGid));
        const Json::Value& fields = story->fields();
        // Loading takes an inhabitant id of 0 as no requirement. Here it fails, because no
        // inhabitant has that id.
        EXPECT_NE(island->FindInhabitant(fields.value("inhabitantRequirement", -1)), nullptr);

        int start = fields.value("startNodeId", -1);
        // Asserted rather than expected, because the walk below dereferences the start node.
        ASSERT_NE(story->GetNode(start), nullptr);
        const Json::Value& building = fields.value("buildingRequirement", Json::Value());
        ASSERT_TRUE(building.is_object());
        EXPECT_NE(island->FindBuilding(building.value("building", -1)), nullptr);

        // Every node is reached from the start.
        std::set<int> reached;
        // Depth-first walk along the outgoing connections. With links 1 to 2, 1 to 3 and 2 to 3,
        // node 3 is pushed twice, but the second insert into the set is refused and the node is
        // skipped. The same test ends the walk when a story loops back.
        std::vector<const NodeGraph::Node*> open{story->GetNode(start)};
        while (!open.empty()) {
            const NodeGraph::Node* node = open.back();
            open.pop_back();
            if (!reached.insert(node->id()).second) continue;
            for (NodeGraph::NodePort* port : node->Outputs())
                for (NodeGraph::NodePort* other : port->GetConnections())
                    open.push_back(&other->node());
        }
        EXPECT_EQ(reached.size(), story->nodes().size());

        // Only nodes that loaded as generic ones are checked. Their authored type, the name
        // written in the content, decides which fields must be right.
        for (const auto* node : story->GenericNodes()) {
            SCOPED_TRACE("node " + std::to_string(node->id()) + " " + node->authoredType());
            const std::string& type = node->authoredType();
            if (type == "DialogueNode") {
                EXPECT_NE(island->FindInhabitant(IdField(*node, "inhabitant")), nullptr);
                EXPECT_FALSE(node->fields().value("dialogueKey", "").empty());
            } else if (type == "OptionNode") {
                const Json::Value& options = node->fields().value("options", Json::Value());
                ASSERT_TRUE(options.is_array());
                EXPECT_GE(options.size(), 2u);
                // Option i leaves through the port with its index, so two options need "exits 0"
                // and "exits 1". Unless authored as dynamic ports, these are made from the
                // connections, so an option that leads nowhere has none.
                for (size_t i = 0; i < options.size(); ++i)
                    EXPECT_NE(node->GetOutputPort("exits " + std::to_string(i)), nullptr) << i;
            } else if (type == "AddBuildingSkinActionNode") {
                // The skin is looked up in the building the node names, so a skin of another
                // building does not count.
                auto target = island->FindBuilding(IdField(*node, "building"));
                ASSERT_NE(target, nullptr);
                EXPECT_NE(target->FindSkin(IdField(*node, "buildingSkin")), nullptr);
            } else {
                // A further type that loads as a generic node needs its own branch above before
                // the content can use it.
                ADD_FAILURE() << "unknown story node type";
            }
        }
    }
}

// Loading through AssetKey ties three things together: the key, the place of the file and the id
// written in it.
TEST_F(IslandContentTest, TheOutfitsLoadByTheirKeys) {
    for (int id : {1, 2}) {
        auto outfit = Load<OutfitData>(OutfitData::AssetKey(id));
        ASSERT_TRUE(outfit) << id;
        EXPECT_EQ(outfit->id, id);
        EXPECT_EQ(outfit->name_key, "outfit_" + std::to_string(id) + "_name");
        EXPECT_FALSE(outfit->lock_key.empty());
        EXPECT_NE(outfit->mascotPrefab, nullptr);
        EXPECT_NE(outfit->themePrefab, nullptr);
    }
}

}  // namespace
}  // namespace Mirelo::Data
