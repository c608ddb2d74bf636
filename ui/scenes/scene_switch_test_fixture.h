// Test fixture of scene switching: the host link's bridge fixture (a runtime
// on a manual clock, a recording host), a container holding the bridge, the
// bus, the scene manager, and localization and fonts for the scenes' texts,
// and a journal that lists, in order, the host's scene calls
// ("onSceneWillLoad(1)", "setBottomPanelVisibility(false)", ...) and the
// scene events on the bus ("SceneWillChange", ...).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/container/di_container.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/async/task.h"
#include "platform/engine/world.h"
#include "platform/rx/composite_disposable.h"
#include "ui/scenes/scene_manager.h"
#include "ui/scenes/scene_services.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::Testing {

struct SceneSwitchFixture : BridgeFixture {
    std::shared_ptr<Events::EventStore> events = std::make_shared<Events::EventStore>();
    DIContainer container;
    Rx::CompositeDisposable subscriptions;

    SceneSwitchFixture() {
        container.Register<Bridge::BridgeHolder>([this] {
            return std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get());
        });
        container.Register<Events::EventStore>([this] { return events; });
        SceneServices::Register(container);
        LocalizationManager::Register(container);
        Utility::FontManager::Register(container);
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            static const char* const kSceneCalls[] = {"onSceneWillLoad", "onSceneLoaded",
                                                      "setBottomPanelVisibility"};
            for (const char* name : kSceneCalls)
                if (call.method == name) Note(call.ToString());
            return std::nullopt;
        });
        for (const auto* name :
             {&Events::EventNames::SceneWillChange, &Events::EventNames::SceneDidChange,
              &Events::EventNames::IslandWillChange, &Events::EventNames::IslandDidChange})
            subscriptions.Add(
                Events::EventStoreReactiveExtensions::SubscribeEvent(*events, *name)
                    .Subscribe([this](const Events::Event& e) { Note(e.name.value); }));
    }
    ~SceneSwitchFixture() override {
        subscriptions.Dispose();
        // Scenes go before the services their objects refer to.
        for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
            Engine::World::Current().UnloadSceneAsync(*scene);
        Frame();
    }

    SceneManager& scenes() { return *container.GetObject<SceneManager>(); }

    // Frames of 50 ms until the task has completed; false after `frames`.
    bool RunUntil(const Async::Task<>& task, int frames = 100) {
        for (int i = 0; i < frames && !task.IsCompleted(); ++i)
            Frame(0.05);
        return task.IsCompleted();
    }
    // Switches and waits for the switch.
    void Switch(MireloScene scene) {
        Async::Task<> task = scenes().SwitchScene(scene);
        ASSERT_TRUE(RunUntil(task));
        task.Result();
    }
    void Frames(int count, double dt = 0.05) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }

    std::vector<std::string> Journal() {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        out.swap(_journal);
        return out;
    }
    void Note(std::string entry) {
        std::lock_guard lock(_mutex);
        _journal.push_back(std::move(entry));
    }
    // The loaded scenes' names in load order.
    static std::vector<std::string> LoadedScenes() {
        std::vector<std::string> names;
        for (Engine::Scene* scene : Engine::World::Current().GetLoadedScenes())
            names.push_back(scene->name());
        return names;
    }

  private:
    std::mutex _mutex;
    std::vector<std::string> _journal;
};

}  // namespace Mirelo::Testing
