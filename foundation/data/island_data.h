// IslandData: the authored content of one island, loaded by the key
// "island_{0}_island/data/data.asset": its scene template, buildings,
// inhabitants, stories, ambience volumes and settings, and introduction
// curves. Buildings, skins and inhabitants are shared objects: an
// inhabitant's requirement points at the island's own BuildingData, so the
// size the island scene sets on a building is seen through every reference.
//
// The JSON form (every member optional; unknown members are ignored):
//   {
//     "id": 1,
//     "islandPrefab": "IslandScene/Island_1",      object template name
//     "buildings": [ {"id": 2, "size": "S10", "levelSizeDatas": ["S10", "S20"],
//                     "buildingSkins": [{"id": 1}]} ],
//     "inhabitants": [ {"id": 1, "shouldShowNewResidentUI": true,
//                       "requirement": {"building": 2, "requiredLevel": 1}} ],
//     "storyGraphs": [ { node graph, "fields": {"storyGid": 1, ...} } ],
//     "bgmVolume": 1, "windVolume": 1, ... (0 to 1),
//     "wind1AudioSettings": {"play": true, ...}, ... (seven settings),
//     "introAnimData": {"openCurves": [...], "closeCurves": [...]}
//   }
// Content faults (a wrong type, a building id, inhabitant id or story gid
// given twice, a requirement naming a building the island lacks, a story
// graph that does not load) fail the load naming the member. A volume outside
// 0 to 1 is clamped into it, with a warning.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/data/building_data.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/data/island_audio_setting.h"
#include "foundation/data/island_intro_anim_data.h"
#include "foundation/data/story_graph.h"
#include "platform/assets/fwd.h"
#include "platform/json/record.h"

namespace Mirelo::Data {

class IslandData {
  public:
    int id = 0;
    // The island's scene content; null when none is authored.
    std::shared_ptr<Assets::ObjectTemplate> islandPrefab;
    std::vector<std::shared_ptr<BuildingData>> buildings;
    std::vector<std::shared_ptr<InhabitantData>> inhabitants;
    std::vector<std::shared_ptr<StoryEditor::StoryGraph>> storyGraphs;

    float bgmVolume = 1;
    float windVolume = 1;
    float waveVolume = 1;
    float birdVolume = 1;
    float lakeVolume = 1;
    float bellVolume = 1;

    IslandAudioSetting wind1AudioSettings;
    IslandAudioSetting wind2AudioSettings;
    IslandAudioSetting waveAudioSettings;
    IslandAudioSetting bird1AudioSettings;
    IslandAudioSetting bird2AudioSettings;
    IslandAudioSetting lakeAudioSettings;
    IslandAudioSetting bellAudioSettings;

    // Null when none is authored.
    std::shared_ptr<IslandIntroAnimData> introAnimData;

    // "island_{0}_name" and "island_{0}_description" with the id.
    std::string GetNameKey() const;
    std::string GetDescriptionKey() const;

    // By id (story graph by storyGid); null when the island has none.
    std::shared_ptr<BuildingData> FindBuilding(int buildingId) const;
    std::shared_ptr<InhabitantData> FindInhabitant(int inhabitantId) const;
    std::shared_ptr<StoryEditor::StoryGraph> FindStoryGraph(int storyGid) const;

    // "island_{0}_island/data/data.asset" with the island id.
    static std::string AssetKey(int islandId);

    // Throws Json::JsonMappingError naming the member, or NodeGraph::GraphError
    // for a story graph; `name` names the story graphs in messages.
    static std::shared_ptr<IslandData> FromValue(const Json::Value& value,
                                                 const std::string& name = "island");
    // The catalog's loader: faults become Assets::AssetLoadError naming the key.
    static std::shared_ptr<IslandData> LoadAsset(const Assets::AssetSource& source);
};

}  // namespace Mirelo::Data
