/*
 * Turns the current island's save record into tile records and publishes them as one read-only set
 * through a reactive property. The building and inhabitant lists are kept beside it for the detail
 * pages and hold the same record objects as the published groups. SetIslandData appends to those
 * lists, so ReleaseData has to run before it is called again.
 */
#include "island/screens/collection_ui_view_model.h"

#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "core/island/zt_atlas.h"
#include "foundation/save_system/island_save_data_errors.h"
#include "platform/engine/log.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

namespace {

std::shared_ptr<Gfx::Sprite> SpriteOf(const ZtAtlas* atlas, const std::string& name) {
    return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace

void CollectionUIViewModel::SetIslandData(const IslandManager::IslandRef& island) {
    if (!island) return;
    IslandManager& islands = *container().GetObject<IslandManager>();
    const std::shared_ptr<ZtAtlas> atlas = islands.currentIslandZtAtlas();
    const IslandManager::Record record = islands.IslandStatus().Value();
    const std::string id = std::to_string(island->id);
    auto header = SpriteOf(atlas.get(), "header_island_" + id);
    auto headerBackground = SpriteOf(atlas.get(), "header_island_" + id + "_bg");
    // Nothing has been changed up to this point, so without a record the lists and the last
    // published data stay as they were.
    if (!record) return;

    for (const auto& building : island->buildings) {
        if (!building) continue;
        const SaveSystem::BuildingProgress progress = record->GetBuildingProgress(building->id);
        // The costs shown are those of the next level: level 1 of 3 asks for state 2, while 3 of 3
        // stays at 3.
        const int level = progress.level < progress.maxLevel ? progress.level + 1 : progress.level;
        std::optional<SaveSystem::BuildingState> state;
        // Caught per building, so one missing state leaves that tile without costs and the loop
        // goes on to the next building.
        try {
            state = record->GetBuildingState(building->id, level);
        } catch (const SaveSystem::BuildingStateNotFoundError& error) {
            // Not synced yet: the tile shows no costs and nothing can be built.
            Engine::Log::Warning(std::string("[CollectionUIViewModel :] ") + error.what());
        }
        _buildingItems.push_back(std::make_shared<CollectionListGroupBuildingItemData>(
            building, progress, state,
            SpriteOf(atlas.get(), "building_icon_" + std::to_string(building->id))));
    }
    for (const auto& inhabitant : island->inhabitants) {
        if (!inhabitant) continue;
        const std::string gid = std::to_string(inhabitant->id);
        _inhabitantItems.push_back(std::make_shared<CollectionListGroupInhabitantItemData>(
            inhabitant, island->id, record->IsInhabitantUnlocked(inhabitant->id),
            SpriteOf(atlas.get(), "characters_icon_" + gid),
            SpriteOf(atlas.get(), "characters_avatar_" + gid)));
    }

    auto& localization = *container().GetObject<LocalizationManager>();
    auto data = std::make_shared<IslandCollectionData>();
    data->island = island;
    data->headerSprite = std::move(header);
    data->headerBackgroundSprite = std::move(headerBackground);
    // Buildings come first, then inhabitants, and a group without entries is still published with
    // its title.
    data->dataSet.push_back({localization.GetLocalizedString("island_build"),
                             {_buildingItems.begin(), _buildingItems.end()}});
    data->dataSet.push_back({localization.GetLocalizedString("island_cha"),
                             {_inhabitantItems.begin(), _inhabitantItems.end()}});
    _collectionData.SetValue(std::move(data));
}

void CollectionUIViewModel::ReleaseData() {
    // Whoever still holds the published set keeps its records alive, since its groups have their
    // own shared references.
    _collectionData.SetValue(nullptr);
    _buildingItems.clear();
    _inhabitantItems.clear();
}

bool CollectionUIViewModel::ShouldAddBreakLineWithoutWrapOverFlow() {
    return container().GetObject<LocalizationManager>()->currentLanguageCode().Value() == "th";
}

}  // namespace Mirelo::IslandScene
