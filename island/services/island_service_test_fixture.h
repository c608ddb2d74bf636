// Test fixture of the island services: the state stores' fixture (engine on a
// manual clock, host answering "NETWORK" requests with the mock server, save
// and content folders of the test's own) with BuildingManager and
// InhabitantManager registered, islands 1 and 2 written as content, and the
// analytics events of the bus collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/state/store_test_fixture.h"
#include "foundation/events/analytics_event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "foundation/save_system/island_save_data.h"
#include "island/island_services.h"
#include "island/services/building_manager.h"
#include "island/services/inhabitant_manager.h"
#include "platform/rx/composite_disposable.h"

namespace Mirelo::IslandScene::Testing {

// Two buildings (1 and 2, skins 1 and 2 on building 2) and three inhabitants
// (1 and 2 with the new-resident pop-up, 3 without).
inline const char* kIslandMembers =
    R"("buildings": [{"id": 1, "levelSizeDatas": ["S10", "S20", "S30"]},)"
    R"(              {"id": 2, "buildingSkins": [{"id": 1}, {"id": 2}]}],)"
    R"("inhabitants": [{"id": 1, "requirement": {"building": 1, "requiredLevel": 1}},)"
    R"(                {"id": 2, "requirement": {"building": 2, "requiredLevel": 1}},)"
    R"(                {"id": 3, "shouldShowNewResidentUI": false}])";

struct IslandServiceFixture : Mirelo::Testing::StoreFixture {
    std::vector<Events::AnalyticsEvent> analytics;
    Rx::CompositeDisposable watching;

    IslandServiceFixture() {
        IslandServices::RegisterBuildingManager(container);
        IslandServices::RegisterInhabitantManager(container);
        WriteIsland(1, kIslandMembers);
        WriteIsland(2, kIslandMembers);
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         *events, Events::EventNames::AnalyticsLogEvent)
                         .Subscribe([this](const Events::Event& e) {
                             analytics.push_back(*e.args.at(0).As<Events::AnalyticsEvent>());
                         }));
    }
    ~IslandServiceFixture() override { watching.Dispose(); }

    BuildingManager& buildings() { return *container.GetObject<BuildingManager>(); }
    InhabitantManager& inhabitants() { return *container.GetObject<InhabitantManager>(); }

    // Makes `islandId` the user's current island (islands 1 and 2 unlocked)
    // and loads it with `record` (an empty one when none) saved as its
    // progress. An island already loaded keeps the record it has.
    void MakeCurrent(int islandId, const SaveSystem::IslandSaveData* record = nullptr) {
        WriteRecord(record ? *record : SaveSystem::IslandSaveData(islandId));
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1, 2};
        user->unlockedIslandCreatedTime = {kNow, kNow};
        user->currentIslandId = islandId;
        ASSERT_TRUE(Run(users().Update(user)).completed);
        ASSERT_FALSE(Run(islands().LoadIsland(islandId)).values.empty());
        ASSERT_NE(islands().IslandStatus().Value(), nullptr);
        ASSERT_EQ(islands().IslandStatus().Value()->islandId, islandId);
    }

    std::shared_ptr<Data::BuildingData> ContentBuilding(int id) {
        return islands().CurrentIsland().Value()->FindBuilding(id);
    }
    std::shared_ptr<Data::InhabitantData> ContentInhabitant(int id) {
        return islands().CurrentIsland().Value()->FindInhabitant(id);
    }

    // A record of `islandId` holding the states of levels 1 to 3 of
    // buildings 1 and 2 (gid = building × 100 + level) and building 1 at
    // `level1`.
    static SaveSystem::IslandSaveData RecordWithStates(int islandId, int level1) {
        SaveSystem::IslandSaveData record(islandId);
        for (int building = 1; building <= 2; ++building)
            for (int level = 1; level <= 3; ++level)
                record.buildingStates.emplace_back(building * 100 + level, building, building,
                                                   level);
        SaveSystem::BuildingProgress progress(1);
        progress.level = level1;
        progress.maxLevel = 3;
        record.buildingProgresses.push_back(progress);
        return record;
    }
};

}  // namespace Mirelo::IslandScene::Testing
