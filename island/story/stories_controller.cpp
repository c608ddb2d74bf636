/*
 * Turns an island record into visible triggers, and a finger tap into a running story.
 * UpdateStoryViews and DisableAllViews begin with Init, so they work on an index of the views in
 * the scene at that moment. HandleFingerTap sets _isStoryRunning and _runningStoryView before it
 * hands the graph to the dialogue model; the model's end and reset events come back through the
 * subscriptions made in SubscribeDialogue and clear the flag, which lets the next tap through. The
 * model must therefore be set before an Init call for a started story to be followed to its end.
 */
#include "island/story/stories_controller.h"

#include <algorithm>
#include <charconv>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/preferences/player_prefs_manager.h"
#include "foundation/data/building_data.h"
#include "foundation/data/inhabitant_data.h"
#include "foundation/save_system/island_save_data.h"
#include "island/story/dialogue_ui_view_model.h"
#include "island/story/island_share_trigger.h"
#include "island/story/story_view.h"
#include "island/world/building_view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/input/finger.h"
#include "platform/input/touch.h"
#include "platform/physics2d/camera_ray_cast.h"
#include "platform/physics2d/collider_2d.h"

namespace Mirelo::IslandScene {

StoriesController::StoriesController(DIContainer& container)
    : _lazyAudioBundleManager(container), _lazyPlayerPrefsManager(container) {}

// Walks from comma to comma. For "3,x,5" it takes "3", warns about "x", takes "5", then start
// becomes 6, past the size of 5, and the loop stops. Order and duplicates are kept as they stand
// in the text.
std::vector<int> StoriesController::ParseIslandShareShowed(const std::string& text) {
    std::vector<int> ids;
    size_t start = 0;
    // With <= a trailing comma still yields its empty last piece, which is warned about; the
    // empty() test keeps an empty text from being reported the same way.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        int id = 0;
        auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // from_chars stops at the first character it can't use, so the ptr check is what rejects
        // "5a". A number too large for int fails through ec, and " 5" fails because leading blanks
        // are not skipped.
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
    // Without the preferences no island counts as offered; the triggers
    // still follow the record.
    try {
        // The list is replaced on each Init, so what the preferences hold wins over what was in
        // memory.
        _islandShareShowed = ParseIslandShareShowed(_lazyPlayerPrefsManager->IslandShareShowed());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[StoriesController :] island_share_showed unreadable");
        _islandShareShowed.clear();
    }
    _storyViewIndices.clear();
    for (StoryView* view : world().FindObjectsOfType<StoryView>()) {
        // UpdateStoryViews dereferences the graph of each indexed view without a check, so a view
        // without one must stay out of the map.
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
    // The argument true lets the search find the trigger while its object is inactive, which it is
    // whenever an earlier refresh has hidden it.
    _islandShareTrigger = world().FindObjectOfType<IslandShareTrigger>(true);
    if (!_subscribedDialogue) SubscribeDialogue();
}

void StoriesController::SubscribeDialogue() {
    DialogueUIViewModel* model = dialogueUIViewModel.Get();
    // The flag stays false without a model, so a later Init tries again; once it is set, repeated
    // Init calls add no second subscription.
    if (!model) return;
    _subscribedDialogue = true;
    Engine::Ref<StoriesController> self(this);
    // The end clears the flag alone. The story's triggers stay hidden until UpdateStoryViews
    // judges them against a record.
    _disposables.Add(model->endStoryEvent().ObserveOnMainThread().Subscribe([self](int) {
        if (StoriesController* controller = self.Get()) controller->_isStoryRunning = false;
    }));
    _disposables.Add(
        model->resetStoryViewEvent().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
            StoriesController* controller = self.Get();
            if (!controller) return;
            StoryView* view = controller->_runningStoryView.Get();
            // With no view set by a tap here, the reset leaves the flag and the model's graph as
            // they are.
            if (!view) return;
            view->SetStoryEnable(true);
            controller->_isStoryRunning = false;
            if (DialogueUIViewModel* m = controller->dialogueUIViewModel.Get())
                m->CleanUpStoryGraph();
            controller->_runningStoryView = nullptr;
        }));
}

void StoriesController::OnEnable() {
    Engine::Ref<StoriesController> self(this);
    _tapSubscription =
        Input::Touch::Current().OnFingerTap.Subscribe([self](const Input::Finger& finger) {
            if (StoriesController* controller = self.Get()) controller->HandleFingerTap(finger);
        });
}

// Only the taps stop here; the dialogue subscriptions live on until OnDestroy, so a story that
// ends while the component is disabled still clears the flag.
void StoriesController::OnDisable() {
    _tapSubscription.Reset();
}

void StoriesController::OnDestroy() {
    _tapSubscription.Reset();
    _disposables.Dispose();
}

// Looks the camera up again when the Ref is empty. A null result makes HandleFingerTap drop the
// tap.
Gfx::Camera* StoriesController::MainCamera() {
    if (!_lazyCamera) _lazyCamera = Gfx::Camera::main();
    return _lazyCamera.Get();
}

// Runs before StartStory in a story tap, so whatever is missing or thrown here ends in silence and
// can't keep the story from starting.
void StoriesController::PlayTapSound() {
    try {
        AudioBundleManager* bundles = _lazyAudioBundleManager.Value();
        const GeneralAudioSets* sets = bundles ? bundles->generalAudioSets() : nullptr;
        GameAudioPlayer* player = sets ? GameAudioPlayer::instance() : nullptr;
        if (player) player->PlaySoundEffect(sets->TapBtn());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[StoriesController :] no tap sound");
    }
}

void StoriesController::HandleFingerTap(const Input::Finger& finger) {
    if (_isStoryRunning) return;
    Gfx::Camera* camera = MainCamera();
    if (!camera) return;
    const Physics2D::RaycastHit2D hit =
        Physics2D::GetRayIntersection(*camera, finger.screenPosition());
    // A miss must be ruled out before hit.collider is used below.
    if (finger.IsOverGui() || !hit) return;
    if (auto* trigger = hit.collider->GetComponent<StoryTrigger>()) {
        StoryView* view = trigger->storyView();
        DialogueUIViewModel* model = dialogueUIViewModel.Get();
        // Checked before any state changes: a return after _isStoryRunning was set would block
        // later taps, as no end event would follow.
        if (!view || !view->storyGraph() || !model) {
            Engine::Log::Error("[StoriesController :] trigger " + trigger->name() +
                               " has no story to play");
            return;
        }
        PlayTapSound();
        view->SetStoryEnable(false);
        // View and flag are in place before StartStory, so an end or reset that the start leads to
        // finds them.
        _runningStoryView = view;
        _isStoryRunning = true;
        model->StartStory(view->storyGraph(), true);
        return;
    }
    if (auto* share = hit.collider->GetComponent<IslandShareTrigger>()) {
        share->OnClick();
        PlayTapSound();
    }
}

// Init runs first so that views added since the last refresh are hidden too.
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
        // A story with no building counts as level 0: it passes with a required level of 0 and
        // fails with 1.
        const int level = building ? islandStatus->GetBuildingProgress(building->id).level : 0;
        // A story without its inhabitant bound cannot be told.
        const bool canStart =
            !islandStatus->GetStoryLineProgress(graph.storyGid) && graph.inhabitantRequirement &&
            islandStatus->IsInhabitantUnlocked(graph.inhabitantRequirement->id) &&
            level >= graph.buildingRequirement.requiredLevel && _isStoryCanBeTriggered;
        view->SetStoryEnable(canStart);
        // One story that can start is enough to hold the share trigger back below.
        anyCanStart |= canStart;
    }

    IslandShareTrigger* share = _islandShareTrigger.Get();
    if (!share) return;
    BuildingView* target = share->targetBuilding.Get();
    // The level must match exactly: with showLevel 3, building level 3 qualifies and 4 no longer
    // does.
    const bool atLevel =
        target && target->BuildingData() &&
        islandStatus->GetBuildingProgress(target->BuildingData()->id).level == share->showLevel;
    const int islandId = islandStatus->islandId;
    const bool offered = std::find(_islandShareShowed.begin(), _islandShareShowed.end(),
                                   islandId) != _islandShareShowed.end();
    const bool show = atLevel && !anyCanStart && !offered && _isStoryCanBeTriggered;
    // Also called with false, so the refresh after an offer hides the trigger again, the island's
    // id being in the list by then.
    share->SetTriggerEnable(show);
    if (!show) return;
    // The offer counts as made once it is shown, whether or not it is ever tapped.
    _islandShareShowed.push_back(islandId);
    std::string text;
    // Builds the form that ParseIslandShareShowed reads: {3, 1} becomes "3", then "3,1".
    for (int id : _islandShareShowed)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    try {
        _lazyPlayerPrefsManager->SetIslandShareShowed(text);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[StoriesController :] island_share_showed not saved");
    }
}

}  // namespace Mirelo::IslandScene
