#include "island/story/stories_controller.h"

#include <algorithm>
#include <charconv>

#include "core/preferences/player_prefs_manager.h"
#include "foundation/data/building_data.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/save_system/island_save_data.h"
#include "island/story/island_share_trigger.h"
#include "island/story/story_view.h"
#include "island/world/building_view.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace Mirelo::IslandScene {

StoriesController::StoriesController(DIContainer& container)
    : _lazyPlayerPrefsManager(container) {}

std::vector<int> StoriesController::ParseIslandShareShowed(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        int id = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        if (ec == std::errc() && ptr == piece.data() + piece.size() && !piece.empty())
            ids.push_back(id);
        else
            Engine::Log::Warning("[StoriesController :] island_share_showed holds \"" + piece +
                                 "\", which is no island id; it is skipped");
        start = end + 1;
    }
    return ids;
}

void StoriesController::Init() {
    _islandShareShowed = ParseIslandShareShowed(_lazyPlayerPrefsManager->IslandShareShowed());
    _storyViewIndices.clear();
    for (StoryView* view : world().FindObjectsOfType<StoryView>()) {
        if (!view->storyGraph()) {
            Engine::Log::Error("[StoriesController :] story view " + view->gameObject().name() +
                               " has no graph");
            continue;
        }
        const int gid = view->storyGraph()->storyGid;
        if (!_storyViewIndices.emplace(gid, view).second)
            Engine::Log::Error("[StoriesController :] story " + std::to_string(gid) +
                               " has a second view; the first is kept");
    }
    _islandShareTrigger = world().FindObjectOfType<IslandShareTrigger>(true);
}

void StoriesController::DisableAllViews() {
    Init();
    for (auto& [gid, view] : _storyViewIndices)
        if (StoryView* v = view.Get()) v->SetStoryEnable(false);
}

void StoriesController::UpdateStoryViews(const SaveSystem::IslandSaveData* islandStatus) {
    if (!islandStatus) {
        DisableAllViews();
        return;
    }
    Init();
    bool anyCanStart = false;
    for (auto& [gid, ref] : _storyViewIndices) {
        StoryView* view = ref.Get();
        if (!view) continue;
        const StoryEditor::StoryGraph& graph = *view->storyGraph();
        const auto& building = graph.buildingRequirement.building;
        const int level = building ? islandStatus->GetBuildingProgress(building->id).level : 0;
        // A story without its inhabitant bound cannot be told.
        const bool canStart = !islandStatus->GetStoryLineProgress(graph.storyGid) &&
                              graph.inhabitantRequirement &&
                              islandStatus->IsInhabitantUnlocked(graph.inhabitantRequirement->id) &&
                              level >= graph.buildingRequirement.requiredLevel &&
                              _isStoryCanBeTriggered;
        view->SetStoryEnable(canStart);
        anyCanStart |= canStart;
    }

    IslandShareTrigger* share = _islandShareTrigger.Get();
    if (!share) return;
    BuildingView* target = share->targetBuilding.Get();
    const bool atLevel = target && target->BuildingData() &&
                         islandStatus->GetBuildingProgress(target->BuildingData()->id).level ==
                             share->showLevel;
    const int islandId = islandStatus->islandId;
    const bool offered = std::find(_islandShareShowed.begin(), _islandShareShowed.end(),
                                   islandId) != _islandShareShowed.end();
    const bool show = atLevel && !anyCanStart && !offered && _isStoryCanBeTriggered;
    share->SetTriggerEnable(show);
    if (!show) return;
    _islandShareShowed.push_back(islandId);
    std::string text;
    for (int id : _islandShareShowed)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    _lazyPlayerPrefsManager->SetIslandShareShowed(text);
}

}  // namespace Mirelo::IslandScene
