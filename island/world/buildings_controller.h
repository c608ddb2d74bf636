// BuildingsController: the Island scene's keeper of the buildings of the
// loaded island template. It shows every building at the level and with the
// story-granted skins the island record gives, and plays the upgrade and
// new-skin sequences: the island camera moves onto the building, the size's
// particles and the new-resident sound play, the level model blends in, and
// after a pause the camera moves back. It also aims the inspect camera of the
// building detail screen.
//
//   controller.UpdateBuildingViews(record.get());
//   controller.UpgradeBuilding(building, 2).Subscribe(...);  // the whole sequence
//
// It outlives island changes; the view index is rebuilt on every update, so
// it always refers to the template that is loaded. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/container/lazy.h"
#include "foundation/data/building_data.h"
#include "foundation/data/building_size.h"
#include "foundation/data/story_graph.h"
#include "foundation/save_system/island_save_data.h"
#include "island/world/building_animation_settings.h"
#include "island/world/building_inspect_camera_controller.h"
#include "island/world/building_view.h"
#include "island/world/inspect_config.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Mirelo {
class AudioBundleManager;
class IslandManager;
class ParticleSystemPlayer;
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class BuildingsController : public Engine::Component {
  public:
    struct BuildingSizeSettings {
        Data::BuildingSize size = Data::BuildingSize::S10;
        // Played on the building at an upgrade or a new skin; may be empty.
        Engine::Ref<ParticleSystemPlayer> upgradeParticle;
        // Island camera zoom during the sequence, × its widest zoom.
        float upgradeZoomFactor = 1;
        // Inspect camera zoom, × the island camera's widest zoom.
        float inspectZoomFacotr = 1;
    };
    // Building id to the skin ids its stories granted, in story order.
    using UnlockedSkins = std::map<int, std::vector<int>>;

    // Services come from the process-wide container, or from `container`,
    // which must outlive this component.
    BuildingsController();
    explicit BuildingsController(DIContainer& container);

    Engine::Ref<IIslandCamera> islandCameraController;
    Engine::Ref<BuildingInspectCameraController> inspectCameraController;
    std::shared_ptr<BuildingAnimationSettings> animationSettings =
        std::make_shared<BuildingAnimationSettings>();
    std::vector<BuildingSizeSettings> buildingSizeSettings;

    // Rebuilds the index of every building view of the loaded scenes
    // (inactive ones included) and of the size settings. A second view of a
    // building, or second settings of a size, is a content fault: logged,
    // and the first one kept.
    void Init();
    BuildingView* GetBuildingView(int buildingId) const;

    // Nothing without a loaded island; every building at level 0 without a
    // record; else each building at its recorded level with its unlocked skins.
    void UpdateBuildingViews(const SaveSystem::IslandSaveData* islandStatus);
    void DisableAllViews();
    // The skins that the recorded runs of the stories chose, per building.
    static UnlockedSkins GetUnlockedSkins(
        const std::vector<std::shared_ptr<StoryEditor::StoryGraph>>& storyGraphs,
        const SaveSystem::IslandSaveData* saveData);

    // The whole sequence; emits once the camera is back. A building without
    // a view emits at once. The building's size follows the new level first.
    Rx::Observable<Rx::Unit> UpgradeBuilding(std::shared_ptr<Data::BuildingData> buildingData,
                                             int level);
    Rx::Observable<Rx::Unit> AddSkinToBuilding(std::shared_ptr<Data::BuildingData> buildingData,
                                               int skinId);

    // Locks the island camera and moves it onto the building; emits at the
    // end of the move. Fails (std::out_of_range, nothing moved or locked)
    // without settings for the building's size. Without an island camera it
    // emits at once.
    Rx::Observable<Rx::Unit> ZoomInToBuilding(BuildingView& buildingView);
    // Moves the island camera back to the whole island and unlocks it at the
    // end; emits then. A new move in or out completes the previous one's
    // stream without a value.
    Rx::Observable<Rx::Unit> ZoomOutFromBuilding();
    // Particles and the new-resident sound at the point; nothing without
    // settings for the size.
    void PlayUpgradeParticle(Data::BuildingSize size, Engine::Vector3 position);
    static void UpdateBuildingSizeByLevel(Data::BuildingData& buildingData, int level);

    void SetInspectCameraEnable(bool enabled);
    // Aims the inspect camera at the building. Logs "Cannot find view of
    // buildingID: {0}" and leaves the camera alone without a view; logs and
    // leaves it without settings for its size.
    void InspectBuilding(int buildingID, bool moveImmediately);

  private:
    const BuildingSizeSettings* SizeSettings(Data::BuildingSize size) const;
    Rx::Observable<Rx::Unit> Sequence(std::shared_ptr<Data::BuildingData> buildingData,
                                      std::function<Rx::Observable<Rx::Unit>(BuildingView&)> step);

    Lazy<IslandManager> _lazyIslandManager;
    Lazy<AudioBundleManager> _lazyAudioBundleManager;
    std::map<int, Engine::Ref<BuildingView>> _buildingViews;
    std::map<Data::BuildingSize, BuildingSizeSettings> _sizeSettings;
    std::shared_ptr<Rx::Subject<Rx::Unit>> _zoomInSubject;
    std::shared_ptr<Rx::Subject<Rx::Unit>> _zoomOutSubject;
};

}  // namespace Mirelo::IslandScene
