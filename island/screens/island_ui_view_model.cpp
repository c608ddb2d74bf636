#include "island/screens/island_ui_view_model.h"

#include "core/audio/audio_bundle_manager.h"
#include "core/container/di_container.h"
#include "core/startup/i_scene_manager.h"
#include "core/user/user_manager.h"
#include "foundation/events/event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "platform/engine/log.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"

namespace Mirelo::IslandScene {

Rx::Observable<IslandManager::IslandRef> IslandUIViewModel::LoadCurrentIsland() {
    DIContainer& c = container();
    const int islandId = c.GetObject<UserManager>()->CurrentIslandId();
    Rx::Observable<IslandManager::IslandRef> island =
        c.GetObject<IslandManager>()->LoadIsland(islandId);

    AudioBundleManager* audio = nullptr;
    try {
        audio = c.GetObject<AudioBundleManager>();
    } catch (const DIContainer::KeyNotFoundException&) {
        Engine::Log::Warning(
            "[IslandUIViewModel :] no game audio; the island loads without its sounds");
    }
    if (!audio) return island;
    // The island shows also when its sounds cannot load.
    Rx::Observable<Rx::Unit> sounds =
        audio->LoadIslandAudio().Catch([](const Rx::Error& error) -> Rx::Observable<Rx::Unit> {
            Engine::Log::Exception(error, "[IslandUIViewModel :] island audio");
            return Rx::Return(Rx::unit);
        });
    return sounds.Take(1).Zip(
        island, [](const Rx::Unit&, const IslandManager::IslandRef& ref) { return ref; });
}

void IslandUIViewModel::PublishIslandDidChangeEvent() {
    if (auto* store = container().GetObject<Events::EventStore>())
        store->Publish(Events::Event{Events::EventNames::IslandDidChange, {}, {}});
}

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

}  // namespace Mirelo::IslandScene
