// BuildingView: one building of the island template: its content record,
// the point the cameras aim at, and one model per level (index = level;
// index 0 stays empty, since level 0 shows nothing). It shows the level and
// skins the island record gives, and plays the upgrade blend on the shown
// model when a level or skin is added.
//
//   view.SetAnimationSettings(settings);
//   view.SetLevel(2);
//   view.SetSkins({1});
//   view.Upgrade(3).Subscribe(...);   // emits when the blend has run
#pragma once

#include <memory>
#include <vector>

#include "foundation/data/building_data.h"
#include "island/world/building.h"
#include "island/world/building_animation_settings.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/tween/tween_handle.h"

namespace Mirelo::IslandScene {

class BuildingView : public Engine::Component {
  public:
    BuildingView();

    // The centre's world position; the view's own without a centre.
    Engine::Vector3 Center() const;
    const std::shared_ptr<Data::BuildingData>& BuildingData() const { return _buildingData; }
    // Assigns only while no building is set.
    void SetBuildingDataIfUnset(std::shared_ptr<Data::BuildingData> data);
    int Level() const { return _level; }
    const std::vector<int>& Skins() const { return _skins; }
    // Every level set, as it is set.
    Rx::Observable<int> OnSetLevel() const { return _onSetLevel; }

    // The authored fields, for the code that builds the template.
    void SetCenter(Engine::Transform* center) { _center = center; }
    void SetBuildingData(std::shared_ptr<Data::BuildingData> data) {
        _buildingData = std::move(data);
    }
    // Entry n is the model of level n; entry 0 is ignored (level 0 has none),
    // and an empty entry is a level without a model.
    void SetBuildingLevels(std::vector<Engine::Ref<Building>> levels);
    const std::vector<Engine::Ref<Building>>& BuildingLevels() const { return _buildingLevels; }

    // Stored; every level model takes its upgrade material.
    void SetAnimationSettings(std::shared_ptr<BuildingAnimationSettings> settings);
    // Stores and announces the level, then shows exactly the model of that
    // level (none for 0 or a level without a model).
    void SetLevel(int level);
    // Applied to the shown model and stored, only while a level with an entry
    // is shown; otherwise nothing changes.
    void SetSkins(std::vector<int> skins);
    // Shows the level with the stored skins and plays the blend; a level
    // beyond the models emits at once and changes nothing.
    Rx::Observable<Rx::Unit> Upgrade(int level);
    // Stores the skin; shows it and plays the blend while a level with an
    // entry is shown, else emits at once.
    Rx::Observable<Rx::Unit> AddSkin(int skin);
    // The shown model on the upgrade material while the blend runs from 1 to
    // 0; emits once at its end. A new animation completes the previous one's
    // stream without a value.
    Rx::Observable<Rx::Unit> PlayUpgradeAnimation();

    void OnDestroy() override;

  private:
    Building* ShownModel() const;
    void SetBlendWeight(float value) const;

    std::shared_ptr<Data::BuildingData> _buildingData;
    Engine::Ref<Engine::Transform> _center;
    int _level = 0;
    std::vector<int> _skins;
    std::vector<Engine::Ref<Building>> _buildingLevels;
    std::shared_ptr<BuildingAnimationSettings> _settings;
    std::shared_ptr<Rx::Subject<Rx::Unit>> _upgradeAnimationSubject;
    Tween::TweenerHandle<float> _upgradeTween;
    Rx::Subject<int> _onSetLevel;
};

}  // namespace Mirelo::IslandScene
