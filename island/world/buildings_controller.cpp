/*
 * Finds views and size settings by key, pushes a saved record into the views, and chains the
 * stages of a building sequence into one stream. Init fills both maps and the lookups read nothing
 * else, so it has to run again after views or settings change; UpdateBuildingViews does so itself
 * once it has an island and a record. The stages are joined by SelectMany, so the value of one
 * starts the next, and a stage that completes without a value starts nothing. The camera is locked
 * by the zoom in and unlocked by the callback of the zoom out.
 */
#include "island/world/buildings_controller.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/audio/audio_bundle_manager.h"
#include "core/island/island_manager.h"
#include "foundation/data/generic_story_node.h"
#include "island/world/island_sound.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "ui/widgets/particle_system_player.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[BuildingsController :] ";
// Compared as plain text with the node's type, so it has to match the spelling used in the story
// content.
constexpr const char* kSkinActionType = "AddBuildingSkinActionNode";

// The (building id, skin id) a story node grants, when it is a skin action
// carrying both ids.
std::optional<std::pair<int, int>> SkinActionOf(const NodeGraph::Node& node) {
    // A generic node is matched by the type it was authored with, any other node by its own type
    // name.
    const auto* generic = dynamic_cast<const StoryEditor::GenericStoryNode*>(&node);
    const std::string& type = generic ? generic->authoredType() : node.typeName();
    if (type != kSkinActionType) return std::nullopt;
    const Json::Value& fields = node.fields();
    if (!fields.is_object()) return std::nullopt;
    auto building = fields.find("building");
    auto skin = fields.find("buildingSkin");
    // The two end() tests must come first, because the integer tests after them dereference the
    // iterators.
    if (building == fields.end() || skin == fields.end() || !building->is_number_integer() ||
        !skin->is_number_integer())
        return std::nullopt;
    return std::pair<int, int>(building->get<int>(), skin->get<int>());
}

}  // namespace

BuildingsController::BuildingsController() = default;

BuildingsController::BuildingsController(DIContainer& container)
    : _lazyIslandManager(container), _lazyAudioBundleManager(container) {}

void BuildingsController::Init() {
    _buildingViews.clear();
    for (BuildingView* view : world().FindObjectsOfType<BuildingView>(true)) {
        if (!view->BuildingData()) {
            Engine::Log::Error(std::string(kPrefix) + "building view " + view->name() +
                               " has no building");
            continue;
        }
        const int id = view->BuildingData()->id;
        // emplace leaves an existing key alone and reports false, so one call both keeps the first
        // view and detects the duplicate.
        if (!_buildingViews.emplace(id, view).second)
            Engine::Log::Error(std::string(kPrefix) + "building " + std::to_string(id) +
                               " has a second view, " + view->name() + "; the first is kept");
    }
    _sizeSettings.clear();
    // The map holds copies: an edit to buildingSizeSettings takes effect at the next Init.
    for (const BuildingSizeSettings& settings : buildingSizeSettings)
        if (!_sizeSettings.emplace(settings.size, settings).second)
            Engine::Log::Error(std::string(kPrefix) + "size " +
                               std::string(Data::BuildingSizeName(settings.size)) +
                               " has second settings; the first are kept");
}

BuildingView* BuildingsController::GetBuildingView(int buildingId) const {
    auto it = _buildingViews.find(buildingId);
    // Null has two causes: the id was not indexed, or its view has been destroyed since the last
    // Init.
    return it == _buildingViews.end() ? nullptr : it->second.Get();
}

void BuildingsController::UpdateBuildingViews(const SaveSystem::IslandSaveData* islandStatus) {
    IslandManager::IslandRef island = _lazyIslandManager->CurrentIsland().Value();
    // Tested before the record, so a null record without an island does not reach DisableAllViews.
    if (!island) return;
    if (!islandStatus) {
        DisableAllViews();
        return;
    }
    Init();
    const UnlockedSkins unlocked = GetUnlockedSkins(island->storyGraphs, islandStatus);
    for (const auto& [id, ref] : _buildingViews) {
        BuildingView* view = ref.Get();
        if (!view) continue;
        const SaveSystem::BuildingProgress progress = islandStatus->GetBuildingProgress(id);
        // The order matters. The material is in place before a model is shown, and SetSkins
        // ignores its list until SetLevel has chosen a level with an entry.
        view->SetAnimationSettings(animationSettings);
        view->SetLevel(progress.level);
        auto skins = unlocked.find(id);
        // A building without grants gets an empty list rather than no call, so that skins from an
        // earlier record do not linger on a shown level.
        view->SetSkins(skins == unlocked.end() ? std::vector<int>{} : skins->second);
    }
}

void BuildingsController::DisableAllViews() {
    Init();
    for (const auto& [id, ref] : _buildingViews) {
        if (BuildingView* view = ref.Get()) {
            view->SetAnimationSettings(animationSettings);
            // The model list has nothing to show for level 0, so this hides each of the view's
            // models.
            view->SetLevel(0);
            view->SetSkins({});
        }
    }
}

BuildingsController::UnlockedSkins BuildingsController::GetUnlockedSkins(
    const std::vector<std::shared_ptr<StoryEditor::StoryGraph>>& storyGraphs,
    const SaveSystem::IslandSaveData* saveData) {
    UnlockedSkins unlocked;
    if (!saveData) return unlocked;
    for (const auto& graph : storyGraphs) {
        if (!graph) continue;
        const auto progress = saveData->GetStoryLineProgress(graph->storyGid);
        // A story without recorded progress grants nothing.
        if (!progress) continue;
        // Choices {3, 9, 4}, where node 3 grants skin 1 and node 4 skin 2 of building 2 and node 9
        // does not exist, give unlocked[2] = {1, 2}. The order of the choices is kept, and a skin
        // granted twice is listed twice.
        for (int nodeId : progress->playerChoices) {
            const NodeGraph::Node* node = graph->GetNode(nodeId);
            if (!node) continue;
            if (auto action = SkinActionOf(*node))
                unlocked[action->first].push_back(action->second);
        }
    }
    return unlocked;
}

void BuildingsController::UpdateBuildingSizeByLevel(Data::BuildingData& buildingData, int level) {
    // Writes into the record it is given, so other holders of that record see the new size as
    // well.
    buildingData.ApplyLevelSize(level);
}

Rx::Observable<Rx::Unit> BuildingsController::UpgradeBuilding(
    std::shared_ptr<Data::BuildingData> buildingData, int level) {
    // Must come before the sequence, since both the zoom and the particles are picked by size: an
    // upgrade to a level of size S30 already uses the S30 settings. It also has to precede the
    // move of the pointer below. The size changes even when the building has no view.
    if (buildingData) UpdateBuildingSizeByLevel(*buildingData, level);
    return Sequence(std::move(buildingData),
                    [level](BuildingView& view) { return view.Upgrade(level); });
}

Rx::Observable<Rx::Unit> BuildingsController::AddSkinToBuilding(
    std::shared_ptr<Data::BuildingData> buildingData, int skinId) {
    return Sequence(std::move(buildingData),
                    [skinId](BuildingView& view) { return view.AddSkin(skinId); });
}

// The zoom in starts during this call, not on subscription, while the later stages run only for a
// subscriber. Subscribe straight away, because the subject behind the zoom does not replay its
// value.
Rx::Observable<Rx::Unit> BuildingsController::Sequence(
    std::shared_ptr<Data::BuildingData> buildingData,
    std::function<Rx::Observable<Rx::Unit>(BuildingView&)> step) {
    BuildingView* found = buildingData ? GetBuildingView(buildingData->id) : nullptr;
    if (!found) return Rx::Return(Rx::unit);
    // The later stages run after the camera has moved, when the template may have been unloaded.
    // They therefore hold handles and test them before use, not raw pointers.
    Engine::Ref<BuildingView> view = found;
    Engine::Ref<BuildingsController> self = this;
    return ZoomInToBuilding(*found)
        .SelectMany([self, view, buildingData, step](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
            if (!self || !view) return Rx::Empty<Rx::Unit>();
            // Particles and sound start in the same step as the view's own change, once the camera
            // has arrived.
            self->PlayUpgradeParticle(buildingData->size, view->Center());
            return step(*view);
        })
        .SelectMany([self](const Rx::Unit&) -> Rx::Observable<Rx::Unit> {
            if (!self) return Rx::Empty<Rx::Unit>();
            // The pause is counted from the step's value: from the end of the blend, or from the
            // camera's arrival when the view had nothing to play.
            return Rx::Timer(self->animationSettings->zoomOutDelay)
                .SelectMany([self](int64_t) -> Rx::Observable<Rx::Unit> {
                    if (!self) return Rx::Empty<Rx::Unit>();
                    return self->ZoomOutFromBuilding();
                });
        });
}

Rx::Observable<Rx::Unit> BuildingsController::ZoomInToBuilding(BuildingView& buildingView) {
    if (_zoomInSubject) _zoomInSubject->OnCompleted();
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _zoomInSubject = subject;
    // A view without a building record is treated as the smallest listed default, S10, and still
    // needs settings for that size.
    const Data::BuildingSize size =
        buildingView.BuildingData() ? buildingView.BuildingData()->size : Data::BuildingSize::S10;
    // Looked up before the lock, so a content fault cannot leave the camera locked.
    const BuildingSizeSettings* settings = SizeSettings(size);
    // The fault travels as a stream error, not as a thrown exception, so it reaches the
    // subscriber's error handler through the whole chain.
    if (!settings)
        return Rx::Throw<Rx::Unit>(std::out_of_range(std::string(kPrefix) +
                                                     "no size settings for " +
                                                     std::string(Data::BuildingSizeName(size))));
    IIslandCamera* camera = islandCameraController.Get();
    // The value is still sent, so the rest of a sequence runs without a camera.
    if (!camera) return Rx::Return(Rx::unit);
    camera->Lock();
    // The closure owns its own subject, not the member, so a late callback of a replaced move
    // cannot signal the newer stream. The value goes out before the completion, because a
    // completed subject emits nothing more.
    camera->InspectPoint(InspectConfig(buildingView.Center(), animationSettings->zoomInEase,
                                       animationSettings->zoomInDuration,
                                       settings->upgradeZoomFactor, true, [subject] {
                                           subject->OnNext(Rx::unit);
                                           subject->OnCompleted();
                                       }));
    return subject->AsObservable();
}

Rx::Observable<Rx::Unit> BuildingsController::ZoomOutFromBuilding() {
    if (_zoomOutSubject) _zoomOutSubject->OnCompleted();
    auto subject = std::make_shared<Rx::Subject<Rx::Unit>>();
    _zoomOutSubject = subject;
    IIslandCamera* camera = islandCameraController.Get();
    if (!camera) return Rx::Return(Rx::unit);
    // The callback runs at the end of the move and looks the camera up again, since it may have
    // been destroyed meanwhile.
    Engine::Ref<IIslandCamera> cameraRef = islandCameraController;
    // Factor 1 is the widest zoom itself, aimed at the origin.
    camera->InspectPoint(InspectConfig(Engine::Vector3::zero(), animationSettings->zoomOutEase,
                                       animationSettings->zoomOutDuration, 1, true,
                                       [subject, cameraRef] {
                                           subject->OnNext(Rx::unit);
                                           subject->OnCompleted();
                                           if (auto* c = cameraRef.Get()) c->Unlock();
                                       }));
    return subject->AsObservable();
}

void BuildingsController::PlayUpgradeParticle(Data::BuildingSize size, Engine::Vector3 position) {
    const BuildingSizeSettings* settings = SizeSettings(size);
    if (!settings) return;
    if (ParticleSystemPlayer* particle = settings->upgradeParticle.Get()) {
        particle->transform().SetLocalPosition(position);
        particle->PlayParticle();
    }
    // Outside the particle test, so a size whose particle is empty still plays its sound.
    PlayIslandSound(
        _lazyAudioBundleManager,
        [](const IslandAudioSets& sets) -> const ZtAudioClip& { return sets.NewResident(); },
        "BuildingsController");
}

void BuildingsController::SetInspectCameraEnable(bool enabled) {
    // Switches the whole object that carries the controller, not just this component.
    if (auto* camera = inspectCameraController.Get()) camera->gameObject().SetActive(enabled);
}

void BuildingsController::InspectBuilding(int buildingID, bool moveImmediately) {
    BuildingView* view = GetBuildingView(buildingID);
    if (!view) {
        Engine::Log::Error("Cannot find view of buildingID: " + std::to_string(buildingID));
        return;
    }
    // Relies on Init, which indexes only views that have a building record.
    const Data::BuildingSize size = view->BuildingData()->size;
    const BuildingSizeSettings* settings = SizeSettings(size);
    if (!settings) {
        Engine::Log::Error(std::string(kPrefix) + "no size settings for " +
                           std::string(Data::BuildingSizeName(size)));
        return;
    }
    // The last argument asks for a move over time, hence the negation: moveImmediately makes it a
    // jump, and the ease and duration then play no part.
    if (auto* camera = inspectCameraController.Get())
        camera->InspectPoint(InspectConfig(view->Center(), animationSettings->inspectMovingEase,
                                           animationSettings->inspectMovingDuration,
                                           settings->inspectZoomFacotr, !moveImmediately));
}

// The pointer leads into the map, which Init clears, so it must not be kept across an Init.
const BuildingsController::BuildingSizeSettings* BuildingsController::SizeSettings(
    Data::BuildingSize size) const {
    auto it = _sizeSettings.find(size);
    return it == _sizeSettings.end() ? nullptr : &it->second;
}

}  // namespace Mirelo::IslandScene
