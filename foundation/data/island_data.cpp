/*
 * Turns an island's JSON into objects that refer to each other. FromValue reads the buildings
 * first, then the inhabitants, which look up their building among them, then the stories, which
 * resolve ids against both; in another order, valid content would fail to load. The Find methods
 * serve the duplicate checks and the story references during the load as well as later callers.
 * LoadAsset wraps all this and turns failures into one error type that carries the asset's key.
 */
#include "foundation/data/island_data.h"

#include <algorithm>
#include <cmath>

#include "foundation/data/content_json.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/asset_source.h"
#include "platform/engine/log.h"

namespace Mirelo::Data {

namespace {

void ReadVolume(const Json::Value& value, std::string_view member, float& volume,
                const std::string& name) {
    ContentJson::Read(value, member, volume);
    if (volume >= 0 && volume <= 1) return;
    // NaN fails both comparisons above and gets here too. It becomes 1, because std::clamp would
    // not bring it into the range; 1.5 becomes 1 and -0.2 becomes 0.
    float clamped = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    Engine::Log::Warning("Island '" + name + "': " + std::string(member) + " " +
                         std::to_string(volume) + " is outside 0 to 1; " + std::to_string(clamped) +
                         " is used");
    volume = clamped;
}

// Null is treated like a missing member: the setting keeps its defaults.
void ReadSetting(const Json::Value& value, std::string_view member, IslandAudioSetting& setting) {
    if (const Json::Value* item = ContentJson::Find(value, member); item && !item->is_null())
        setting = ContentJson::Within(std::string(member),
                                      [&] { return IslandAudioSetting::FromValue(*item); });
}

// The lookups return the first match, so a second object with the same id could not be found by
// it. The load fails instead.
[[noreturn]] void Twice(const char* what, int id) {
    throw Json::JsonMappingError(
        "", std::string("the island has two ") + what + " with the id " + std::to_string(id));
}

}  // namespace

std::string IslandData::GetNameKey() const {
    return "island_" + std::to_string(id) + "_name";
}

std::string IslandData::GetDescriptionKey() const {
    return "island_" + std::to_string(id) + "_description";
}

// Searches in list order and skips null entries. It also works while the list is still being
// filled, which FromValue relies on.
std::shared_ptr<BuildingData> IslandData::FindBuilding(int buildingId) const {
    for (const auto& building : buildings)
        if (building && building->id == buildingId) return building;
    return nullptr;
}

std::shared_ptr<InhabitantData> IslandData::FindInhabitant(int inhabitantId) const {
    for (const auto& inhabitant : inhabitants)
        if (inhabitant && inhabitant->id == inhabitantId) return inhabitant;
    return nullptr;
}

std::shared_ptr<StoryEditor::StoryGraph> IslandData::FindStoryGraph(int storyGid) const {
    for (const auto& graph : storyGraphs)
        if (graph && graph->storyGid == storyGid) return graph;
    return nullptr;
}

std::string IslandData::AssetKey(int islandId) {
    return "island_" + std::to_string(islandId) + "_island/data/data.asset";
}

std::shared_ptr<IslandData> IslandData::FromValue(const Json::Value& value,
                                                  const std::string& name) {
    using namespace ContentJson;
    auto island = std::make_shared<IslandData>();
    RequireObject(value);
    // Read before the lists, because the id is copied into each building, skin and inhabitant as
    // it is read.
    Read(value, "id", island->id);
    if (const Json::Value* prefab = Find(value, "islandPrefab"))
        island->islandPrefab = Within("islandPrefab", [&] { return ReadTemplate(*prefab); });

    ForEach(value, "buildings", [&](const Json::Value& item) {
        auto building = BuildingData::FromValue(item);
        // Must come before the push_back below, or the building would find itself and count as its
        // own duplicate.
        if (island->FindBuilding(building->id)) Twice("buildings", building->id);
        building->islandId = island->id;
        for (const auto& skin : building->buildingSkins)
            skin->islandId = island->id;
        island->buildings.push_back(std::move(building));
    });
    ForEach(value, "inhabitants", [&](const Json::Value& item) {
        auto inhabitant = InhabitantData::FromValue(item, island->buildings);
        if (island->FindInhabitant(inhabitant->id)) Twice("inhabitants", inhabitant->id);
        inhabitant->islandId = island->id;
        island->inhabitants.push_back(std::move(inhabitant));
    });
    size_t storyIndex = 0;
    // The index becomes part of the graph's name in messages: the second story of the default name
    // is "island storyGraphs[1]".
    ForEach(value, "storyGraphs", [&](const Json::Value& item) {
        std::shared_ptr<StoryEditor::StoryGraph> graph = StoryEditor::StoryGraph::FromValue(
            item, name + " storyGraphs[" + std::to_string(storyIndex++) + "]");
        if (island->FindStoryGraph(graph->storyGid)) Twice("story graphs", graph->storyGid);
        // At this point the island holds all its buildings and inhabitants but only the stories
        // before this one, so a reference to a later story could not be found.
        graph->ResolveReferences(*island);
        island->storyGraphs.push_back(std::move(graph));
    });

    ReadVolume(value, "bgmVolume", island->bgmVolume, name);
    ReadVolume(value, "windVolume", island->windVolume, name);
    ReadVolume(value, "waveVolume", island->waveVolume, name);
    ReadVolume(value, "birdVolume", island->birdVolume, name);
    ReadVolume(value, "lakeVolume", island->lakeVolume, name);
    ReadVolume(value, "bellVolume", island->bellVolume, name);

    ReadSetting(value, "wind1AudioSettings", island->wind1AudioSettings);
    ReadSetting(value, "wind2AudioSettings", island->wind2AudioSettings);
    ReadSetting(value, "waveAudioSettings", island->waveAudioSettings);
    ReadSetting(value, "bird1AudioSettings", island->bird1AudioSettings);
    ReadSetting(value, "bird2AudioSettings", island->bird2AudioSettings);
    ReadSetting(value, "lakeAudioSettings", island->lakeAudioSettings);
    ReadSetting(value, "bellAudioSettings", island->bellAudioSettings);

    if (const Json::Value* intro = Find(value, "introAnimData"); intro && !intro->is_null())
        island->introAnimData =
            Within("introAnimData", [&] { return IslandIntroAnimData::FromValue(*intro); });
    return island;
}

std::shared_ptr<IslandData> IslandData::LoadAsset(const Assets::AssetSource& source) {
    // Reading stays outside the try, so its errors pass through unchanged. What parsing and
    // FromValue throw is wrapped with the key, keeping the message.
    std::string text = source.ReadText();
    try {
        return FromValue(Json::Parse(text), source.key);
    } catch (const std::exception& error) {
        throw Assets::AssetLoadError(source.key, "Mirelo::Data::IslandData", error.what());
    }
}

}  // namespace Mirelo::Data
