// The island 1 template built from the shipped content: every building and
// inhabitant of the island has its view, and an island record shows its
// levels, skins and inhabitants on them.
#include "island/world/island_template.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "island/services/island_service_test_fixture.h"
#include "island/world/buildings_controller.h"
#include "island/world/inhabitants_controller.h"
#include "platform/assets/catalog.h"
#include "platform/assets/object_template.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/gfx/sprite.h"

namespace Mirelo::IslandScene {
namespace {

namespace fs = std::filesystem;

// An explicit source directory wins. Otherwise the search climbs from the working directory: from
// /a/b it tries /a/b, /a and /, and takes the first that holds the island's data file.
fs::path ShippedContent() {
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/island_1_island/data/data.asset")) return at / "content";
        // The parent of the root directory is the root itself, never empty, so without this stop
        // the loop would not end.
        if (at == at.parent_path()) break;
    }
    return "content";
}

struct Island1 : Testing::IslandServiceFixture {
    Engine::Scene& scene = Engine::World::Current().CreateScene("Island");

    Island1() {
        Assets::Catalog::Current().SetRoot(ShippedContent().string());
        // Given the fixture's own container, so the builder sees the same current island that the
        // test sets up.
        IslandTemplate::Register(&container);
    }
    // Runs before the base fixture is torn down, so the template holding a pointer to the
    // container is gone first.
    ~Island1() override { IslandTemplate::Unregister(); }
};

TEST_F(Island1, TheTemplateShowsTheRecordsLevelsSkinsAndInhabitants) {
    SaveSystem::IslandSaveData record(1);
    // Levels 3, 2, 0 and 1 for buildings 1 to 4: a high level, one with a skin, one not built and
    // a first level.
    for (auto [gid, level] : {std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 0}, std::pair{4, 1}}) {
        SaveSystem::BuildingProgress progress(gid);
        progress.level = level;
        record.buildingProgresses.push_back(progress);
    }
    SaveSystem::StoryLineProgress story;
    story.storyGid = 1;
    story.playerChoices = {0, 1, 2, 4, 5};  // the answer that grants skin 2 of building 2
    record.storyLineProgresses.push_back(story);
    record.visibleCharacterGids = {1, 2};
    // Has to come before the template is placed, since the builder reads the current island and
    // its sheet at that moment.
    MakeCurrent(1, &record);
    ASSERT_NE(islands().CurrentIsland().Value()->islandPrefab, nullptr);

    auto& root = scene.CreateGameObject("IslandRoot");
    islands().CurrentIsland().Value()->islandPrefab->Instantiate(&root.transform());
    auto& controllers = scene.CreateGameObject("Controllers");
    auto& buildings = controllers.AddComponent<BuildingsController>(container);
    auto& inhabitants = controllers.AddComponent<InhabitantsController>();
    // The template creates models and figures switched off; this call and the next apply the
    // record and turn on those it asks for.
    buildings.UpdateBuildingViews(islands().IslandStatus().Value().get());
    inhabitants.UpdateInhabitantViews(islands().IslandStatus().Value().get());

    // The sprite shown by each building, and whether each inhabitant is out.
    auto shown = [&](int gid) {
        std::string names;
        BuildingView* view = buildings.GetBuildingView(gid);
        if (!view) return std::string("no view");
        // Inactive children are skipped, so the list holds only what is visible. Two pictures
        // shown at once would come out as two names and fail the comparison.
        for (auto* r : view->GetComponentsInChildren<Gfx::SpriteRenderer>(false))
            names += (names.empty() ? "" : " ") + (r->sprite() ? r->sprite()->name() : "?");
        return names;
    };
    EXPECT_EQ(shown(1), "building_1_level_3");
    // Only the skin's name: the base sprite of level 2 must be off while the skin is on.
    EXPECT_EQ(shown(2), "building_2_level_2_skin_2");
    EXPECT_EQ(shown(3), "");
    EXPECT_EQ(shown(4), "building_4_level_1");
    // Entry 0 is the empty one for level 0, followed by the two models. The building at level 0
    // has its models but shows none.
    EXPECT_EQ(buildings.GetBuildingView(3)->BuildingLevels().size(), 3u) << "two level models";
    for (int gid : {1, 2, 3}) {
        InhabitantView* view = inhabitants.GetInhabitantView(gid);
        ASSERT_NE(view, nullptr) << gid;
        // Inhabitant 3 is missing from the visible ids, so it has a view and a figure, but the
        // figure stays off.
        EXPECT_EQ(view->controllers.at(0)->gameObject().activeSelf(), gid != 3) << gid;
    }
}

}  // namespace
}  // namespace Mirelo::IslandScene
