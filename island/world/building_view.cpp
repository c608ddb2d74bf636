/*
 * Shows one model out of a list indexed by level and runs a tweened material blend on it. The
 * level is set before the skins, because SetSkins drops its list while the level has no entry.
 * Skins are stored so that an upgrade can put them on the next model. The blend value lives in the
 * settings object and its material, which the view only shares.
 */
#include "island/world/building_view.h"

#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "platform/tween/tween.h"

namespace Mirelo::IslandScene {

// The single empty entry is level 0, the same shape SetBuildingLevels restores when it is given an
// empty list.
BuildingView::BuildingView() : _buildingLevels(1) {}

Engine::Vector3 BuildingView::Center() const {
    if (auto* center = _center.Get()) return center->position();
    return transform().position();
}

void BuildingView::SetBuildingDataIfUnset(std::shared_ptr<Data::BuildingData> data) {
    if (!_buildingData) _buildingData = std::move(data);
}

void BuildingView::SetBuildingLevels(std::vector<Engine::Ref<Building>> levels) {
    _buildingLevels = std::move(levels);
    if (_buildingLevels.empty()) _buildingLevels.emplace_back();
}

void BuildingView::SetAnimationSettings(std::shared_ptr<BuildingAnimationSettings> settings) {
    _settings = std::move(settings);
    // Null settings are passed on as a null material, so the models do not keep the earlier one.
    for (size_t i = 1; i < _buildingLevels.size(); ++i)
        if (auto* model = _buildingLevels[i].Get())
            model->SetUpgradeMaterial(_settings ? _settings->upgradeMaterial : nullptr);
}

void BuildingView::SetLevel(int level) {
    _level = level;
    // Subscribers run before the models switch: Level() is already new, but the old model is still
    // the active one.
    _onSetLevel.OnNext(level);
    for (size_t i = 1; i < _buildingLevels.size(); ++i) {
        auto* model = _buildingLevels[i].Get();
        if (!model) continue;
        if (static_cast<int>(i) == level) {
            model->Show();
        } else {
            model->Hide();
        }
    }
}

void BuildingView::SetSkins(std::vector<int> skins) {
    // Returns before the store too, so the list held so far stays.
    if (_level <= 0 || _level >= static_cast<int>(_buildingLevels.size())) return;
    if (auto* model = ShownModel()) model->SetSkins(skins);
    _skins = std::move(skins);
}

Rx::Observable<Rx::Unit> BuildingView::Upgrade(int level) {
    SetBlendWeight(1);
    // With models for levels 1 to 3 the list has 4 entries, so level 4 ends here.
    if (level >= static_cast<int>(_buildingLevels.size())) return Rx::Return(Rx::unit);
    SetLevel(level);
    // The parameter is taken by value, so this hands over a copy and the list survives being moved
    // back into _skins.
    SetSkins(_skins);
    return PlayUpgradeAnimation();
}

Rx::Observable<Rx::Unit> BuildingView::AddSkin(int skin) {
    // Stored before the level check, unlike in SetSkins, so a skin added at level 0 appears with
    // the next Upgrade.
    _skins.push_back(skin);
    if (_level <= 0 || _level >= static_cast<int>(_buildingLevels.size()))
        return Rx::Return(Rx::unit);
    if (auto* model = ShownModel()) model->AddSkin(skin);
    return PlayUpgradeAnimation();
}

Rx::Observable<Rx::Unit> BuildingView::PlayUpgradeAnimation() {
    if (_upgradeAnimationSubject) _upgradeAnimationSubject->OnCompleted();
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _upgradeAnimationSubject = subject;
    if (auto* model = ShownModel()) model->Upgrade();
    if (_upgradeTween.IsActive()) _upgradeTween.Kill();

    // Without settings there is no blend to run; the model goes back at once.
    if (!_settings) {
        if (auto* model = ShownModel()) model->EndUpgrade();
        return Rx::Return(Rx::unit);
    }
    // The tween's closures share ownership of the settings, so a blend under way keeps writing to
    // this object even if SetAnimationSettings replaces it.
    std::shared_ptr<BuildingAnimationSettings> settings = _settings;
    settings->upgradeAnimationValue = 1;
    SetBlendWeight(1);
    Engine::Ref<BuildingView> self = this;
    _upgradeTween = Tween::To([settings] { return settings->upgradeAnimationValue; },
                              [settings](float v) {
                                  settings->upgradeAnimationValue = v;
                                  if (settings->upgradeMaterial)
                                      settings->upgradeMaterial->SetFloat(
                                          BuildingAnimationSettings::kBlendWeight, v);
                              },
                              0.0f, settings->upgradeDuration)
                        .SetEase(settings->upgradeEase)
                        .SetLink(gameObject())
                        .OnComplete([self, subject] {
                            // The view may be gone by now, hence the handle. The closure owns the
                            // subject, so the value is sent either way, after the model has gone
                            // back.
                            if (auto* view = self.Get())
                                if (auto* model = view->ShownModel()) model->EndUpgrade();
                            subject->OnNext(Rx::unit);
                            subject->OnCompleted();
                        });
    return subject->AsObservable();
}

void BuildingView::OnDestroy() {
    // Completion without a value: a SelectMany waiting on the blend ends without running its next
    // step.
    if (_upgradeAnimationSubject) _upgradeAnimationSubject->OnCompleted();
    _onSetLevel.OnCompleted();
}

Building* BuildingView::ShownModel() const {
    if (_level <= 0 || _level >= static_cast<int>(_buildingLevels.size())) return nullptr;
    return _buildingLevels[_level].Get();
}

// The material is shared, so the weight applies to whatever else is drawn with it.
void BuildingView::SetBlendWeight(float value) const {
    if (_settings && _settings->upgradeMaterial)
        _settings->upgradeMaterial->SetFloat(BuildingAnimationSettings::kBlendWeight, value);
}

}  // namespace Mirelo::IslandScene
