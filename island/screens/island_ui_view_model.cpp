/*
 * Stands between the island screen and the managers in the container. Start feeds two values: the
 * loaded island is copied from IslandManager into `_island`, and each island record triggers a new
 * check of whether a building can be upgraded. The other methods fetch their service at the time
 * of the call. Services looked up through Find may be absent and get a neutral substitute, while
 * those taken straight from the container have to be registered. Load, audio and sync errors are
 * logged here and do not reach the screen as errors.
 */
#include "island/screens/island_ui_view_model.h"

#include <algorithm>

#include "core/audio/audio_bundle_manager.h"
#include "core/constants/gem_product_manager.h"
#include "core/container/di_container.h"
#include "core/preferences/version_config.h"
#include "core/startup/i_scene_manager.h"
#include "core/sync/sync_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/analytics_event_extension.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/save_system/island_save_data_errors.h"
#include "island/screens/i_island_tutorial_launcher.h"
#include "island/story/story_manager.h"
#include "platform/engine/log.h"
#include "ui/text/localization_manager.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::IslandScene {

// Turns an unregistered key into null, so a scene can run without that service; another exception
// still reaches the caller. Each caller has to handle the null.
template <class T>
T* IslandUIViewModel::Find() {
    try {
        return container().GetObject<T>();
    } catch (const DIContainer::KeyNotFoundException&) {
        return nullptr;
    }
}

IslandManager& IslandUIViewModel::islands() {
    return *container().GetObject<IslandManager>();
}

void IslandUIViewModel::Start() {
    // The callbacks hold a Ref instead of `this` and check it on each call, because a value handed
    // over to the main thread may arrive after this object is gone.
    auto self = Engine::Ref<IslandUIViewModel>(this);
    _subscriptions.Add(islands()
                           .CurrentIsland()
                           .Where([](const IslandManager::IslandRef& ref) { return bool(ref); })
                           .ObserveOnMainThread()
                           .Subscribe([self](const IslandManager::IslandRef& ref) {
                               if (IslandUIViewModel* model = self.Get())
                                   model->_island.SetValue(ref);
                           }));
    _subscriptions.Add(islands().IslandStatus().ObserveOnMainThread().Subscribe(
        [self](const IslandManager::Record&) {
            // The record passed in is ignored; the check reads the current value itself, so it
            // works on the newest record even if this delivery was delayed.
            if (IslandUIViewModel* model = self.Get()) model->CheckBuildingUpdatable();
        },
        [](const Rx::Error& error) {
            Engine::Log::Exception(error, "[IslandUIViewModel :] island record");
        }));
}

void IslandUIViewModel::OnDestroy() {
    _subscriptions.Dispose();
}

Rx::ReadOnlyReactiveProperty<IslandManager::Record> IslandUIViewModel::IslandStatus() {
    return islands().IslandStatus();
}

// The id comes from the user's data, whereas `_island` follows IslandManager. The two are separate
// sources, so do not take one for the other during a switch.
int IslandUIViewModel::CurrentIslandId() {
    return container().GetObject<UserManager>()->CurrentIslandId();
}

// Passes on the amount of each non-null user record, so the same number can come twice when
// another part of the record has changed.
Rx::Observable<int> IslandUIViewModel::GemAmountDidChange() {
    return container()
        .GetObject<UserManager>()
        ->UserStatus()
        .Where([](const UserManager::Record& record) { return record != nullptr; })
        .Select([](const UserManager::Record& record) { return record->gemAmount; });
}

Rx::Observable<BuildingManager::BuildingChange> IslandUIViewModel::BuildingWillUpgrade() {
    BuildingManager* buildings = Find<BuildingManager>();
    // Never neither emits nor completes, so a subscriber simply stays idle when there is no
    // BuildingManager.
    return buildings ? buildings->BuildingWillUpgrade()
                     : Rx::Never<BuildingManager::BuildingChange>();
}

Rx::Observable<BuildingManager::BuildingChange> IslandUIViewModel::BuildingWillAddSkin() {
    BuildingManager* buildings = Find<BuildingManager>();
    return buildings ? buildings->BuildingWillAddSkin()
                     : Rx::Never<BuildingManager::BuildingChange>();
}

Rx::Observable<Rx::Unit> IslandUIViewModel::StoryFinishEvent() {
    StoryManager* stories = Find<StoryManager>();
    return stories ? stories->storyFinishEvent() : Rx::Never<Rx::Unit>();
}

// Emits for every user record with at least two unlocked islands, not just at the moment of
// unlocking: {1} is held back, {1, 2} passes, and so does each later record. A caller that wants
// it once has to limit it.
Rx::Observable<Rx::Unit> IslandUIViewModel::SecondIslandUnlocked() {
    return container()
        .GetObject<UserManager>()
        ->UserStatus()
        .Where([](const UserManager::Record& record) {
            return record && record->unlockedIslandIds.size() > 1;
        })
        .AsUnitObservable();
}

// Each path ends in a unit, so a chain that waits for the sounds goes on without a manager or
// after an error. Take(1) ends the wait at the first emission.
Rx::Observable<Rx::Unit> IslandUIViewModel::LoadIslandAudio() {
    AudioBundleManager* audio = Find<AudioBundleManager>();
    if (!audio) {
        Engine::Log::Warning(
            "[IslandUIViewModel :] no game audio; the island loads without its sounds");
        return Rx::Return(Rx::unit);
    }
    // The island shows also when its sounds cannot load.
    return audio->LoadIslandAudio().Take(1).Catch(
        [](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
            Engine::Log::Exception(error, "[IslandUIViewModel :] island audio");
            return Rx::Return(Rx::unit);
        });
}

// A failed load completes without a value, unlike the audio above, so steps that hang on the
// island's arrival do not run.
Rx::Observable<IslandManager::IslandRef> IslandUIViewModel::LoadIsland(int islandId) {
    return islands().LoadIsland(islandId).Catch(
        [](const Rx::Error& error) -> Rx::Observable<IslandManager::IslandRef> {
            Engine::Log::Exception(error, "[IslandUIViewModel :] island load");
            return Rx::Empty<IslandManager::IslandRef>();
        });
}

// The island id is read when this is called, not when the result is subscribed to. A missing
// SyncManager, an error and a success can all give the same unit, so the caller cannot tell them
// apart.
Rx::Observable<Rx::Unit> IslandUIViewModel::SyncIsland() {
    SyncManager* sync = Find<SyncManager>();
    if (!sync) return Rx::Return(Rx::unit);
    return sync->SyncIslandStatus(CurrentIslandId())
        .Catch([](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
            Engine::Log::Exception(error, "[IslandUIViewModel :] island sync");
            return Rx::Return(Rx::unit);
        });
}

// The navigation stack is popped first, even if no scene manager is found afterwards. Any
// exception from the lookup is logged, and the scene then stays.
void IslandUIViewModel::SwitchToHome() {
    Navigation::NavigationStack::Default().PopStack();
    ISceneManager* scenes = nullptr;
    try {
        scenes = container().GetObject<ISceneManager>();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               "[IslandUIViewModel :] no scene switching");
    }
    if (scenes) scenes->SwitchScene(0).Subscribe();
}

std::vector<SaveSystem::Diary> IslandUIViewModel::GetDiaries() {
    IslandManager::Record record = islands().IslandStatus().Value();
    return record ? record->diaries : std::vector<SaveSystem::Diary>{};
}

bool IslandUIViewModel::IsRTLLanguage() {
    return container().GetObject<LocalizationManager>()->isRTLLanguage();
}

// Island 1 has no diary button, whatever its record holds. On other islands a record with at least
// one diary is needed, so the button stays away until the record is there.
bool IslandUIViewModel::ShowDiaryButton() {
    if (CurrentIslandId() == 1) return false;
    IslandManager::Record record = islands().IslandStatus().Value();
    return record && !record->diaries.empty();
}

// Empty without a user record; otherwise the set drops duplicates and orders the ids.
std::set<int> IslandUIViewModel::GetUnlockedIslandIds() {
    UserManager::Record user = container().GetObject<UserManager>()->UserStatus().Value();
    if (!user) return {};
    return std::set<int>(user->unlockedIslandIds.begin(), user->unlockedIslandIds.end());
}

IIslandTutorialLauncher* IslandUIViewModel::TutorialLauncher() {
    return Find<IIslandTutorialLauncher>();
}

Rx::Observable<std::vector<IslandPreviewItemData>> IslandUIViewModel::GetGemProductIslandPreviews() {
    // The callback below uses only the container, not this object, so the container has to outlive
    // the request.
    DIContainer* services = &container();
    return services->GetObject<SyncManager>()
        ->SyncGemProducts(std::nullopt, false)
        .ObserveOnMainThread()
        .SelectMany([services](const Rx::Unit&) {
            std::vector<SaveSystem::IslandProduct> products;
            if (auto record = services->GetObject<GemProductManager>()->GemProductStatus().Value())
                for (const auto& product : record->islandProducts)
                    if (VersionConfig::supportedIslandIds.count(product.islandId))
                        products.push_back(product);
            // Ascending by island id; the stable sort keeps products of the same island in their
            // recorded order.
            std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
                return a.islandId < b.islandId;
            });
            return services->GetObject<IslandManager>()->RequestAllIslandPreviewItemData(
                std::move(products));
        });
}

Rx::Observable<Rx::Unit> IslandUIViewModel::SaveIslandScreenshot(
    std::shared_ptr<Gfx::Texture2D> screenshot) {
    // The picture is filed under the loaded island's id, not the user's current one. With no
    // island loaded it is dropped and the unit comes at once, so a waiting chain goes on.
    IslandManager::IslandRef island = _island.Value();
    if (!island) return Rx::Return(Rx::unit);
    return islands().SaveIslandScreenshot(island->id, std::move(screenshot));
}

void IslandUIViewModel::LogViewIslandEvent() {
    Events::AnalyticsEventExtension::Log(
        "page_view", {{"page_name", "island_" + std::to_string(CurrentIslandId())}},
        Find<Events::EventStore>());
}

// The event carries no data, so listeners have to look up the island themselves. Without an event
// store nothing is published.
void IslandUIViewModel::PublishIslandDidChangeEvent() {
    if (auto* store = Find<Events::EventStore>())
        store->Publish(Events::Event{Events::EventNames::IslandDidChange, {}, {}});
}

// One affordable building is enough for true. The result stays false while the record or the
// island is missing.
void IslandUIViewModel::CheckBuildingUpdatable() {
    bool upgradable = false;
    IslandManager::Record record = islands().IslandStatus().Value();
    IslandManager::IslandRef island = _island.Value();
    if (record && island) {
        for (const auto& building : island->buildings) {
            if (!building) continue;
            const SaveSystem::BuildingProgress progress = record->GetBuildingProgress(building->id);
            // The cost looked up is that of the next level: a building at 2 of 5 is checked
            // against level 3. At 5 of 5 the level stays 5, so level 6 is not asked for.
            const int level =
                progress.level < progress.maxLevel ? progress.level + 1 : progress.level;
            // The try block sits inside the loop, so a building without a state is skipped and the
            // next ones are still checked.
            try {
                const SaveSystem::BuildingState state =
                    record->GetBuildingState(building->id, level);
                // Having exactly the required parts is enough: 25 held against 25 needed gives
                // true and ends the search, 24 goes on to the next building.
                if (progress.availablePartsAmount >= state.requiredBuildingPartsAmount) {
                    upgradable = true;
                    break;
                }
            } catch (const SaveSystem::BuildingStateNotFoundError&) {
                // Not synced yet: nothing to upgrade with.
            }
        }
    }
    _buildingUpgradable.SetValue(upgradable);
}

bool IslandUIViewModel::CheckIsCurrentIslandCompleted() {
    return islands().CheckIsCurrentIslandCompleted();
}

void IslandUIViewModel::ReleaseLastIslandData() {
    islands().ReleaseLastIslandData();
}

void IslandUIViewModel::ReleaseIslandData() {
    islands().ReleaseCurrentIslandData();
}

}  // namespace Mirelo::IslandScene
