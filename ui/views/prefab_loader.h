// PrefabLoader: routed views made from object templates found by resource
// path. A missing template, or one without the asked-for component, is
// logged and gives an empty result; the instance of a template without the
// component is destroyed. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"

namespace Tavrinex::Navigation {

class PrefabLoader {
  public:
    PrefabLoader() = delete;

    // A new instance of the template at `path`, a root of the active scene;
    // null when there is no template there.
    static Engine::GameObject* LoadPrefab(const std::string& path);

    template <class T>
    static T* LoadPrefab(const std::string& path) {
        return ComponentOf<T>(LoadPrefab(path), path);
    }

    // The same at the next main-thread pass: one live instance, or
    // completion without a value when the template is missing.
    static Rx::Observable<Engine::Ref<Engine::GameObject>> LoadPrefabAsync(const std::string& path);

    // One value: the instance's T, or an empty handle when it has none.
    template <class T>
    static Rx::Observable<Engine::Ref<T>> LoadPrefabAsync(const std::string& path) {
        return LoadPrefabAsync(path).ObserveOnMainThread().Select(
            [path](const Engine::Ref<Engine::GameObject>& instance) {
                return Engine::Ref<T>(ComponentOf<T>(instance.Get(), path));
            });
    }

  private:
    template <class T>
    static T* ComponentOf(Engine::GameObject* instance, const std::string& path) {
        if (!instance) return nullptr;
        if (T* component = instance->GetComponent<T>()) return component;
        LogMissingComponent(path, ShortName(Engine::TypeName<T>()));
        Engine::Object::Destroy(instance);
        return nullptr;
    }
    static std::string ShortName(std::string_view typeName);
    static void LogMissingComponent(const std::string& path, const std::string& component);
};

}  // namespace Tavrinex::Navigation
